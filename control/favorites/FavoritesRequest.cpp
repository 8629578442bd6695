// Favourites asked for from outside the page: a file dialog's "Add
// favourite" and "Remove" items, a second start with -a. Each outcome is told
// (PageHost::TellUser): what was removed and how to get it back, a folder
// that already is a favourite, a target that was not found.
#include "FavoritesDlg.h"

#include "Dialog.h"
#include "FavTree.h"
#include "resource_ids.h"

void CFavoritesDlg::TakeFavoriteRequest(const trv::FavoriteRequest& request, HWND asker) {
  tree_.RunWhenIdle([this, request, asker] { CarryOutRequest(request, asker); });
}

void CFavoritesDlg::CarryOutRequest(const trv::FavoriteRequest& request, HWND asker) {
  if (request.kind == trv::FavoriteRequest::kAdd)
    AddRequested(request);
  else if (request.kind == trv::FavoriteRequest::kRemove)
    RemoveRequested(request, asker);
}

void CFavoritesDlg::Tell(UINT stringId, const std::string& name, bool mustReach, HWND asker) {
  std::string text = framework::LoadResString(stringId);
  size_t at = text.find("%1");
  if (at != std::string::npos) text.replace(at, 2, name);
  host_.TellUser(text, mustReach, asker);
}

// One favourite per target at the top level, whatever way the path is written.
void CFavoritesDlg::AddRequested(const trv::FavoriteRequest& request) {
  trv::FavTree t(tree_.tree());
  if (HTREEITEM known = tree_.FindTopLevelTarget(request.path)) {
    Tell(IDS_NOTICE_ALREADY_FAVORITE, t.Get(known).label, false, nullptr);
    return;
  }
  HTREEITEM added = tree_.CreateFavorite(request.name, request.path, nullptr);
  if (!added) {
    Tell(IDS_NOTICE_NOT_ADDED, request.path, false, nullptr);
    return;
  }
  // Neither a folder nor a file: kept as typed, since a share may be offline.
  if (t.Get(added).kind == trv::FAV_TEXT)
    Tell(IDS_NOTICE_NOT_FOUND, request.path, false, nullptr);
  else
    SetStatus(IDS_STATUS_ADDED);
}

// Through the store's deletion, and so the file gate: to the Recycle Bin where
// it keeps the favourite, else only on the user's yes.
void CFavoritesDlg::RemoveRequested(const trv::FavoriteRequest& request, HWND asker) {
  bool removed = tree_.RemoveByName(request.name, request.path);
  if (!Selected()) UpdateDescription();
  if (removed) {
    Tell(tree_.LastDeleteRecycled() ? IDS_NOTICE_REMOVED_RECYCLED : IDS_NOTICE_REMOVED_FOR_GOOD,
         request.name, true, asker);
    return;
  }
  switch (tree_.lastError()) {
    case trv::StoreError::kNoRecycleBin:  // the user said no: it stays
      Tell(IDS_NOTICE_KEPT, request.name, false, nullptr);
      break;
    case trv::StoreError::kBadRequest:  // a menu older than the favourites: nothing of that name
      Tell(IDS_NOTICE_NOT_REMOVED, request.name, false, nullptr);
      break;
    default:
      Tell(IDS_NOTICE_NOT_REMOVED, request.name, true, asker);
      break;
  }
}
