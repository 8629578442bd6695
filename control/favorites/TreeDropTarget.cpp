#include "TreeDropTarget.h"

#include <shlobj.h>

#include <cstring>

#include "FavNames.h"
#include "TreeDragSite.h"

// Shared by all instances; 0 until a constructor has registered the format, and Offers treats 0 as
// not offered.
CLIPFORMAT CTreeDropTarget::cfIdList_ = 0;

namespace {

// Sizes of an item ID list: without its terminating zero.
UINT IdListSize(LPCITEMIDLIST list) {
  UINT size = 0;
  // Each cb counts its own two bytes, so adding cb leads to the next item, and a cb of 0 ends the
  // list: items of 20 and 58 bytes give 78.
  for (const BYTE* p = (const BYTE*)list; ((const SHITEMID*)p)->cb; p += ((const SHITEMID*)p)->cb)
    size += ((const SHITEMID*)p)->cb;
  return size;
}

// The file-system path of the item `child` of folder `parent`; empty without one.
std::string JoinedIdListPath(LPCITEMIDLIST parent, LPCITEMIDLIST child) {
  UINT parentSize = IdListSize(parent), childSize = IdListSize(child);
  // One list made of both parts: 20 bytes of parent, 58 of child and 2 for the closing zero take
  // 80. An empty parent adds nothing, and the child then stands alone.
  BYTE* joined = (BYTE*)CoTaskMemAlloc(parentSize + childSize + sizeof(USHORT));
  if (!joined) return std::string();
  std::memcpy(joined, parent, parentSize);
  std::memcpy(joined + parentSize, child, childSize);
  std::memset(joined + parentSize + childSize, 0, sizeof(USHORT));
  char path[MAX_PATH] = "";
  if (!SHGetPathFromIDListA((LPCITEMIDLIST)joined, path)) path[0] = '\0';
  CoTaskMemFree(joined);
  return path;
}

// Paths of the shell items of a "Shell IDList Array" (CIDA), at most `limit`.
std::vector<std::string> IdListPaths(IDataObject* data, CLIPFORMAT format, size_t limit) {
  std::vector<std::string> paths;
  FORMATETC request = {format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM medium = {};
  if (data->GetData(&request, &medium) != S_OK) return paths;
  SIZE_T size = GlobalSize(medium.hGlobal);
  const CIDA* cida = (const CIDA*)GlobalLock(medium.hGlobal);
  // aoffset holds cidl + 1 entries, the folder's first, and they follow the count: two items need
  // 3 * 4 + 4 = 16 bytes.
  if (cida && size >= sizeof(CIDA) && (cida->cidl + 1) * sizeof(UINT) + sizeof(UINT) <= size) {
    LPCITEMIDLIST parent = (LPCITEMIDLIST)((const BYTE*)cida + cida->aoffset[0]);
    // The limit counts paths found, not items looked at, so a limit of 1 gets past items without a
    // file-system path to the first that has one.
    for (UINT i = 1; i <= cida->cidl && paths.size() < limit; ++i) {
      if (cida->aoffset[i] >= size) continue;
      std::string path = JoinedIdListPath(parent, (LPCITEMIDLIST)((const BYTE*)cida + cida->aoffset[i]));
      if (!path.empty()) paths.push_back(path);
    }
  }
  GlobalUnlock(medium.hGlobal);
  ReleaseStgMedium(&medium);
  return paths;
}

// The files of a CF_HDROP, at most `limit`.
std::vector<std::string> DropPaths(IDataObject* data, CLIPFORMAT format, size_t limit) {
  std::vector<std::string> paths;
  FORMATETC request = {format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM medium = {};
  if (data->GetData(&request, &medium) != S_OK) return paths;
  // The medium's handle serves as the HDROP itself; ReleaseStgMedium releases it, so DragFinish
  // must not be called as well.
  HDROP drop = (HDROP)medium.hGlobal;
  UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count && paths.size() < limit; ++i) {
    char path[MAX_PATH] = "";
    if (DragQueryFileA(drop, i, path, MAX_PATH) && path[0]) paths.push_back(path);
  }
  ReleaseStgMedium(&medium);
  return paths;
}

bool Offers(IDataObject* data, CLIPFORMAT format) {
  FORMATETC request = {format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  return format && data->QueryGetData(&request) == S_OK;
}

POINT ClientPoint(HWND window, POINTL screen) {
  POINT p = {screen.x, screen.y};
  ScreenToClient(window, &p);
  return p;
}

}  // namespace

CTreeDropTarget::CTreeDropTarget(TreeDragSite* tree) : tree_(tree) {
  if (!cfIdList_) cfIdList_ = (CLIPFORMAT)RegisterClipboardFormatA("Shell IDList Array");
}

CTreeDropTarget::~CTreeDropTarget() { Revoke(); }

bool CTreeDropTarget::Register(HWND window) {
  // A second call keeps the first registration, even when given another window.
  if (window_) return true;
  if (FAILED(RegisterDragDrop(window, this))) return false;
  window_ = window;
  return true;
}

void CTreeDropTarget::Revoke() {
  if (!window_) return;
  RevokeDragDrop(window_);
  // Cleared so that a later call, the destructor's included, does nothing.
  window_ = nullptr;
}

STDMETHODIMP CTreeDropTarget::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDropTarget)) {
    *out = static_cast<IDropTarget*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CTreeDropTarget::AddRef() { return InterlockedIncrement(&refs_); }

STDMETHODIMP_(ULONG) CTreeDropTarget::Release() { return InterlockedDecrement(&refs_); }

bool CTreeDropTarget::IsStoreFavorite(const std::string& path) {
  std::string name = path.substr(path.find_last_of('\\') + 1);
  return trv::ParseNumberedName(name, nullptr, nullptr) &&
         name.compare(name.size() - 5, 3, ".QZ") == 0;
}

bool CTreeDropTarget::AllStoreFavorites(const std::vector<std::string>& paths) {
  for (const std::string& p : paths)
    if (!IsStoreFavorite(p)) return false;
  return !paths.empty();
}

// Judged by every path, not the first: a source told "move" deletes all it
// offered, so one path of the user's among favourites makes it a link.
DWORD CTreeDropTarget::EffectFor(IDataObject* data) const {
  if (tree_->draggedItem()) return DROPEFFECT_MOVE;
  std::vector<std::string> paths = PathsOf(data);
  if (paths.empty()) return DROPEFFECT_NONE;
  return AllStoreFavorites(paths) ? DROPEFFECT_MOVE : DROPEFFECT_LINK;
}

std::vector<std::string> CTreeDropTarget::PathsOf(IDataObject* data) const {
  if (!data) return {};
  if (Offers(data, cfHDrop_)) return DropPaths(data, cfHDrop_, TreeDragSite::kMaxDroppedPaths);
  if (Offers(data, cfIdList_)) return IdListPaths(data, cfIdList_, TreeDragSite::kMaxDroppedPaths);
  return {};
}

STDMETHODIMP CTreeDropTarget::DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect) {
  if (!effect) return E_INVALIDARG;
  effect_ = EffectFor(data);
  if (effect_ != DROPEFFECT_NONE) tree_->OnDragEntered();
  // Only an effect the source allows.
  *effect &= effect_;
  return S_OK;
}

STDMETHODIMP CTreeDropTarget::DragOver(DWORD, POINTL point, DWORD* effect) {
  if (!effect) return E_INVALIDARG;
  if (effect_ == DROPEFFECT_NONE) {
    *effect = DROPEFFECT_NONE;
    return S_OK;
  }
  // On input *effect holds what the source allows. With copy and move allowed (1 | 2) and link
  // decided (4), the mask leaves 0, no drop, though the tree still updates its position.
  tree_->UpdateDropPosition(ClientPoint(tree_->DragWindow(), point));
  *effect &= effect_;
  return S_OK;
}

STDMETHODIMP CTreeDropTarget::DragLeave() {
  tree_->OnDragLeft();
  return S_OK;
}

STDMETHODIMP CTreeDropTarget::Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) {
  KillTimer(tree_->DragWindow(), TreeDragSite::kDragTimer);
  std::vector<std::string> paths = PathsOf(data);
  DWORD allowed = effect ? *effect : DROPEFFECT_NONE;
  if (effect) *effect = DROPEFFECT_NONE;
  if (paths.empty() || !(allowed & effect_)) {
    tree_->OnDragLeft();  // the drag is over all the same
    return S_OK;
  }
  // What was done, not what the drag promised: a move only when everything
  // came into the store, so that the source never deletes what we left.
  DWORD done = tree_->HandleDrop(paths, allowed & effect_);
  InvalidateRect(tree_->DragWindow(), nullptr, TRUE);
  if (effect) *effect = done & allowed;
  return S_OK;
}
