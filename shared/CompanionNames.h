// The companion of the 64-bit package on 64-bit Windows: a 32-bit program
// beside Trevix.exe that sets the hooks of the 32-bit hook library, so that
// 32-bit programs are served too. Names and exit codes, as the control
// program and the companion use them. OS-free.
#pragma once

namespace trv {
namespace companion {

constexpr char kProgramName[] = "TrevixH32.exe";
constexpr char kLibraryName[] = "TrevixH32.dll";

// Exit codes of the companion.
constexpr int kExitAsked = 0;        // asked to end, or its control program ended
constexpr int kExitUsage = 2;        // no control program named on its command line
constexpr int kExitNoLibrary = 3;    // TrevixH32.dll missing or unusable
constexpr int kExitNoBlock = 4;      // no shared block (no control program made one)

}  // namespace companion
}  // namespace trv
