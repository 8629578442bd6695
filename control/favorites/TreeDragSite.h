// What the favourites tree's drag source (DropSource.h) and drop target
// (TreeDropTarget.h) ask of the tree they serve; the tree (DragTreeCtrl.h)
// implements it.
#pragma once
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

class TreeDragSite {
 public:
  static constexpr UINT_PTR kDragTimer = 101;
  static constexpr int kMaxDroppedPaths = 64;

  // The tree-view window.
  virtual HWND DragWindow() const = 0;
  // The item dragged inside the tree; none for a drag from outside.
  virtual HTREEITEM draggedItem() const = 0;
  // At the start and end of a drag over the tree.
  virtual void OnDragEntered() = 0;
  virtual void OnDragLeft() = 0;
  // The drop feedback for a point in client coordinates.
  virtual void UpdateDropPosition(POINT client) = 0;
  // Carries out a drop of these paths where the feedback last showed it;
  // `effect` is what the drag may do (the source's effects that the target
  // takes). Returns what was done, for the source: DROPEFFECT_MOVE only when
  // every path was moved into the store, DROPEFFECT_NONE when nothing was
  // taken, else DROPEFFECT_LINK (the source keeps all it offered).
  virtual DWORD HandleDrop(const std::vector<std::string>& paths, DWORD effect) = 0;
  // The drop source's feedback: the drag image shows only over the tree.
  virtual void OnDragFeedback() = 0;

 protected:
  ~TreeDragSite() = default;
};
