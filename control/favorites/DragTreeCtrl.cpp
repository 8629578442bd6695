#include "DragTreeCtrl.h"

namespace {

constexpr char kSelfProperty[] = "TrvDragTree";
// The worker wakes at once on its stop event; this bound only guards
// against a worker that never got to run.
constexpr DWORD kWorkerEndWaitMs = 5000;

enum WatchState : LONG { kWaiting, kChangeSeen, kReloadPosted };

}  // namespace

// One armed notification and its worker. The UI thread owns the handles and
// closes them only after the worker has ended.
struct CDragTreeCtrl::Watch {
  HANDLE change = nullptr;
  HANDLE stop = nullptr;
  HANDLE thread = nullptr;
  HWND tree = nullptr;
  volatile LONG state = kWaiting;
};

CDragTreeCtrl::CDragTreeCtrl() = default;

CDragTreeCtrl::~CDragTreeCtrl() {
  EnableChangeWatch(false);
  dropTargetObject_.Revoke();
  Unsubclass();
}

void CDragTreeCtrl::RegisterDropTarget() {
  if (subclassed_) dropTargetObject_.Register(tree());
}

void CDragTreeCtrl::SubclassWindow(HWND tree) {
  Unsubclass();
  Attach(tree);
  if (!tree) return;
  SetPropA(tree, kSelfProperty, (HANDLE)this);
  baseProc_ = (WNDPROC)SetWindowLongPtrA(tree, GWLP_WNDPROC, (LONG_PTR)TreeProc);
  subclassed_ = tree;
}

void CDragTreeCtrl::Unsubclass() {
  if (!subclassed_) return;
  if (IsWindow(subclassed_)) {
    SetWindowLongPtrA(subclassed_, GWLP_WNDPROC, (LONG_PTR)baseProc_);
    RemovePropA(subclassed_, kSelfProperty);
  }
  subclassed_ = nullptr;
}

DWORD WINAPI CDragTreeCtrl::WatchWorker(void* arg) {
  Watch* w = (Watch*)arg;
  HANDLE handles[2] = {w->stop, w->change};
  if (WaitForMultipleObjects(2, handles, FALSE, INFINITE) != WAIT_OBJECT_0 + 1) return 0;
  InterlockedExchange(&w->state, kChangeSeen);
  // A burst of changes ends before the reload starts.
  if (WaitForSingleObject(w->stop, kChangePauseMs) != WAIT_TIMEOUT) return 0;
  PostMessageA(w->tree, kMsgStoreChanged, 0, 0);
  InterlockedExchange(&w->state, kReloadPosted);
  return 0;
}

void CDragTreeCtrl::EnableChangeWatch(bool on) {
  if (on) {
    ResumeDeferred();  // a store operation may have kept work waiting
    if (watch_ || !subclassed_ || !IsWindow(tree()) || root().empty()) return;
    HANDLE change = FindFirstChangeNotificationA(
        root().c_str(), TRUE, FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME);
    if (change == INVALID_HANDLE_VALUE) return;
    Watch* w = new Watch;
    w->change = change;
    w->tree = tree();
    w->stop = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (w->stop) w->thread = CreateThread(nullptr, 0, WatchWorker, w, CREATE_SUSPENDED, nullptr);
    if (!w->thread) {
      if (w->stop) CloseHandle(w->stop);
      FindCloseChangeNotification(change);
      delete w;
      return;
    }
    SetThreadPriority(w->thread, THREAD_PRIORITY_BELOW_NORMAL);
    ResumeThread(w->thread);
    watch_ = w;
    m_hChange = change;
    return;
  }

  if (!watch_) return;
  Watch* w = watch_;
  watch_ = nullptr;
  m_hChange = nullptr;
  SetEvent(w->stop);
  if (WaitForSingleObject(w->thread, kWorkerEndWaitMs) != WAIT_OBJECT_0)
    return;  // still running: its handles and record stay with it
  // A change from outside seen just before this switch-off is not lost.
  if (w->state == kChangeSeen && IsWindow(w->tree)) PostMessageA(w->tree, kMsgStoreChanged, 0, 0);
  FindCloseChangeNotification(w->change);
  CloseHandle(w->stop);
  CloseHandle(w->thread);
  delete w;
}

void CDragTreeCtrl::ReloadAfterChange() {
  MSG pending;
  while (PeekMessageA(&pending, tree(), kMsgStoreChanged, kMsgStoreChanged, PM_REMOVE)) {
  }
  if (Busy()) {
    reloadDeferred_ = true;
    return;
  }
  ++outsideReloads_;
  Refresh(nullptr, nullptr, 0);
}

bool CDragTreeCtrl::Busy() const {
  return dragged_ || dragOverTree_ || modalFlows_ > 0 || OperationInProgress();
}

void CDragTreeCtrl::EndModalFlow() {
  if (--modalFlows_ == 0) ResumeDeferred();
}

void CDragTreeCtrl::RunWhenIdle(std::function<void()> work) {
  if (!Busy() && deferred_.empty()) {
    work();
    return;
  }
  deferred_.push_back(std::move(work));
  ResumeDeferred();
}

// Posted, so that the work runs from the message loop once the busy flow
// has unwound.
void CDragTreeCtrl::ResumeDeferred() {
  if (Busy() || !tree()) return;
  if (reloadDeferred_) {
    reloadDeferred_ = false;
    PostMessageA(tree(), kMsgStoreChanged, 0, 0);
  }
  if (!deferred_.empty()) PostMessageA(tree(), kMsgRunDeferred, 0, 0);
}

void CDragTreeCtrl::RunDeferred() {
  if (Busy()) return;  // resumed again when the flow ends
  std::vector<std::function<void()>> work;
  work.swap(deferred_);
  for (auto& w : work) w();
}

LRESULT CALLBACK CDragTreeCtrl::TreeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  CDragTreeCtrl* self = (CDragTreeCtrl*)GetPropA(hwnd, kSelfProperty);
  if (!self) return DefWindowProcA(hwnd, msg, wParam, lParam);
  return self->OnTreeMessage(msg, wParam, lParam);
}

LRESULT CDragTreeCtrl::OnTreeMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND hwnd = subclassed_;
  WNDPROC base = baseProc_;
  switch (msg) {
    case kMsgStoreChanged:
      ReloadAfterChange();
      return 0;
    case kMsgRunDrag:
      RunDrag((IDataObject*)wParam);
      return 0;
    case kMsgRunDeferred:
      RunDeferred();
      return 0;
    case WM_TIMER:
      if (wParam == kCompileRetryTimer) {
        RetryCompile();
        return 0;
      }
      if (wParam != kDragTimer) break;
      OnDragTimer();
      return 0;
    case WM_DESTROY:
      EnableChangeWatch(false);
      dropTargetObject_.Revoke();
      break;
    case WM_NCDESTROY:
      Unsubclass();
      break;
  }
  return CallWindowProcA(base, hwnd, msg, wParam, lParam);
}
