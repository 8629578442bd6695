/*
 * Supplies both halves of an OLE drag: a source that tells OLE when to go on, drop or cancel, and
 * a data object holding one CF_HDROP block. A target asks the data object about the format, or
 * walks the one-entry enumerator, and then gets a fresh copy of the block. The request check and
 * the enumerator must describe the same format, so change them together.
 */
#include "DropSource.h"

#include <cstring>

#include "ComObject.h"
#include "TreeDragSite.h"

STDMETHODIMP COleDropSourceVM::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDropSource)) {
    *out = static_cast<IDropSource*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) COleDropSourceVM::AddRef() { return InterlockedIncrement(&refs_); }

STDMETHODIMP_(ULONG) COleDropSourceVM::Release() { return InterlockedDecrement(&refs_); }

STDMETHODIMP COleDropSourceVM::QueryContinueDrag(BOOL escapePressed, DWORD keyState) {
  // A drag with the left button: Escape or the right button cancels it.
  if (escapePressed || (keyState & MK_RBUTTON)) return DRAGDROP_S_CANCEL;
  // Cancel is tested first, so letting go of the left button while the right one is down still
  // cancels.
  if (!(keyState & MK_LBUTTON)) return DRAGDROP_S_DROP;
  return S_OK;
}

// OLE calls this repeatedly while DoDragDrop runs, which is what lets the image follow the cursor;
// the return value leaves the cursor's shape to OLE.
STDMETHODIMP COleDropSourceVM::GiveFeedback(DWORD) {
  tree_->OnDragFeedback();
  return DRAGDROP_S_USEDEFAULTCURSORS;
}

namespace {

FORMATETC HDropFormat() {
  FORMATETC format = {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  return format;
}

// tymed is a set of bits, so a caller that accepts several media, such as TYMED_HGLOBAL |
// TYMED_ISTREAM, still matches.
bool IsHDropRequest(const FORMATETC* f) {
  return f && f->cfFormat == CF_HDROP && (f->tymed & TYMED_HGLOBAL) &&
         f->dwAspect == DVASPECT_CONTENT;
}

HGLOBAL CopyGlobal(HGLOBAL source) {
  SIZE_T size = GlobalSize(source);
  HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size);
  if (!copy) return nullptr;
  void* from = GlobalLock(source);
  void* to = GlobalLock(copy);
  if (from && to) std::memcpy(to, from, size);
  GlobalUnlock(copy);
  GlobalUnlock(source);
  // Without both locks nothing was copied, so the new block is freed and the caller sees the same
  // null as for a failed allocation.
  if (!from || !to) {
    GlobalFree(copy);
    return nullptr;
  }
  return copy;
}

// Enumerates the one format the data offers.
class SingleFormatEnum : public ComObject<IEnumFORMATETC, &IID_IEnumFORMATETC> {
 public:
  explicit SingleFormatEnum(ULONG position = 0) : position_(position) {}

  STDMETHODIMP Next(ULONG count, FORMATETC* out, ULONG* fetched) override {
    // Only a request for at most one entry may leave out fetched. Asking for 2 at the start gives
    // one entry, fetched 1 and S_FALSE.
    if (!out || (count > 1 && !fetched)) return E_INVALIDARG;
    ULONG given = 0;
    if (count > 0 && position_ == 0) {
      out[0] = HDropFormat();
      position_ = 1;
      given = 1;
    }
    if (fetched) *fetched = given;
    return given == count ? S_OK : S_FALSE;
  }
  STDMETHODIMP Skip(ULONG count) override {
    // position_ is 0 or 1, so left is 1 or 0. Skip(2) at the start moves to 1 and returns S_FALSE;
    // comparing before adding keeps a huge count from wrapping.
    ULONG left = 1 - position_;
    position_ = count >= left ? 1 : position_ + count;
    return count <= left ? S_OK : S_FALSE;
  }
  STDMETHODIMP Reset() override {
    position_ = 0;
    return S_OK;
  }
  STDMETHODIMP Clone(IEnumFORMATETC** out) override {
    if (!out) return E_POINTER;
    *out = new SingleFormatEnum(position_);
    return S_OK;
  }

 private:
  ~SingleFormatEnum() override = default;
  ULONG position_;
};

class FileDropData : public ComObject<IDataObject, &IID_IDataObject> {
 public:
  explicit FileDropData(HGLOBAL drop) : drop_(drop) {}

  STDMETHODIMP GetData(FORMATETC* format, STGMEDIUM* medium) override {
    if (!medium) return E_POINTER;
    if (!IsHDropRequest(format)) return DV_E_FORMATETC;
    HGLOBAL copy = CopyGlobal(drop_);
    if (!copy) return E_OUTOFMEMORY;
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = copy;
    medium->pUnkForRelease = nullptr;  // the receiver frees the copy
    return S_OK;
  }
  STDMETHODIMP GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  STDMETHODIMP QueryGetData(FORMATETC* format) override {
    return IsHDropRequest(format) ? S_OK : DV_E_FORMATETC;
  }
  STDMETHODIMP GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
    if (out) out->ptd = nullptr;
    return DATA_S_SAMEFORMATETC;
  }
  STDMETHODIMP SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  STDMETHODIMP EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override {
    if (!out) return E_POINTER;
    // SetData is refused, so there are no formats to list for the other direction.
    if (direction != DATADIR_GET) {
      *out = nullptr;
      return E_NOTIMPL;
    }
    *out = new SingleFormatEnum();
    return S_OK;
  }
  STDMETHODIMP DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }
  STDMETHODIMP DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  STDMETHODIMP EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

 private:
  ~FileDropData() override { GlobalFree(drop_); }
  HGLOBAL drop_;
};

}  // namespace

IDataObject* CreateFileDropData(HGLOBAL drop) { return drop ? new FileDropData(drop) : nullptr; }
