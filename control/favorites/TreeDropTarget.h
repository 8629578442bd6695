// The favourites tree as an OLE drop target. What a drag may do is decided
// once, when it enters the tree, from the data alone: move for the tree's
// own items, for favourites of another store (a ".QZhh" file or folder, or a
// shortcut marked "ObranticVM") and link for other files and shell items
// with a file-system path; nothing else is taken. The tree shows where the
// drop lands and carries it out (TreeDragSite.h).
#pragma once
#include <windows.h>
#include <ole2.h>

#include <string>
#include <vector>

class TreeDragSite;

// Lives as a member of its tree and is registered for the tree's window at
// the first load of the store; the window's destruction revokes it. The
// reference count is kept for COM's sake, the object is never deleted through it.
class CTreeDropTarget : public IDropTarget {
 public:
  explicit CTreeDropTarget(TreeDragSite* tree);
  virtual ~CTreeDropTarget();
  CTreeDropTarget(const CTreeDropTarget&) = delete;
  CTreeDropTarget& operator=(const CTreeDropTarget&) = delete;

  // OLE must be initialised on this thread.
  bool Register(HWND window);
  void Revoke();
  bool registered() const { return window_ != nullptr; }

  STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;
  STDMETHODIMP DragEnter(IDataObject* data, DWORD keyState, POINTL point,
                         DWORD* effect) override;
  STDMETHODIMP DragOver(DWORD keyState, POINTL point, DWORD* effect) override;
  STDMETHODIMP DragLeave() override;
  STDMETHODIMP Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;

  // DROPEFFECT_MOVE, DROPEFFECT_LINK or DROPEFFECT_NONE for a drag of `data`.
  DWORD EffectFor(IDataObject* data) const;
  // The dropped paths in order, at most TreeDragSite::kMaxDroppedPaths: the
  // file drop when offered, else the shell items that have a file-system path.
  std::vector<std::string> PathsOf(IDataObject* data) const;

 private:
  TreeDragSite* tree_;
  CLIPFORMAT cfHDrop_ = CF_HDROP;
  DWORD effect_ = DROPEFFECT_NONE;  // decided at entry
  HWND window_ = nullptr;
  LONG refs_ = 0;
  static CLIPFORMAT cfIdList_;  // "Shell IDList Array"
};
