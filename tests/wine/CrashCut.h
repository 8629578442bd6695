// Crash-consistency checks for operations that take several steps on disk:
// the operation runs once whole, with its steps recorded through the file
// gate's step observer, then once more for every step, stopped right after
// that step as if the program had ended there. After each cut the caller's
// check runs what the next start does (its recovery, a reload) and verifies
// that the state is the one before the operation or the one after it, with
// nothing lost or doubled.
//
// The stop is an exception thrown from the observer: the operation's own
// code after the step does not run. Destructors on the way out do run, so
// an operation must not change the disk in a destructor (none does).
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "FileGate.h"
#include "wtest.h"

namespace wtest {

struct SimulatedCrash {};

struct CutRun {
  int cutAfter;                      // steps done before the stop; 0 for the whole run
  std::vector<std::string> steps;    // "kind path" of every step done
};

// setup() makes the starting state afresh (it is called before every run);
// operation() runs the multi-step change; check(run) does what the next start
// does and checks the state, with WCHECK. Returns the number of steps the
// whole operation took (0 means the operation changed nothing: a fault of
// the test, so it fails).
inline int CutAfterEveryStep(const std::function<void()>& setup,
                             const std::function<void()>& operation,
                             const std::function<void(const CutRun&)>& check) {
  CutRun whole{0, {}};
  setup();
  trv::gate::SetStepObserver([&](const char* kind, const std::string& path) {
    whole.steps.push_back(std::string(kind) + " " + path);
  });
  operation();
  trv::gate::SetStepObserver(nullptr);
  check(whole);
  int total = int(whole.steps.size());
  if (total == 0) Fail(__FILE__, __LINE__, "the operation took no step through the file gate");

  for (int cut = 1; cut < total; ++cut) {
    CutRun run{cut, {}};
    setup();
    trv::gate::SetStepObserver([&](const char* kind, const std::string& path) {
      run.steps.push_back(std::string(kind) + " " + path);
      if (int(run.steps.size()) == cut) throw SimulatedCrash{};
    });
    try {
      operation();
    } catch (const SimulatedCrash&) {
    }
    trv::gate::SetStepObserver(nullptr);
    if (int(run.steps.size()) != cut) {
      std::printf("  the run cut after step %d took %d steps\n", cut, int(run.steps.size()));
      Fail(__FILE__, __LINE__, "the operation took other steps in a second run");
    }
    std::printf("  cut after %d of %d: %s\n", cut, total, run.steps.back().c_str());
    check(run);
  }
  return total;
}

}  // namespace wtest
