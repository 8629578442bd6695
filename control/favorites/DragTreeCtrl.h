// The favourites tree of the favourites page: the store (FavoritesStore.h)
// on the page's tree-view control, plus what the tree does on its own:
//
// - It watches the favourites root, sub-folders included, for files and
//   folders made, renamed or removed by other programs. Each armed
//   notification has one worker thread; when the root changes, the worker
//   waits 500 ms for the burst to end and posts kMsgStoreChanged to the tree,
//   which drains every further one and reloads the root once. The store's
//   own operations switch the watcher off around their changes; a change
//   already seen when they do is still reloaded afterwards.
// - While the tree is busy (a drag, a modal flow of the page, a store
//   operation that waits for the user) a reload and the work handed to
//   RunWhenIdle wait, since they may remove items whose handles the busy
//   flow holds; they run once it is over.
// - It is the drag source and drop target of the favourites drag and drop
//   (TreeDropTarget.h, DropSource.h; the tree's part is in DragTreeDrop.cpp).
//   Items dragged inside the tree are moved or put into submenus; folders,
//   files and shortcuts dropped from the shell become favourites; an item
//   dragged out offers its file. While something is dragged over the tree it
//   shows where the drop lands: an insertion line between items or a
//   highlighted submenu, with timer 101 scrolling near the edges and opening
//   a submenu the cursor rests on.
//
// Stopping the watcher sets the worker's own stop event and waits for the
// worker to end before its handles are closed, so no thread ever touches a
// closed handle or a destroyed tree.
#pragma once
#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "DropSource.h"
#include "FavoritesStore.h"
#include "TreeDragSite.h"
#include "TreeDropTarget.h"

class CDragTreeCtrl : public trv::FavoritesStore, public TreeDragSite {
 public:
  static constexpr UINT kMsgRunDrag = WM_USER + 101;       // 1125
  static constexpr UINT kMsgStoreChanged = WM_USER + 102;  // 1126
  static constexpr UINT kMsgRunDeferred = WM_USER + 103;
  static constexpr DWORD kChangePauseMs = 500;
  static constexpr UINT kDragTimerMs = 200;

  // Where a drop lands relative to the drop target item.
  enum DropPosition { kNoPosition = -1, kBefore = 0, kInto = 1, kAfter = 2 };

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

  // A modal dialog, message box or menu of the page is open (nested flows
  // count). The page holds the tree busy around each one.
  void BeginModalFlow() { ++modalFlows_; }
  void EndModalFlow();
  class ModalFlow {
   public:
    explicit ModalFlow(CDragTreeCtrl& tree) : tree_(tree) { tree_.BeginModalFlow(); }
    ~ModalFlow() { tree_.EndModalFlow(); }
    ModalFlow(const ModalFlow&) = delete;
    ModalFlow& operator=(const ModalFlow&) = delete;

   private:
    CDragTreeCtrl& tree_;
  };
  bool Busy() const;
  // Runs `work` now, or, while the tree is busy, once it is not (in the
  // order given, from the message loop).
  void RunWhenIdle(std::function<void()> work);

  // Makes the subclassed tree a drop target (once). Registering starts OLE's
  // drag-and-drop machinery, so the page does it when it is first shown.
  void RegisterDropTarget();

  // TVN_BEGINDRAG of the tree (its parent passes it on): the drag of `item`
  // starts once the notification has returned.
  void OnBeginDrag(HTREEITEM item);

  // The drop feedback for a point in client coordinates: target item and
  // position, insertion line, submenu highlight. No target: the target item
  // is the dragged item (none for a drag from outside).
  void UpdateDropPosition(POINT client) override;
  HTREEITEM dropTargetItem() const { return dropTarget_; }
  int dropPosition() const { return dropPosition_; }
  // The item dragged inside the tree; none for a drag from outside.
  HTREEITEM draggedItem() const override { return dragged_; }
  // For tests of the drop handling: a drag of `item` in progress.
  void SetDraggedItem(HTREEITEM item) { dragged_ = item; }

  // Carries out a drop of these paths (file names, at most 64) where the
  // feedback last showed it: a move of the dragged item, or favourites made
  // from what came from outside. A drop from outside without a target goes
  // to the end of the top level. By default the drag may move or link, as
  // the shell's drags may.
  DWORD HandleDrop(const std::vector<std::string>& paths,
                   DWORD effect = DROPEFFECT_MOVE | DROPEFFECT_LINK) override;

  // The insertion line: y in screen coordinates, x from the client area's
  // left edge (below -9999: the last one). y below -9999 erases the line.
  void DrawInsertionLine(int x, int y);

  // The drop target's calls at the start and end of a drag over the tree.
  void OnDragEntered() override;
  void OnDragLeft() override;
  // The drop source's feedback: the drag image shows only over the tree.
  void OnDragFeedback() override;
  HWND DragWindow() const override { return tree(); }

 private:
  struct Watch;
  static DWORD WINAPI WatchWorker(void* arg);
  static LRESULT CALLBACK TreeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

  LRESULT OnTreeMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  void ReloadAfterChange();
  void Unsubclass();

  void RunDrag(IDataObject* data);
  void OnDragTimer();
  void ShowDragImage(bool show);
  void MarkDropHighlight(HTREEITEM item);
  void ClearDropFeedback();
  void ResumeDeferred();
  void RunDeferred();
  HTREEITEM AddDroppedPath(const std::string& path, HTREEITEM parent, HTREEITEM after,
                           const std::string& folder, bool moveIn);

  HWND subclassed_ = nullptr;
  WNDPROC baseProc_ = nullptr;
  HANDLE m_hChange = nullptr;  // the armed notification, while the watcher is on
  Watch* watch_ = nullptr;
  int outsideReloads_ = 0;

  COleDropSourceVM dropSource_{this};
  CTreeDropTarget dropTargetObject_{this};
  HIMAGELIST dragImage_ = nullptr;
  int dragImageHidden_ = 1;
  HTREEITEM dropTarget_ = nullptr;
  HTREEITEM dragged_ = nullptr;
  int dropPosition_ = kNoPosition;
  int lineX_ = 0;
  int lineY_ = -10001;  // below -9999: no line drawn
  POINT timerCursor_ = {0, 0};
  int stillTicks_ = 0;
  bool dragOverTree_ = false;
  int modalFlows_ = 0;
  bool reloadDeferred_ = false;
  std::vector<std::function<void()>> deferred_;
};
