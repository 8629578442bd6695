// Mutex M as every process opens and takes it: the hook library in each host
// and the control program. It guards the slot table and every change of the
// recent list (nRecent, nMaxRecent, recentDirs). Win32 only.
#pragma once
#include <windows.h>

#include "SharedBlock.h"

namespace trv {

// The caller closes the handle; null when the system has none to give.
inline HANDLE OpenMutexM() { return CreateMutexA(nullptr, FALSE, kMutexSlots); }

// Every wait on M is this bounded one. Abandoned counts as taken: the holder
// ended, and every reader of the block checks what it reads.
inline bool TakeMutex(HANDLE mutex) {
  if (!mutex) return false;
  DWORD r = WaitForSingleObject(mutex, kMutexWaitMs);
  return r == WAIT_OBJECT_0 || r == WAIT_ABANDONED;
}

// M held for a scope, opened by name for that scope; false when it was not
// had in time, and the caller then changes nothing.
class MutexMHold {
 public:
  MutexMHold() : mutex_(OpenMutexM()), held_(TakeMutex(mutex_)) {}
  ~MutexMHold() {
    if (held_) ReleaseMutex(mutex_);
    if (mutex_) CloseHandle(mutex_);
  }
  MutexMHold(const MutexMHold&) = delete;
  MutexMHold& operator=(const MutexMHold&) = delete;
  explicit operator bool() const { return held_; }

 private:
  HANDLE mutex_;
  bool held_;
};

}  // namespace trv
