// The favourites tree as an OLE drag source: the drop source that keeps the
// drag image over the tree, and the data object that offers the dragged
// favourite's file as a file drop (CF_HDROP).
#pragma once
#include <windows.h>
#include <ole2.h>

class TreeDragSite;

// Lives as a member of its tree: the reference count is kept for COM's
// sake, the object is never deleted through it.
class COleDropSourceVM : public IDropSource {
 public:
  explicit COleDropSourceVM(TreeDragSite* tree) : tree_(tree) {}
  virtual ~COleDropSourceVM() = default;
  COleDropSourceVM(const COleDropSourceVM&) = delete;
  COleDropSourceVM& operator=(const COleDropSourceVM&) = delete;

  STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;
  // Escape or the right button cancels, releasing the left button drops.
  STDMETHODIMP QueryContinueDrag(BOOL escapePressed, DWORD keyState) override;
  // Moves the drag image with the cursor while it is over the tree.
  STDMETHODIMP GiveFeedback(DWORD effect) override;

 private:
  TreeDragSite* tree_;
  LONG refs_ = 0;
};

// A data object that offers `drop` (a CF_HDROP block, see MakeDropFiles)
// and owns it; each GetData hands out a copy. Reference count 1; null when
// `drop` is null.
IDataObject* CreateFileDropData(HGLOBAL drop);
