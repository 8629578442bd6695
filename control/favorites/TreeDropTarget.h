// The favourites tree as an OLE drop target. What a drag may do is decided
// once, when it enters the tree, from the data alone: move for the tree's
// own items and for a drag whose every path is a favourite of another store
// (a ".QZhh" file or folder), link for any other files and shell items with
// a file-system path (shortcuts among them, which are copied); nothing else
// is taken. The tree shows where the drop lands and carries it out
// (TreeDragSite.h); the drop tells the source what was done, so that the
// source deletes nothing the store did not take in.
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
  // A favourite file or submenu folder of a store: its name ends in ".QZ"
  // and two hexadecimal digits.
  static bool IsStoreFavorite(const std::string& path);
  // Every path is one (and there is one): such a drop may move them in.
  static bool AllStoreFavorites(const std::vector<std::string>& paths);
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
