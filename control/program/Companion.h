// The 32-bit companion of the 64-bit control program (companion/,
// TrevixH32.exe): it sets the 32-bit hook library's hooks, so that 32-bit
// programs are served on 64-bit Windows too. Started with the hooks and ended
// with them; started again when it dies, a few times at most, so that one
// that cannot start never loops. A 32-bit control program has none
// (HookToggle starts it in the 64-bit one only).
#pragma once
#include <windows.h>

#include <string>

class CompanionProcess {
 public:
  enum class State {
    kNone,          // not started (a 32-bit control program, or hooks off)
    kServing,       // running, or being started again
    kNotServed,     // gave up: it could not run
    kNotServedHere, // not started: this system cannot run hooks of both bitnesses
  };

  ~CompanionProcess();

  // TrevixH32.exe beside this program.
  static std::string ProgramBesideThis();
  // False where a hook chain stops at a hook library of the other bitness
  // (Wine), so that the companion's hooks would leave this program's
  // bitness without any: there it is not started.
  static bool HooksOfBothBitnessesRun();

  // Starts the program as the companion and the thread that watches it;
  // nothing when it runs already.
  void Start(const std::string& program);
  // Asks it to end (it releases its hooks); returns at once, so that the
  // control program's own release runs meanwhile.
  void AskToEnd();
  // Returns once it has ended (bounded: one that hangs is ended by force,
  // which takes its hooks off with it).
  void WaitEnded();

  // For the About box; any thread.
  static State CurrentState();
  static void SetNotServedHere();

 private:
  HANDLE thread_ = nullptr;
  HANDLE stop_ = nullptr;
};
