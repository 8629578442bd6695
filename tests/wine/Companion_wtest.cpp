// The control program's watch over its companion, with a stand-in program
// (companion_standin.exe, beside this test) in the companion's place: one
// that dies is started again and ended when asked; one that ends at once
// each time is started three times and then no more; a missing program or
// one that says it can never serve is not retried; the state the About box
// shows follows.
#include <windows.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "Companion.h"
#include "WaitScale.h"
#include "wtest.h"

namespace {

using State = CompanionProcess::State;

std::string Beside(const char* name) {
  char path[MAX_PATH] = "";
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string s = path;
  return s.substr(0, s.find_last_of('\\') + 1) + name;
}

std::vector<std::string> Lines(const char* log) {
  std::vector<std::string> lines;
  std::ifstream in(log);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

template <typename Pred>
bool WaitFor(Pred pred, DWORD ms = 10000) {
  DWORD start = GetTickCount();
  while (!pred()) {
    if (GetTickCount() - start >= testbed::Scaled(ms)) return false;
    Sleep(50);
  }
  return true;
}

// The stand-in's mode and log for the processes started next.
struct StandIn {
  const char* log;
  StandIn(const char* mode, const char* logFile) : log(logFile) {
    SetEnvironmentVariableA("TRV_STANDIN_MODE", mode);
    SetEnvironmentVariableA("TRV_STANDIN_LOG", log);
    DeleteFileA(log);
  }
  size_t Starts() const {
    size_t n = 0;
    for (const std::string& line : Lines(log)) n += line.compare(0, 6, "start ") == 0;
    return n;
  }
  DWORD LastPid() const {
    DWORD pid = 0;
    for (const std::string& line : Lines(log))
      if (line.compare(0, 6, "start ") == 0) pid = std::strtoul(line.c_str() + 6, nullptr, 10);
    return pid;
  }
};

bool Ended(DWORD pid) {
  HANDLE p = OpenProcess(SYNCHRONIZE, FALSE, pid);
  if (!p) return true;
  bool ended = WaitForSingleObject(p, testbed::Scaled(5000)) == WAIT_OBJECT_0;
  CloseHandle(p);
  return ended;
}

}  // namespace

WTEST(Companion, OneThatDiesIsStartedAgainAndEndsWhenAsked) {
  StandIn standIn("serve", "C:\\standin-serve.log");
  CompanionProcess companion;
  companion.Start(Beside("companion_standin.exe"));
  WCHECK(WaitFor([&] { return standIn.Starts() == 1; }));
  WCHECK(CompanionProcess::CurrentState() == State::kServing);

  DWORD first = standIn.LastPid();
  HANDLE p = OpenProcess(PROCESS_TERMINATE, FALSE, first);
  WCHECK(p && TerminateProcess(p, 9));
  if (p) CloseHandle(p);
  WCHECK(WaitFor([&] { return standIn.Starts() == 2; }));
  WCHECK(standIn.LastPid() != first);
  WCHECK(CompanionProcess::CurrentState() == State::kServing);

  DWORD second = standIn.LastPid();
  companion.AskToEnd();
  companion.WaitEnded();
  WCHECK(Ended(second));
  std::vector<std::string> lines = Lines(standIn.log);
  WCHECK(!lines.empty() && lines.back() == "end");  // asked by WM_QUIT, not ended by force
  WCHECK_EQ(standIn.Starts(), 2u);
  WCHECK(CompanionProcess::CurrentState() == State::kNone);
}

WTEST(Companion, OneThatEndsAtOnceIsStartedThreeTimesOnly) {
  StandIn standIn("quick", "C:\\standin-quick.log");
  CompanionProcess companion;
  companion.Start(Beside("companion_standin.exe"));
  WCHECK(WaitFor([&] { return CompanionProcess::CurrentState() == State::kNotServed; }));
  WCHECK_EQ(standIn.Starts(), 3u);
  companion.WaitEnded();
  WCHECK_EQ(standIn.Starts(), 3u);
  WCHECK(CompanionProcess::CurrentState() == State::kNotServed);
}

WTEST(Companion, AMissingProgramIsNotRetriedEndlessly) {
  StandIn standIn("serve", "C:\\standin-missing.log");
  CompanionProcess companion;
  DWORD start = GetTickCount();
  companion.Start(Beside("no-such-companion.exe"));
  WCHECK(WaitFor([&] { return CompanionProcess::CurrentState() == State::kNotServed; }));
  WCHECK(GetTickCount() - start < testbed::Scaled(5000));
  companion.WaitEnded();
  WCHECK_EQ(standIn.Starts(), 0u);
}

WTEST(Companion, OneThatCanNeverServeIsNotStartedAgain) {
  StandIn standIn("cannot", "C:\\standin-cannot.log");
  CompanionProcess companion;
  companion.Start(Beside("companion_standin.exe"));
  WCHECK(WaitFor([&] { return CompanionProcess::CurrentState() == State::kNotServed; }));
  companion.WaitEnded();
  WCHECK_EQ(standIn.Starts(), 1u);
}

// Wine runs a hook chain only up to a library of the other bitness.
WTEST(Companion, NotStartedUnderWine) { WCHECK(!CompanionProcess::HooksOfBothBitnessesRun()); }
