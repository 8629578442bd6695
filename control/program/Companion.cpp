#include "Companion.h"

#include <cstdio>
#include <cstring>

#include "CompanionNames.h"

namespace {

namespace cn = trv::companion;

// A companion that ends by itself this soon after its start counts as one
// that cannot run; after kMaxQuickEnds of those in a row it is not started
// again. One that ran longer (killed, say) is started again at once.
const DWORD kQuickEndMs = 10000;
const int kMaxQuickEnds = 3;
const DWORD kRestartPauseMs = 500;  // times the quick ends so far
// Its release waits up to 5 s for an action in progress, then unrolls the
// rolled-up windows (5 s at most each, a hung one is skipped).
const DWORD kEndWaitMs = 15000;
const DWORD kQuitPostMs = 2000;  // its queue exists a moment after its start

volatile LONG g_state = (LONG)CompanionProcess::State::kNone;

void SetState(CompanionProcess::State s) { InterlockedExchange(&g_state, (LONG)s); }

bool Launch(const std::string& program, PROCESS_INFORMATION* pi) {
  char commandLine[MAX_PATH + 64];
  if (program.size() >= MAX_PATH) return false;
  std::snprintf(commandLine, sizeof commandLine, "\"%s\" %lu", program.c_str(), GetCurrentProcessId());
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  return CreateProcessA(program.c_str(), commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, pi) != 0;
}

// Asks a running companion to end and waits for it, bounded.
void EndCompanion(const PROCESS_INFORMATION& pi) {
  DWORD start = GetTickCount();
  while (!PostThreadMessageA(pi.dwThreadId, WM_QUIT, 0, 0) && GetTickCount() - start < kQuitPostMs &&
         WaitForSingleObject(pi.hProcess, 50) == WAIT_TIMEOUT) {
  }
  if (WaitForSingleObject(pi.hProcess, kEndWaitMs) == WAIT_TIMEOUT) TerminateProcess(pi.hProcess, 1);
}

// An exit code that says the companion can never serve in this run.
bool CannotServe(DWORD code) {
  return code == (DWORD)cn::kExitUsage || code == (DWORD)cn::kExitNoLibrary || code == (DWORD)cn::kExitNoBlock;
}

struct WatchArgs {
  HANDLE stop;
  std::string program;
};

DWORD WINAPI Watch(LPVOID param) {
  WatchArgs* args = (WatchArgs*)param;
  HANDLE stop = args->stop;
  std::string program = args->program;
  delete args;
  int quickEnds = 0;
  for (;;) {
    PROCESS_INFORMATION pi = {};
    DWORD started = GetTickCount();
    bool launched = Launch(program, &pi);
    if (launched) {
      CloseHandle(pi.hThread);
      HANDLE waits[2] = {stop, pi.hProcess};
      DWORD r = WaitForMultipleObjects(2, waits, FALSE, INFINITE);
      if (r != WAIT_OBJECT_0 + 1) {  // asked to end (or the wait failed)
        EndCompanion(pi);
        CloseHandle(pi.hProcess);
        return 0;
      }
      DWORD code = 0;
      GetExitCodeProcess(pi.hProcess, &code);
      CloseHandle(pi.hProcess);
      if (CannotServe(code)) break;
    }
    quickEnds = !launched || GetTickCount() - started < kQuickEndMs ? quickEnds + 1 : 0;
    if (quickEnds >= kMaxQuickEnds) break;
    if (WaitForSingleObject(stop, kRestartPauseMs * quickEnds) != WAIT_TIMEOUT) return 0;
  }
  SetState(CompanionProcess::State::kNotServed);
  return 0;
}

}  // namespace

CompanionProcess::~CompanionProcess() {
  if (thread_) CloseHandle(thread_);
  if (stop_) CloseHandle(stop_);
}

std::string CompanionProcess::ProgramBesideThis() {
  char path[MAX_PATH] = "";
  DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return "";
  std::string program(path, n);
  program.resize(program.find_last_of('\\') + 1);
  return program + cn::kProgramName;
}

bool CompanionProcess::HooksOfBothBitnessesRun() {
  HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  return !(ntdll && GetProcAddress(ntdll, "wine_get_version"));
}

void CompanionProcess::Start(const std::string& program) {
  if (thread_) return;
  stop_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  WatchArgs* args = stop_ ? new WatchArgs{stop_, program} : nullptr;
  thread_ = args ? CreateThread(nullptr, 0, Watch, args, 0, nullptr) : nullptr;
  if (args && !thread_) delete args;
  SetState(thread_ ? State::kServing : State::kNotServed);
}

void CompanionProcess::SetNotServedHere() { SetState(State::kNotServedHere); }

void CompanionProcess::AskToEnd() {
  if (stop_) SetEvent(stop_);
}

void CompanionProcess::WaitEnded() {
  if (!thread_) return;
  AskToEnd();
  WaitForSingleObject(thread_, kEndWaitMs + kQuitPostMs + 1000);
  CloseHandle(thread_);
  CloseHandle(stop_);
  thread_ = stop_ = nullptr;
  InterlockedCompareExchange(&g_state, (LONG)State::kNone, (LONG)State::kServing);
}

CompanionProcess::State CompanionProcess::CurrentState() { return (State)g_state; }
