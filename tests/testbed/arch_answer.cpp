// Answers which build it is and what Windows it sees, for the test bed's own
// check that a program of each bitness runs and is heard from:
//   arch_answer.exe           prints "answer <bits>-bit <major>.<minor> <6*7>" and ends
//   arch_answer.exe --hold N  the same, then stays N seconds, to be looked at
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  OSVERSIONINFOA version = {};
  version.dwOSVersionInfoSize = sizeof version;
  GetVersionExA(&version);
  // Computed at run time, so that the answer needs the code to have run.
  volatile int six = argc > 100 ? 0 : 6;
  std::printf("answer %u-bit %lu.%lu %d\n", static_cast<unsigned>(sizeof(void*) * 8),
              version.dwMajorVersion, version.dwMinorVersion, six * 7);
  std::fflush(stdout);
  if (argc > 2 && std::strcmp(argv[1], "--hold") == 0) Sleep(1000u * std::atoi(argv[2]));
  return 0;
}
