// The Windows version a program of the run is told, as the hook library and
// the control program read it.
//   scn_version expect PLATFORM MAJOR MINOR   GetVersionExA says so (platform
//                                             1: the 9x family, 2: NT)
// Exit code 0 when it does; prints what it read.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  if (argc != 5 || std::strcmp(argv[1], "expect") != 0) {
    std::fprintf(stderr, "usage: scn_version expect PLATFORM MAJOR MINOR\n");
    return 2;
  }
  OSVERSIONINFOA v = {};
  v.dwOSVersionInfoSize = sizeof v;
  if (!GetVersionExA(&v)) return 1;
  std::printf("platform %lu, version %lu.%lu\n", v.dwPlatformId, v.dwMajorVersion, v.dwMinorVersion);
  return v.dwPlatformId == std::strtoul(argv[2], nullptr, 10) && v.dwMajorVersion == std::strtoul(argv[3], nullptr, 10) &&
                 v.dwMinorVersion == std::strtoul(argv[4], nullptr, 10)
             ? 0
             : 1;
}
