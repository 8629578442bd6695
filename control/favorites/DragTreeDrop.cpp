// The favourites tree's part of drag and drop: the drag that starts in the
// tree, the feedback while something is dragged over it, and the drop.
#include <cstdint>
#include <cstring>
#include <functional>

#include "DragTreeCtrl.h"
#include "FavNames.h"
#include "FavTree.h"
#include "FileGate.h"
#include "ShellUtil.h"
#include "Shortcuts.h"

namespace {

constexpr int kNoLine = -10000;     // y that erases the line and records none
constexpr int kLineIndent = 16;     // the line starts this far left of the item's text
constexpr int kBelowTopSlack = 4;   // points nearer the top than this are not "below all items"
constexpr int kStillTicksToExpand = 5;

bool Exists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string FileName(const std::string& path) {
  std::string p = path;
  while (p.size() > 1 && p.back() == '\\') p.pop_back();
  size_t slash = p.find_last_of('\\');
  std::string name = slash == std::string::npos ? p : p.substr(slash + 1);
  return name.empty() ? p : name;
}

// A favourite file or submenu folder of a store: its name ends in ".QZ" and
// two hexadecimal digits.
bool IsStoreName(const std::string& name, std::string* stem, int* number) {
  return name.size() >= 5 && name.compare(name.size() - 5, 3, ".QZ") == 0 &&
         trv::ParseNumberedName(name, stem, number);
}

HWND Desktop() { return GetDesktopWindow(); }

uint32_t NextDropId() {
  static LONG counter = 0;
  return (GetCurrentProcessId() << 16) ^ GetTickCount() ^ uint32_t(InterlockedIncrement(&counter));
}

std::string StoreDescription(int order) {
  return std::string(trv::kShortcutMarker) + " " + std::to_string(order);
}

// The order number a new item takes until the level is renumbered: one
// past the item it follows, so that a reload before the renumber shows it there.
int ProvisionalOrder(const trv::FavTree& t, HTREEITEM parent, HTREEITEM after) {
  HTREEITEM before = after;
  if (after == TVI_FIRST) return 0;
  if (after == TVI_LAST) {
    before = nullptr;
    for (HTREEITEM c = t.FirstChild(parent); c; c = t.Next(c)) before = c;
  }
  return before ? t.Get(before).number + 1 : 0;
}

// A new shortcut is made and marked under a temporary name of the store's
// (which a reload discards) and only then takes its name, so that the store
// never holds one half made or without its number.
bool PutInPlace(const std::string& temp, const std::string& file,
                const std::function<bool()>& make) {
  bool ok = make() && trv::gate::Rename(temp, file);
  if (!ok && Exists(temp)) trv::gate::DeleteOwnFile(temp);
  return ok;
}

// A shortcut from outside: a copy of its own file, so that every field stays
// (target, arguments, working folder, icon, hot key, show command); only its
// description takes the store's order number.
bool CopyShortcutIn(const std::string& path, const std::string& folder, const std::string& file,
                    int order) {
  std::string temp = folder + trv::EditTempName(NextDropId());
  if (temp.size() > trv::kMaxPathChars || Exists(temp)) return false;
  return PutInPlace(temp, file, [&] {
    if (!trv::gate::CopyToNew(path, temp)) return false;
    // A read-only original makes a read-only copy, which could not be marked.
    DWORD attributes = GetFileAttributesA(temp.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    if ((attributes & FILE_ATTRIBUTE_READONLY) &&
        !trv::gate::Change("attributes", temp, [&] {
          return SetFileAttributesA(temp.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY) != 0;
        }))
      return false;
    return trv::gate::Change("mark", temp,
                             [&] { return trv::MarkShortcut(temp.c_str(), order) == S_OK; });
  });
}

// Anything else dropped gets a shortcut to it.
bool LinkIn(const std::string& target, const std::string& folder, const std::string& file,
            int order) {
  std::string temp = folder + trv::EditTempName(NextDropId());
  if (temp.size() > trv::kMaxPathChars || Exists(temp)) return false;
  std::string description = StoreDescription(order);
  return PutInPlace(temp, file, [&] {
    return trv::gate::Change("shortcut", temp, [&] {
      return trv::CreateShortcut(target.c_str(), temp.c_str(), description.c_str()) == S_OK;
    });
  });
}

}  // namespace

void CDragTreeCtrl::OnBeginDrag(HTREEITEM item) {
  if (!item) return;
  dragged_ = item;
  TreeView_Expand(tree(), item, TVE_COLLAPSE);
  TreeView_SelectItem(tree(), nullptr);
  UpdateWindow(tree());
  std::string path;
  GetItemPath(item, &path);
  const char* names[] = {path.c_str()};
  IDataObject* data = CreateFileDropData(trv::MakeDropFiles(1, names));
  if (!data) {
    dragged_ = nullptr;
    return;
  }
  // The drag runs once the notification has returned.
  if (!PostMessageA(tree(), kMsgRunDrag, (WPARAM)data, 0)) {
    data->Release();
    dragged_ = nullptr;
  }
}

void CDragTreeCtrl::RunDrag(IDataObject* data) {
  if (!data) return;
  POINT cursor;
  GetCursorPos(&cursor);
  if (dragged_) dragImage_ = TreeView_CreateDragImage(tree(), dragged_);
  if (dragImage_) {
    RECT text = {};
    TreeView_GetItemRect(tree(), dragged_, &text, TRUE);
    ImageList_BeginDrag(dragImage_, 0, 0, (text.bottom - text.top) / 2);
    ImageList_DragEnter(Desktop(), cursor.x, cursor.y);
    dragImageHidden_ = 0;
  }
  // The effect the target reports is not acted on: a target that moves the
  // favourite moves it itself, the watcher then sees it go, and the tree
  // deletes nothing because of a drag.
  DWORD effect = DROPEFFECT_NONE;
  DoDragDrop(data, &dropSource_, DROPEFFECT_MOVE | DROPEFFECT_LINK, &effect);
  data->Release();
  ImageList_DragLeave(Desktop());
  ImageList_EndDrag();
  KillTimer(tree(), kDragTimer);
  dragged_ = nullptr;
  dragImageHidden_ = 1;
  if (dragImage_) ImageList_Destroy(dragImage_);
  dragImage_ = nullptr;
  ResumeDeferred();
}

void CDragTreeCtrl::OnDragFeedback() {
  POINT cursor;
  GetCursorPos(&cursor);
  RECT window;
  GetWindowRect(tree(), &window);
  window.left += 1;
  window.top += 1;
  window.bottom -= 1;
  if (PtInRect(&window, cursor)) {
    if (dragImageHidden_) {
      dragImageHidden_ = 0;
      ImageList_DragEnter(Desktop(), cursor.x, cursor.y);
    }
    ImageList_DragMove(cursor.x, cursor.y);
  } else if (!dragImageHidden_) {
    dragImageHidden_ = 1;
    ImageList_DragLeave(Desktop());
  }
}

void CDragTreeCtrl::ShowDragImage(bool show) {
  if (!dragImageHidden_) ImageList_DragShowNolock(show);
}

void CDragTreeCtrl::MarkDropHighlight(HTREEITEM item) {
  HTREEITEM previous = TreeView_GetDropHilight(tree());
  bool marked = item && (TreeView_GetItemState(tree(), item, TVIS_DROPHILITED) & TVIS_DROPHILITED);
  if (previous == item && (!item || marked)) return;
  TreeView_SelectDropTarget(tree(), item);
  // Wine's tree keeps the highlight when asked for none: clear the mark itself.
  if (!item && previous) TreeView_SetItemState(tree(), previous, 0, TVIS_DROPHILITED);
}

void CDragTreeCtrl::ClearDropFeedback() {
  ShowDragImage(false);
  DrawInsertionLine(0, kNoLine);
  MarkDropHighlight(nullptr);
  ShowDragImage(true);
}

void CDragTreeCtrl::OnDragEntered() {
  dragOverTree_ = true;
  stillTicks_ = 0;
  SetTimer(tree(), kDragTimer, kDragTimerMs, nullptr);
}

void CDragTreeCtrl::OnDragLeft() {
  KillTimer(tree(), kDragTimer);
  if (!dragImageHidden_) ImageList_DragLeave(Desktop());
  DrawInsertionLine(0, kNoLine);
  MarkDropHighlight(nullptr);
  // A drag that goes on outside the tree keeps its image.
  if (!dragImageHidden_) {
    POINT cursor;
    GetCursorPos(&cursor);
    ImageList_DragEnter(Desktop(), cursor.x, cursor.y);
  }
  dropTarget_ = nullptr;
  dropPosition_ = kNoPosition;
  dragOverTree_ = false;
  ResumeDeferred();
}

void CDragTreeCtrl::UpdateDropPosition(POINT client) {
  trv::FavTree t(tree());
  TVHITTESTINFO hit = {};
  hit.pt = client;
  HTREEITEM item = TreeView_HitTest(tree(), &hit);
  bool belowAll = false;
  if (!item && client.y > kBelowTopSlack) {
    for (HTREEITEM c = t.FirstChild(nullptr); c; c = t.Next(c)) item = c;
    belowAll = item != nullptr;
  }
  if (!item || item == dragged_) {
    // No target: nothing may still show one.
    dropTarget_ = dragged_;
    dropPosition_ = kNoPosition;
    ClearDropFeedback();
    return;
  }

  RECT text = {};
  TreeView_GetItemRect(tree(), item, &text, TRUE);
  int h = text.bottom - text.top;
  bool submenu = t.Get(item).kind == trv::FAV_SUBMENU;
  int margin = submenu ? h / 4 : h / 2;
  int lineY;
  if (client.y - text.top <= margin) {
    dropPosition_ = kBefore;
    lineY = text.top;
  } else if (text.bottom - client.y < margin || belowAll) {
    dropPosition_ = kAfter;
    lineY = text.bottom;
  } else if (submenu) {
    dropTarget_ = item;
    dropPosition_ = kInto;
    ShowDragImage(false);
    DrawInsertionLine(0, kNoLine);
    MarkDropHighlight(item);
    ShowDragImage(true);
    return;
  } else {
    dropTarget_ = dragged_;
    dropPosition_ = kNoPosition;
    ClearDropFeedback();
    return;
  }
  dropTarget_ = item;
  POINT line = {0, lineY};
  ClientToScreen(tree(), &line);
  if (line.y == lineY_) return;
  ShowDragImage(false);
  DrawInsertionLine(0, kNoLine);
  MarkDropHighlight(nullptr);
  DrawInsertionLine(text.left - kLineIndent, line.y);
  ShowDragImage(true);
}

// Drawn on the tree's own device context: the same pixels as on the screen's,
// but Wine repaints windows from their own surfaces, which would wipe lines
// drawn on the screen and leave their erasing behind as lines.
void CDragTreeCtrl::DrawInsertionLine(int x, int y) {
  RECT client;
  GetClientRect(tree(), &client);
  POINT origin = {0, 0};
  ClientToScreen(tree(), &origin);
  auto draw = [&](int atX, int screenY) {
    int left = atX, right = client.right, atY = screenY - origin.y;
    int t = TreeView_GetItemHeight(tree()) / 2, q = t / 2;
    HDC dc = GetDC(tree());
    HPEN pen = CreatePen(PS_SOLID, 2, RGB(255, 255, 255));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    int oldMix = SetROP2(dc, R2_XORPEN);
    // A bar with a hook at each end; drawn twice, the tree is as before.
    MoveToEx(dc, left, atY - q, nullptr);
    LineTo(dc, left + t, atY);
    LineTo(dc, right - t, atY);
    LineTo(dc, right, atY - q);
    MoveToEx(dc, left, atY + q, nullptr);
    LineTo(dc, left + t, atY);
    MoveToEx(dc, right - t + 1, atY + 1, nullptr);
    LineTo(dc, right, atY + q);
    SetROP2(dc, oldMix);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    ReleaseDC(tree(), dc);
  };

  if (y < -9999) {
    if (lineY_ > -9999) draw(lineX_, lineY_);
    lineY_ = kNoLine;
    return;
  }
  if (x < -9999) x = lineX_;
  lineX_ = x;
  lineY_ = y;
  POINT start = {x + 1, y - origin.y};
  if (!PtInRect(&client, start)) {
    lineY_ = kNoLine;
    return;
  }
  // A repaint still pending (a highlight just removed) would wipe the line,
  // and erasing it would then draw it anew.
  UpdateWindow(tree());
  draw(x, y);
}

void CDragTreeCtrl::OnDragTimer() {
  POINT cursor;
  GetCursorPos(&cursor);
  if (cursor.x == timerCursor_.x && cursor.y == timerCursor_.y) {
    ++stillTicks_;
  } else {
    stillTicks_ = 0;
    timerCursor_ = cursor;
  }
  POINT p = cursor;
  ScreenToClient(tree(), &p);
  RECT client;
  GetClientRect(tree(), &client);
  ShowDragImage(false);
  if (PtInRect(&client, p)) {
    int h = TreeView_GetItemHeight(tree());
    auto scroll = [&](UINT msg, WPARAM how) {
      DrawInsertionLine(0, kNoLine);
      SendMessageA(tree(), msg, how, 0);
    };
    if (p.y < h)
      scroll(WM_VSCROLL, SB_LINEUP);
    else if (p.y >= client.bottom - h)
      scroll(WM_VSCROLL, SB_LINEDOWN);
    if (p.x < h)
      scroll(WM_HSCROLL, SB_LINELEFT);
    else if (p.x >= client.right - h)
      scroll(WM_HSCROLL, SB_LINERIGHT);
  }
  if (stillTicks_ >= kStillTicksToExpand) {
    TVHITTESTINFO hit = {};
    hit.pt = p;
    HTREEITEM item = TreeView_HitTest(tree(), &hit);
    if (item && item != dragged_ && dropPosition_ == kInto) TreeView_Expand(tree(), item, TVE_EXPAND);
    stillTicks_ = 0;
  }
  ShowDragImage(true);
}

DWORD CDragTreeCtrl::HandleDrop(const std::vector<std::string>& paths, DWORD effect) {
  ClearDropFeedback();
  dragOverTree_ = false;
  ResumeDeferred();  // posted: it runs after this drop
  trv::FavTree t(tree());
  bool fromTree = dragged_ != nullptr;
  bool hasTarget = dropTarget_ && dropTarget_ != dragged_ && dropPosition_ != kNoPosition;
  if (fromTree && !hasTarget) return DROPEFFECT_NONE;

  HTREEITEM parent = nullptr, after = TVI_LAST;
  if (hasTarget) {
    if (dropPosition_ == kInto) {
      parent = dropTarget_;
    } else if (dropPosition_ == kAfter) {
      parent = t.Parent(dropTarget_);
      after = dropTarget_;
    } else {
      parent = t.Parent(dropTarget_);
      HTREEITEM previous = TreeView_GetPrevSibling(tree(), dropTarget_);
      after = previous ? previous : TVI_FIRST;
    }
  }

  if (fromTree) {
    if (!MoveItem(parent, dragged_, after)) return DROPEFFECT_NONE;
    Renumber(parent);
    return DROPEFFECT_MOVE;
  }

  std::string folder;
  if (!GetItemPath(parent, &folder)) return DROPEFFECT_NONE;
  if (parent) folder += "\\";
  // Favourites of another store move in only when they alone are dropped
  // and the source lets them go; otherwise the source keeps everything.
  bool moveIn = (effect & DROPEFFECT_MOVE) && CTreeDropTarget::AllStoreFavorites(paths);
  HTREEITEM last = nullptr;
  size_t taken = 0;
  EnableChangeWatch(false);
  for (const std::string& path : paths) {
    if (HTREEITEM added = AddDroppedPath(path, parent, after, folder, moveIn)) {
      last = after = added;
      ++taken;
    }
  }
  EnableChangeWatch(true);
  Renumber(parent);
  Refresh(nullptr, nullptr, 0);
  if (parent) TreeView_Expand(tree(), parent, TVE_EXPAND);
  if (last) t.Select(last);
  if (moveIn) return taken == paths.size() ? DROPEFFECT_MOVE : DROPEFFECT_NONE;
  return taken ? DROPEFFECT_LINK : DROPEFFECT_NONE;
}

// One dropped path into the store's folder `folder` (with its backslash).
// A favourite of another store is moved in (`moveIn`) or, a file, copied; a
// shortcut is copied whole; anything else gets a shortcut. The user's path
// itself stays as it is unless moved in. The new item, or null when nothing
// could be made of the path.
HTREEITEM CDragTreeCtrl::AddDroppedPath(const std::string& path, HTREEITEM parent,
                                        HTREEITEM after, const std::string& folder,
                                        bool moveIn) {
  if (RefuseLostCharacters(path)) return nullptr;
  trv::FavTree t(tree());
  std::string name = FileName(path);
  std::string stem;
  int number = 0;
  bool isFolder = trv::IsFolder(path.c_str()) != 0;
  if (IsStoreName(name, &stem, &number) && (moveIn || !isFolder)) {
    std::string base = trv::DecodeItemName(stem), label = base;
    std::string suffix = trv::NumberSuffix(number);
    std::string fileName = trv::EncodeItemName(label) + suffix;
    for (int n = 1; Exists(folder + fileName) && n < trv::kMaxLevelItems; ++n) {
      label = trv::NumberedLabel(base, n);
      fileName = trv::EncodeItemName(label) + suffix;
    }
    std::string destination = folder + fileName;
    if (Exists(destination) || destination.size() > trv::kMaxPathChars) return nullptr;
    bool in = moveIn ? trv::gate::MoveUserItem(path, folder, fileName)
                     : trv::gate::CopyToNew(path, destination);
    if (!in) return nullptr;
    int kind = isFolder ? trv::FAV_SUBMENU
                        : (base.compare(0, 3, trv::kSeparatorText) == 0 ? trv::FAV_SEPARATOR
                                                                         : trv::FAV_TEXT);
    return t.Insert(parent, after, trv::FavItem{label, kind, number});
  }

  char target[MAX_PATH] = "";
  bool shortcut =
      !isFolder && SUCCEEDED(trv::ReadShortcut(nullptr, path.c_str(), nullptr, target, nullptr, FALSE));
  // A folder's name has no extension to drop.
  if (!isFolder) {
    size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
  }
  std::string base = trv::DecodeItemName(name), label = base;
  std::string file = folder + trv::EncodeItemName(label) + ".lnk";
  for (int n = 1; Exists(file) && n < trv::kShortcutNameAttempts; ++n) {
    label = trv::NumberedLabel(base, n);
    file = folder + trv::EncodeItemName(label) + ".lnk";
  }
  if (Exists(file) || file.size() > trv::kMaxPathChars) return nullptr;
  int order = ProvisionalOrder(t, parent, after);
  if (!(shortcut ? CopyShortcutIn(path, folder, file, order) : LinkIn(path, folder, file, order)))
    return nullptr;
  int kind = trv::IsFolder(shortcut ? target : path.c_str()) ? trv::FAV_FOLDER : trv::FAV_FILE;
  return t.Insert(parent, after, trv::FavItem{label, kind, order});
}
