/*
 * Reads and changes the items of a tree-view control through window messages. The object holds
 * only the window handle and the control holds all the data, so short-lived instances on the same
 * window see the same tree. Root checks come before most reads, because the control takes the
 * pseudo-handles only in certain places.
 */
#include "FavTree.h"

namespace trv {
namespace {

constexpr int kLabelBuffer = 1024;

// Compares instead of subtracting, since a difference such as 2147483647 - (-1) would overflow int
// and turn the order round.
int CALLBACK CompareNumbers(LPARAM a, LPARAM b, LPARAM) {
  int x = int(a), y = int(b);
  return x < y ? -1 : (x == y ? 0 : 1);
}

HTREEITEM RootForm(HTREEITEM parent) { return FavTree::IsRoot(parent) ? TVI_ROOT : parent; }

}  // namespace

bool FavTree::IsRoot(HTREEITEM item) {
  return item == nullptr || item == TVI_ROOT || item == TVI_FIRST || item == TVI_LAST;
}

HTREEITEM FavTree::FirstChild(HTREEITEM parent) const {
  if (IsRoot(parent)) return TreeView_GetRoot(tree_);
  return TreeView_GetChild(tree_, parent);
}

HTREEITEM FavTree::Next(HTREEITEM item) const { return TreeView_GetNextSibling(tree_, item); }

HTREEITEM FavTree::Parent(HTREEITEM item) const {
  return IsRoot(item) ? nullptr : TreeView_GetParent(tree_, item);
}

// The handles are collected first, so a caller can move or remove items while going through the
// list.
std::vector<HTREEITEM> FavTree::Children(HTREEITEM parent) const {
  std::vector<HTREEITEM> out;
  for (HTREEITEM c = FirstChild(parent); c; c = Next(c)) out.push_back(c);
  return out;
}

// Climbs from item towards the root, so the cost is the depth of item and not the size of the
// tree.
bool FavTree::IsWithin(HTREEITEM item, HTREEITEM ancestor) const {
  if (IsRoot(ancestor)) return true;
  for (HTREEITEM p = item; !IsRoot(p); p = Parent(p))
    if (p == ancestor) return true;
  return false;
}

// The root, or an item the control cannot read, gives the defaults: empty label, kind 0, number 0.
// Labels are cut at 1023 characters, as the buffer also holds the final null.
FavItem FavTree::Get(HTREEITEM item) const {
  char text[kLabelBuffer] = "";
  TVITEMA tv = {};
  tv.mask = TVIF_HANDLE | TVIF_TEXT | TVIF_IMAGE | TVIF_PARAM;
  tv.hItem = item;
  tv.pszText = text;
  tv.cchTextMax = kLabelBuffer;
  FavItem out;
  if (!IsRoot(item) && SendMessageA(tree_, TVM_GETITEMA, 0, LPARAM(&tv))) {
    out.label = text;
    out.kind = tv.iImage;
    out.number = int(tv.lParam);
  }
  return out;
}

HTREEITEM FavTree::Insert(HTREEITEM parent, HTREEITEM after, const FavItem& item) {
  TVINSERTSTRUCTA ins = {};
  ins.hParent = RootForm(parent);
  ins.hInsertAfter = after ? after : TVI_LAST;
  ins.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  ins.item.pszText = const_cast<char*>(item.label.c_str());
  ins.item.iImage = ins.item.iSelectedImage = item.kind;
  HTREEITEM h = HTREEITEM(SendMessageA(tree_, TVM_INSERTITEMA, 0, LPARAM(&ins)));
  // The insertion mask has no TVIF_PARAM, so the number is stored by a second message.
  if (h) SetNumber(h, item.number);
  return h;
}

void FavTree::SetLabel(HTREEITEM item, const std::string& label) {
  TVITEMA tv = {};
  tv.mask = TVIF_HANDLE | TVIF_TEXT;
  tv.hItem = item;
  tv.pszText = const_cast<char*>(label.c_str());
  SendMessageA(tree_, TVM_SETITEMA, 0, LPARAM(&tv));
}

void FavTree::SetKind(HTREEITEM item, int kind) {
  TVITEMA tv = {};
  tv.mask = TVIF_HANDLE | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  tv.hItem = item;
  tv.iImage = tv.iSelectedImage = kind;
  SendMessageA(tree_, TVM_SETITEMA, 0, LPARAM(&tv));
}

void FavTree::SetNumber(HTREEITEM item, int number) {
  TVITEMA tv = {};
  tv.mask = TVIF_HANDLE | TVIF_PARAM;
  tv.hItem = item;
  tv.lParam = number;
  SendMessageA(tree_, TVM_SETITEMA, 0, LPARAM(&tv));
}

void FavTree::SetGreyed(HTREEITEM item, bool greyed) {
  TreeView_SetItemState(tree_, item, greyed ? TVIS_CUT : 0, TVIS_CUT);
}

bool FavTree::IsGreyed(HTREEITEM item) const {
  return !IsRoot(item) && (TreeView_GetItemState(tree_, item, TVIS_CUT) & TVIS_CUT);
}

// The control takes null or TVI_ROOT as a request to delete all items, so the root check must
// stay. Descendants go with their item.
void FavTree::Remove(HTREEITEM item) {
  if (!IsRoot(item)) TreeView_DeleteItem(tree_, item);
}

void FavTree::Select(HTREEITEM item) { TreeView_SelectItem(tree_, item); }

void FavTree::SortByNumber(HTREEITEM parent) {
  TVSORTCB sort = {};
  sort.hParent = RootForm(parent);
  sort.lpfnCompare = CompareNumbers;
  TreeView_SortChildrenCB(tree_, &sort, FALSE);
}

// Copies depth first and leaves the original in place. newParent must not lie within item: the
// loop would then reach the new copy and go on copying it into itself. Greyed is an item state
// that Get does not return, so it is carried over separately.
HTREEITEM FavTree::CopySubtree(HTREEITEM item, HTREEITEM newParent, HTREEITEM after) {
  HTREEITEM copy = Insert(newParent, after, Get(item));
  if (!copy) return nullptr;
  if (IsGreyed(item)) SetGreyed(copy, true);
  for (HTREEITEM c = FirstChild(item); c; c = Next(c)) CopySubtree(c, copy, TVI_LAST);
  return copy;
}

}  // namespace trv
