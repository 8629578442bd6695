// The favourites tree of the favourites page: the store (FavoritesStore.h)
// on the page's tree-view control, plus what the tree does on its own:
//
// - It watches the favourites root, sub-folders included, for files and
//   folders made, renamed or removed by other programs. Each armed
//   notification has one worker thread; when the root changes, the worker
//   waits 500 ms for the burst to end and posts kMsgStoreChanged to the tree,
//   which drains every further one and reloads the root once. The store's
//   own operations switch the watcher off around their changes.
// - It is the drag source and drop target of the favourites drag and drop
//   (TreeDropTarget.h, DropSource.h).
//
// Stopping the watcher sets the worker's own stop event and waits for the
// worker to end before its handles are closed, so no thread ever touches a
// closed handle or a destroyed tree.
#pragma once
#include <windows.h>
#include <commctrl.h>

#include "FavoritesStore.h"

class CDragTreeCtrl : public trv::FavoritesStore {
 public:
  static constexpr UINT kMsgRunDrag = WM_USER + 101;       // 1125
  static constexpr UINT kMsgStoreChanged = WM_USER + 102;  // 1126
  static constexpr DWORD kChangePauseMs = 500;

  CDragTreeCtrl();
  ~CDragTreeCtrl() override;

  // Takes the tree-view window over (Attach and a window subclass); the
  // watcher stops and the window is let go when it is destroyed.
  void SubclassWindow(HWND tree);

  // Off: the notification is closed and its worker has ended on return. On:
  // a second switch-on keeps the armed notification; a root that cannot be
  // watched leaves the watcher off, and the next switch-on tries again.
  void EnableChangeWatch(bool on) override;
  bool Watching() const { return watch_ != nullptr; }
  // Reloads done because the root changed outside the program.
  int outsideReloads() const { return outsideReloads_; }

 private:
  struct Watch;
  static DWORD WINAPI WatchWorker(void* arg);
  static LRESULT CALLBACK TreeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

  LRESULT OnTreeMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  void ReloadAfterChange();
  void Unsubclass();

  HWND subclassed_ = nullptr;
  WNDPROC baseProc_ = nullptr;
  HANDLE m_hChange = nullptr;  // the armed notification, while the watcher is on
  Watch* watch_ = nullptr;
  int outsideReloads_ = 0;
};
