// The program's version as the About box shows it. OS-free.
//
// The four numbers come from the file version of the program's own version
// resource: major.minor from its most significant half, build and beta number
// from its least significant half (a beta number of 0: a release).
#pragma once
#include <cstdint>
#include <string>

namespace trv {

struct ProgramVersion {
  int major = 0;
  int minor = 0;
  int build = 0;
  int beta = 0;
};

// The version held in a VS_FIXEDFILEINFO's dwFileVersionMS / dwFileVersionLS.
ProgramVersion VersionFromFileVersion(uint32_t versionMS, uint32_t versionLS);

// Prints major, minor and build into `format` (the version control's text in
// the dialog template, e.g. "Version %d.%d.%d"), then " Beta %d" when the beta
// number is not 0. The format comes from the resource library, so only %d, %i
// and %u (taking the numbers in turn) and %% are expanded; every other
// character, a fourth conversion included, is copied as it stands.
std::string FormatVersionText(const std::string& format, const ProgramVersion& version);

}  // namespace trv
