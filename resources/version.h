// The version of Trevalis, for the version resources of all three binaries
// and for the names of the packages (the Makefile reads TRV_VERSION_TEXT).
// TRV_VERSION_BETA: 0 for a release, else the beta number the About box shows.
#pragma once

#define TRV_VERSION_MAJOR 1
#define TRV_VERSION_MINOR 0
#define TRV_VERSION_BUILD 0
#define TRV_VERSION_BETA 0
#define TRV_VERSION_TEXT "1.0.0"
