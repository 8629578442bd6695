// The favourites hierarchy as a tree-view control (SysTreeView32) holds it:
// item text = label, image and selected image = kind (0 to 4), item data =
// order number. Display order is the order of the items.
#pragma once
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

namespace trv {

struct FavItem {
  std::string label;
  int kind = 0;
  int number = 0;
};

class FavTree {
 public:
  explicit FavTree(HWND tree) : tree_(tree) {}

  // Null and the pseudo-handles TVI_ROOT, TVI_FIRST and TVI_LAST stand for the root.
  static bool IsRoot(HTREEITEM item);

  HTREEITEM FirstChild(HTREEITEM parent) const;
  HTREEITEM Next(HTREEITEM item) const;
  HTREEITEM Parent(HTREEITEM item) const;  // null for a top-level item
  std::vector<HTREEITEM> Children(HTREEITEM parent) const;
  bool HasChildren(HTREEITEM item) const { return FirstChild(item) != nullptr; }
  // True when item is ancestor itself or lies below it.
  bool IsWithin(HTREEITEM item, HTREEITEM ancestor) const;

  FavItem Get(HTREEITEM item) const;
  // Inserts under parent (any root form) after `after` (an item or TVI_FIRST/TVI_LAST).
  HTREEITEM Insert(HTREEITEM parent, HTREEITEM after, const FavItem& item);
  void SetLabel(HTREEITEM item, const std::string& label);
  void SetKind(HTREEITEM item, int kind);
  void SetNumber(HTREEITEM item, int number);
  // Greyed: a shortcut that could not be read, shown so that it can be deleted.
  void SetGreyed(HTREEITEM item, bool greyed);
  bool IsGreyed(HTREEITEM item) const;
  void Remove(HTREEITEM item);
  void Select(HTREEITEM item);
  // Children of parent by order number (signed), not recursive.
  void SortByNumber(HTREEITEM parent);
  // A copy of item with its descendants under newParent after `after`.
  HTREEITEM CopySubtree(HTREEITEM item, HTREEITEM newParent, HTREEITEM after);

 private:
  HWND tree_;
};

}  // namespace trv
