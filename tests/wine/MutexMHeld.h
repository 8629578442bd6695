// Mutex M held by another thread of the test, as a host that does not let
// go would hold it: taken in the constructor (held() says whether in time),
// let go and the thread ended by Release() or the destructor.
#pragma once
#include <windows.h>

#include "MutexM.h"

namespace wtest {

class MutexMHeld {
 public:
  MutexMHeld()
      : taken_(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
        done_(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
        thread_(CreateThread(nullptr, 0, Hold, this, 0, nullptr)) {
    held_ = thread_ && WaitForSingleObject(taken_, 10000) == WAIT_OBJECT_0;
  }
  ~MutexMHeld() {
    Release();
    CloseHandle(taken_);
    CloseHandle(done_);
  }
  MutexMHeld(const MutexMHeld&) = delete;
  MutexMHeld& operator=(const MutexMHeld&) = delete;

  bool held() const { return held_; }

  // Lets M go; true when the holding thread ended in time.
  bool Release() {
    if (!thread_) return true;
    SetEvent(done_);
    bool ended = WaitForSingleObject(thread_, 10000) == WAIT_OBJECT_0;
    CloseHandle(thread_);
    thread_ = nullptr;
    return ended;
  }

 private:
  static DWORD WINAPI Hold(void* param) {
    auto* self = static_cast<MutexMHeld*>(param);
    HANDLE m = trv::OpenMutexM();
    if (!m || WaitForSingleObject(m, 10000) != WAIT_OBJECT_0) return 1;
    SetEvent(self->taken_);
    WaitForSingleObject(self->done_, 60000);
    ReleaseMutex(m);
    CloseHandle(m);
    return 0;
  }

  HANDLE taken_;
  HANDLE done_;
  HANDLE thread_;
  bool held_ = false;
};

}  // namespace wtest
