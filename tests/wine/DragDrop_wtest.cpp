// Drag and drop of the favourites tree on a real, shown tree-view control
// and real files: where a drop lands for each point over the items, moves
// inside the tree, and drops from outside (files, folders, shortcuts,
// favourites of another store), the effect a drag gets and the 64-path limit.
// The mouse-driven drag itself is the favpage_drag scenario.
#include <windows.h>
#include <commctrl.h>
#include <ole2.h>
#include <shlobj.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CrashCut.h"
#include "DragTreeCtrl.h"
#include "FavNames.h"
#include "FavTree.h"
#include "LinkFiles.h"
#include "ScratchFolder.h"
#include "ShellUtil.h"
#include "Shortcuts.h"
#include "wtest.h"

namespace {

void IgnoreShortcutMessage(HWND, const char*) {}

// A data object holding one format (an HGLOBAL it owns), for what the shell offers.
class OneFormatData : public IDataObject {
 public:
  OneFormatData(CLIPFORMAT format, HGLOBAL data) : format_(format), data_(data) {}
  ~OneFormatData() { GlobalFree(data_); }
  STDMETHODIMP QueryInterface(REFIID, void** out) override {
    *out = nullptr;
    // Even IUnknown is refused, so an OneFormatData only serves code that calls the IDataObject
    // methods directly. It cannot be handed to anything that asks for an interface first.
    return E_NOINTERFACE;
  }
  // The counts are constant because the tests keep these objects on the stack: a Release must not
  // delete one, and no receiver may keep the pointer after the test's scope ends.
  STDMETHODIMP_(ULONG) AddRef() override { return 1; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP GetData(FORMATETC* f, STGMEDIUM* m) override {
    if (QueryGetData(f) != S_OK) return DV_E_FORMATETC;
    SIZE_T size = GlobalSize(data_);
    // The receiver gets a copy of its own. With pUnkForRelease null, ReleaseStgMedium frees the
    // handle it was given, so passing data_ itself would free it a second time in the destructor.
    HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, size);
    std::memcpy(GlobalLock(copy), GlobalLock(data_), size);
    GlobalUnlock(copy);
    GlobalUnlock(data_);
    m->tymed = TYMED_HGLOBAL;
    m->hGlobal = copy;
    m->pUnkForRelease = nullptr;
    return S_OK;
  }
  STDMETHODIMP GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  STDMETHODIMP QueryGetData(FORMATETC* f) override {
    // Only the format and the medium count; aspect and index are ignored. tymed is a bit mask, so
    // a request that accepts several media passes as long as TYMED_HGLOBAL is among them.
    return f->cfFormat == format_ && (f->tymed & TYMED_HGLOBAL) ? S_OK : DV_E_FORMATETC;
  }
  STDMETHODIMP GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
  STDMETHODIMP SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  STDMETHODIMP EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
  STDMETHODIMP DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
  STDMETHODIMP DUnadvise(DWORD) override { return E_NOTIMPL; }
  STDMETHODIMP EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }

 private:
  CLIPFORMAT format_;
  HGLOBAL data_;
};

HGLOBAL DropOf(const std::vector<std::string>& paths) {
  // The pointers refer to the strings in paths and hold only while that vector lives, which is
  // long enough for the call below.
  std::vector<const char*> names;
  for (const std::string& p : paths) names.push_back(p.c_str());
  return trv::MakeDropFiles((int)names.size(), names.data());
}

// A "Shell IDList Array" of the given paths, all in one folder.
HGLOBAL IdListArrayOf(const std::string& folder, const std::vector<std::string>& names) {
  LPITEMIDLIST parent = nullptr;
  // Each byte becomes one wide character, which gives the right path only for ASCII names. The
  // same holds for the items below.
  SHILCreateFromPath(std::wstring(folder.begin(), folder.end()).c_str(), &parent, nullptr);
  std::vector<std::vector<BYTE>> lists;
  // An item list is a run of SHITEMIDs, each starting with its own size in cb, ended by a cb of
  // zero. The walk adds the sizes up to that end, and the extra 2 bytes take the end mark along:
  // items of 20 and 30 bytes give a copy of 52.
  auto bytes = [](LPCITEMIDLIST list) {
    size_t size = 0;
    for (const BYTE* p = (const BYTE*)list; ((const SHITEMID*)p)->cb; p += ((const SHITEMID*)p)->cb)
      size += ((const SHITEMID*)p)->cb;
    return std::vector<BYTE>((const BYTE*)list, (const BYTE*)list + size + 2);
  };
  // The folder's list must come first: in a CIDA, aoffset[0] is the parent folder and the
  // following offsets are the items relative to it.
  lists.push_back(bytes(parent));
  for (const std::string& name : names) {
    std::string full = folder + "\\" + name;
    LPITEMIDLIST item = nullptr;
    SHILCreateFromPath(std::wstring(full.begin(), full.end()).c_str(), &item, nullptr);
    // The last ID is what names the item relative to its folder. It points into item, so its bytes
    // are copied before item is freed.
    LPCITEMIDLIST last = ILFindLastID(item);
    lists.push_back(bytes(last));
    CoTaskMemFree(item);
  }
  CoTaskMemFree(parent);
  // The header is the count cidl plus one offset for each list, the folder's included. Two names
  // make three lists, so the header is 4 UINTs or 16 bytes, and the first list starts at offset
  // 16.
  size_t header = sizeof(UINT) * (lists.size() + 1), size = header;
  for (auto& l : lists) size += l.size();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  BYTE* p = (BYTE*)GlobalLock(block);
  CIDA* cida = (CIDA*)p;
  // The count leaves out the folder, so it is one less than the number of offsets written below.
  cida->cidl = (UINT)names.size();
  size_t at = header;
  for (size_t i = 0; i < lists.size(); ++i) {
    // Offsets are in bytes from the start of the block, not from the end of the header.
    cida->aoffset[i] = (UINT)at;
    std::memcpy(p + at, lists[i].data(), lists[i].size());
    at += lists[i].size();
  }
  GlobalUnlock(block);
  return block;
}

// "label/kind" in display order, submenus with their children in brackets.
std::string DumpTree(HWND tree, HTREEITEM under = nullptr) {
  trv::FavTree t(tree);
  std::string out;
  for (HTREEITEM c = t.FirstChild(under); c; c = t.Next(c)) {
    trv::FavItem item = t.Get(c);
    out += (out.empty() ? "" : " ") + item.label + "/" + std::to_string(item.kind);
    if (t.HasChildren(c)) out += "[" + DumpTree(tree, c) + "]";
  }
  return out;
}

// Keeps the refusals it would show in a message box.
class QuietTree : public CDragTreeCtrl {
 public:
  std::vector<std::string> refused;

 protected:
  void ReportLostCharacters(const std::string& target) override { refused.push_back(target); }
};

struct DropTree {
  wtest::ScratchFolder dir{"drop-root"};
  wtest::ScratchFolder outside{"drop-outside"};
  HWND parent = nullptr;
  HWND treeWnd = nullptr;
  QuietTree tree;

  DropTree() {
    // This set-up is done once for the whole test process and is not undone; later DropTrees rely
    // on it.
    static bool once = false;
    if (!once) {
      once = true;
      INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_TREEVIEW_CLASSES};
      InitCommonControlsEx(&icc);
      OleInitialize(nullptr);
      trv::SetShortcutMessageFn(IgnoreShortcutMessage);
    }
    parent = CreateWindowExA(0, "STATIC", "drop", WS_POPUP | WS_VISIBLE, 40, 40, 320, 400,
                             nullptr, nullptr, nullptr, nullptr);
    treeWnd = CreateWindowExA(0, WC_TREEVIEWA, "",
                              WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES |
                                  TVS_LINESATROOT | TVS_SHOWSELALWAYS,
                              0, 0, 320, 400, parent, nullptr, nullptr, nullptr);
    tree.SubclassWindow(treeWnd);
    tree.SetRoot(dir.Root());
  }
  // Destroying the parent takes the tree view with it. This runs before the members are destroyed,
  // so the subclassing tree object still exists while its window goes away.
  ~DropTree() { DestroyWindow(parent); }

  trv::FavTree Tree() const { return trv::FavTree(treeWnd); }
  HTREEITEM Find(const std::string& label, HTREEITEM under = nullptr) const {
    trv::FavTree t = Tree();
    for (HTREEITEM c = t.FirstChild(under); c; c = t.Next(c)) {
      if (t.Get(c).label == label) return c;
      if (HTREEITEM inner = Find(label, c)) return inner;
    }
    return nullptr;
  }
  // "label/kind" in display order, submenus with their children in brackets.
  std::string Dump(HTREEITEM under = nullptr) const { return DumpTree(treeWnd, under); }
  // A point over item's text: its top + dy, or its bottom + dy when dy < 0.
  POINT At(const std::string& label, int dy) const {
    RECT r = {};
    TreeView_GetItemRect(treeWnd, Find(label), &r, TRUE);
    POINT p = {(r.left + r.right) / 2, dy >= 0 ? r.top + dy : r.bottom + dy};
    return p;
  }
  int ItemHeight(const std::string& label) const {
    RECT r = {};
    TreeView_GetItemRect(treeWnd, Find(label), &r, TRUE);
    return r.bottom - r.top;
  }
  std::string LinkTarget(const std::string& rel) const {
    char target[MAX_PATH] = "";
    trv::ReadShortcut(nullptr, dir.Path(rel).c_str(), nullptr, target, nullptr, FALSE);
    return target;
  }
};

// What the next start shows of the store at `root`: a new tree loads it.
std::string NextStartShows(const std::string& root) {
  HWND window = CreateWindowExA(0, WC_TREEVIEWA, "", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr,
                                nullptr, nullptr);
  std::string shown;
  {
    QuietTree tree;
    tree.SubclassWindow(window);
    tree.SetRoot(root);
    tree.Refresh();
    shown = DumpTree(window);
  }
  DestroyWindow(window);
  return shown;
}

// Every field of a shortcut as the shell reads it back, its description aside:
// target, arguments, working folder, icon, hot key and show command.
std::string AllFields(const std::string& path) {
  wtest::LinkObject l(path);
  WORD hotKey = 0;
  int show = -1;
  if (l.Load()) {
    l.link->GetHotkey(&hotKey);
    l.link->GetShowCmd(&show);
  }
  return wtest::LinkDetails(path) + "|" + std::to_string(hotKey) + "|" + std::to_string(show);
}

std::string DescriptionOf(const std::string& path) {
  char description[MAX_PATH] = "";
  trv::ReadShortcut(nullptr, path.c_str(), nullptr, nullptr, description, FALSE);
  return description;
}

// A shortcut as another program makes one, with every field set.
std::string MakeUsersShortcut(const wtest::ScratchFolder& folder, const std::string& name,
                              const char* description) {
  std::string target = folder.MakeFile("tool.exe");
  std::string icon = folder.MakeFile("icons.dll");
  std::string path = wtest::MakeRichLink(folder.Path(name), target, "-x \"a b\"",
                                         folder.Root(), icon, description);
  wtest::LinkObject l(path);
  if (l.Load()) {
    l.link->SetHotkey(MAKEWORD('T', HOTKEYF_CONTROL | HOTKEYF_ALT));
    l.link->SetShowCmd(SW_SHOWMINNOACTIVE);
    l.Save();
  }
  return path;
}

// The common starting tree, "Alpha/3 Sub/2[Inner/3] Beta/3". The two digits in an extension are
// the place within the level, counted from 00 in each folder. The files are made after SetRoot, so
// Refresh has to load them.
void FillAlphaSubBeta(DropTree& d) {
  d.dir.MakeFile("Alpha.QZ00", "C:\\alpha");
  d.dir.MakeFolder("Sub.QZ01");
  d.dir.MakeFile("Sub.QZ01\\Inner.QZ00", "C:\\inner");
  d.dir.MakeFile("Beta.QZ02", "C:\\beta");
  WCHECK(d.tree.Refresh());
}

}  // namespace

WTEST(DragDrop, DropPositionFollowsThePointOverEachItem) {
  DropTree d;
  FillAlphaSubBeta(d);
  d.tree.SetDraggedItem(d.Find("Beta"));
  int h = d.ItemHeight("Sub");
  struct Case {
    const char* over;
    int dy;
    const char* target;  // null: no target
    int position;
  };
  // The cases run in order on one tree. "Into" comes twice, with a case without a target in
  // between, so the highlight must go away and also come back.
  const Case cases[] = {
      {"Sub", 1, "Sub", CDragTreeCtrl::kBefore},      // upper quarter of a submenu
      {"Sub", h / 2, "Sub", CDragTreeCtrl::kInto},    // its middle
      {"Sub", -1, "Sub", CDragTreeCtrl::kAfter},      // its lower quarter
      {"Alpha", 1, "Alpha", CDragTreeCtrl::kBefore},  // upper half of an ordinary item
      {"Alpha", -1, "Alpha", CDragTreeCtrl::kAfter},  // its lower half
      {"Beta", h / 2, nullptr, CDragTreeCtrl::kNoPosition},  // the dragged item itself
      {"Sub", h / 2, "Sub", CDragTreeCtrl::kInto},           // into again
  };
  for (const Case& c : cases) {
    d.tree.UpdateDropPosition(d.At(c.over, c.dy));
    // Over the dragged item itself the target item is still the one under the point; only
    // kNoPosition says that a drop there does nothing.
    HTREEITEM want = c.target ? d.Find(c.target) : d.Find("Beta");
    WCHECK(d.tree.dropTargetItem() == want);
    WCHECK_EQ(d.tree.dropPosition(), c.position);
    // Only "into" highlights the submenu.
    bool highlighted = TreeView_GetItemState(d.treeWnd, d.Find("Sub"), TVIS_DROPHILITED) != 0;
    WCHECK_EQ(highlighted, c.position == CDragTreeCtrl::kInto);
  }

  // Below every item: after the last top-level item, however deep the tree is drawn.
  TreeView_Expand(d.treeWnd, d.Find("Sub"), TVE_EXPAND);
  // Beta must no longer be the dragged item, or the last item would be refused as a target for
  // itself. The point lies 3 * h below Beta's top, two item heights under its bottom edge.
  d.tree.SetDraggedItem(d.Find("Alpha"));
  d.tree.UpdateDropPosition(d.At("Beta", 3 * h));
  WCHECK(d.tree.dropTargetItem() == d.Find("Beta"));
  WCHECK_EQ(d.tree.dropPosition(), CDragTreeCtrl::kAfter);
  d.tree.SetDraggedItem(nullptr);
}

// No dragged item is set here, as with a drop from outside. The point is one item height below the
// only item, which is both first and last of its level.
WTEST(DragDrop, BelowASingleTopLevelItemIsAfterIt) {
  DropTree d;
  d.dir.MakeFile("Only.QZ00", "C:\\only");
  WCHECK(d.tree.Refresh());
  d.tree.UpdateDropPosition(d.At("Only", 2 * d.ItemHeight("Only")));
  WCHECK(d.tree.dropTargetItem() == d.Find("Only"));
  WCHECK_EQ(d.tree.dropPosition(), CDragTreeCtrl::kAfter);
}

// The moves build on each other: each path and number below is the result of the step before it,
// so a step cannot be taken out or reordered alone.
WTEST(DragDrop, MovesInsideTheTree) {
  DropTree d;
  FillAlphaSubBeta(d);
  int h = d.ItemHeight("Sub");

  // Alpha after Beta: the level is renumbered on disk.
  d.tree.SetDraggedItem(d.Find("Alpha"));
  d.tree.UpdateDropPosition(d.At("Beta", -1));
  d.tree.HandleDrop({d.dir.Path("Alpha.QZ00")});
  WCHECK_STR(d.Dump().c_str(), "Sub/2[Inner/3] Beta/3 Alpha/3");
  // Taking Alpha out moves Sub from 01 to 00 and Beta from 02 to 01; Alpha then gets 02.
  WCHECK(wtest::Exists(d.dir.Path("Sub.QZ00")) && wtest::Exists(d.dir.Path("Beta.QZ01")) &&
         wtest::Exists(d.dir.Path("Alpha.QZ02")));

  // Beta into Sub: its file goes into the submenu's folder, after Inner.
  d.tree.SetDraggedItem(d.Find("Beta"));
  d.tree.UpdateDropPosition(d.At("Sub", h / 2));
  d.tree.HandleDrop({d.dir.Path("Beta.QZ01")});
  WCHECK_STR(d.Dump().c_str(), "Sub/2[Inner/3 Beta/3] Alpha/3");
  // The 01 now counts within Sub, where Inner holds 00. That it equals Beta's former number in the
  // top level is chance.
  WCHECK(wtest::Exists(d.dir.Path("Sub.QZ00\\Beta.QZ01")));

  // Alpha before Sub; a drop without a target changes nothing.
  d.tree.SetDraggedItem(d.Find("Alpha"));
  d.tree.UpdateDropPosition(d.At("Sub", 1));
  // The empty list still moves Alpha: inside the tree the dragged item decides what moves, not the
  // paths that come with the drop.
  d.tree.HandleDrop({});
  WCHECK_STR(d.Dump().c_str(), "Alpha/3 Sub/2[Inner/3 Beta/3]");
  d.tree.SetDraggedItem(d.Find("Alpha"));
  d.tree.UpdateDropPosition(d.At("Alpha", d.ItemHeight("Alpha") / 2));
  d.tree.HandleDrop({});
  WCHECK_STR(d.Dump().c_str(), "Alpha/3 Sub/2[Inner/3 Beta/3]");
  WCHECK(wtest::Exists(d.dir.Path("Alpha.QZ00")) && wtest::Exists(d.dir.Path("Sub.QZ01")));
  d.tree.SetDraggedItem(nullptr);
}

WTEST(DragDrop, FilesFoldersAndShortcutsFromOutside) {
  DropTree d;
  FillAlphaSubBeta(d);
  std::string a = d.outside.MakeFile("a.txt"), b = d.outside.MakeFile("b.doc"),
              c = d.outside.MakeFile("c");
  std::string folder = d.outside.MakeFolder("Projects.2024");
  std::string plainLink = d.outside.Path("Desk.lnk");
  // The description has no store mark, so this shortcut counts as an ordinary one: dropping it
  // makes a new link to its target and leaves the file where it is.
  trv::CreateShortcut(folder.c_str(), plainLink.c_str(), "a shortcut of the desktop");

  // Three files after Alpha, in the order dropped.
  d.tree.UpdateDropPosition(d.At("Alpha", -1));
  // With no dragged item set, the paths decide what is added. Links are made to the files, which
  // stay in place.
  d.tree.HandleDrop({a, b, c});
  WCHECK_STR(d.Dump().c_str(), "Alpha/3 a/1 b/1 c/1 Sub/2[Inner/3] Beta/3");
  WCHECK_STR(d.LinkTarget("b.lnk").c_str(), b.c_str());
  WCHECK(wtest::Exists(a) && wtest::Exists(b));
  // The last of the dropped items ends up selected.
  WCHECK_STR(d.Tree().Get(TreeView_GetSelection(d.treeWnd)).label.c_str(), "c");

  // A folder (its whole name) and a shortcut (its target) into the submenu, which opens.
  d.tree.UpdateDropPosition(d.At("Sub", d.ItemHeight("Sub") / 2));
  d.tree.HandleDrop({folder, plainLink});
  // ".2024" stays in the label because a folder's name has no extension to cut off. Both links
  // lead to a folder, hence kind 0 for each.
  WCHECK_STR(d.Dump(d.Find("Sub")).c_str(), "Inner/3 Projects.2024/0 Desk/0");
  // Sub was 01; the links a, b and c took places 1 to 3 before it, so its folder is now Sub.QZ04.
  // The links themselves have no number in their file names.
  WCHECK_STR(d.LinkTarget("Sub.QZ04\\Desk.lnk").c_str(), folder.c_str());
  WCHECK(wtest::Exists(plainLink));
  WCHECK(TreeView_GetItemState(d.treeWnd, d.Find("Sub"), TVIS_EXPANDED) & TVIS_EXPANDED);

  // A name that is taken gets a number; without a target the drop goes to the end.
  d.tree.OnDragLeft();
  d.tree.HandleDrop({a});
  WCHECK_STR(d.Dump().c_str(),
             "Alpha/3 a/1 b/1 c/1 Sub/2[Inner/3 Projects.2024/0 Desk/0] Beta/3 a 1/1");
  WCHECK(wtest::Exists(d.dir.Path("a 1.lnk")));
}

// Names in the user's language are linked under those names; a name the
// code page could not represent came through as '?' and is refused.
WTEST(DragDrop, NamesInTheCodePage) {
  DropTree d;
  std::string cafe = d.outside.MakeFolder("Caf\xE9");
  // A hex escape takes in all hex digits that follow it. These end properly because r is not one;
  // a letter from a to f after an escape would need the string split.
  std::string letter = d.outside.MakeFile("Brief f\xFCr S\xF8ren.txt");
  // No such file is made, nor could it be: Windows does not allow '?' in file names.
  std::string lost = d.outside.Path("??????");
  d.tree.HandleDrop({cafe, lost, letter});
  // The refused name stands between the two others, so this also shows that a refusal does not
  // stop the rest of the drop.
  WCHECK_STR(d.Dump().c_str(), "Caf\xE9/0 Brief f\xFCr S\xF8ren/1");
  WCHECK_STR(d.LinkTarget("Caf\xE9.lnk").c_str(), cafe.c_str());
  WCHECK_EQ(d.tree.refused.size(), 1u);
  if (!d.tree.refused.empty()) WCHECK_STR(d.tree.refused[0].c_str(), lost.c_str());
}

WTEST(DragDrop, FavouritesOfAnotherStoreMoveIn) {
  DropTree d;
  FillAlphaSubBeta(d);
  wtest::ScratchFolder other("drop-other-store");
  std::string note = other.MakeFile("Beta.QZ02", "C:\\other beta");
  std::string separator = other.MakeFile("---.QZ02", "---");
  std::string box = other.MakeFolder("Box.QZ05");
  other.MakeFile("Box.QZ05\\In box.QZ00", "C:\\in box");
  std::string docs = other.MakeFolder("docs");
  std::string marked = other.Path("Docs.lnk");
  trv::CreateShortcut(docs.c_str(), marked.c_str(), "ObranticVM 9");

  d.tree.UpdateDropPosition(d.At("Beta", -1));
  WCHECK_EQ(d.tree.HandleDrop({note, separator, box}), (DWORD)DROPEFFECT_MOVE);
  // A shortcut another store made is a shortcut from outside: copied, not moved.
  d.tree.UpdateDropPosition(d.At("Box", -1));
  WCHECK_EQ(d.tree.HandleDrop({marked}), (DWORD)DROPEFFECT_LINK);
  WCHECK_STR(d.Dump().c_str(),
             "Alpha/3 Sub/2[Inner/3] Beta/3 Beta 1/3 ---/4 Box/2[In box/3] Docs/0");
  // Moved, not copied; the taken name got a number; the contents came along.
  WCHECK(!wtest::Exists(note) && !wtest::Exists(separator) && !wtest::Exists(box));
  WCHECK(wtest::Exists(marked));
  WCHECK_STR(wtest::ReadWhole(d.dir.Path("Beta 1.QZ03")).c_str(), "C:\\other beta");
  WCHECK_STR(wtest::ReadWhole(d.dir.Path("Beta.QZ02")).c_str(), "C:\\beta");
  WCHECK(wtest::Exists(d.dir.Path("---.QZ04")));
  WCHECK_STR(wtest::ReadWhole(d.dir.Path("Box.QZ05\\In box.QZ00")).c_str(), "C:\\in box");
  WCHECK_STR(d.LinkTarget("Docs.lnk").c_str(), docs.c_str());
}

WTEST(DragDrop, EffectOfADragAndTheDroppedPaths) {
  DropTree d;
  FillAlphaSubBeta(d);
  CTreeDropTarget target(&d.tree);
  std::string plain = d.outside.MakeFile("plain.txt");
  std::string storeFile = d.outside.MakeFile("Fav.QZ05", "C:\\x");
  std::string lowerCase = d.outside.MakeFile("Fav.qz05", "C:\\x");
  std::string marked = d.outside.Path("Marked.lnk"), other = d.outside.Path("Other.lnk");
  trv::CreateShortcut(plain.c_str(), marked.c_str(), "ObranticVM 3");
  trv::CreateShortcut(plain.c_str(), other.c_str(), "mine");
  std::string storeFolder = d.outside.MakeFolder("Box.QZ06");
  // Only favourites of a store, every one of them, make a move.
  struct Case {
    std::vector<std::string> paths;
    DWORD effect;
  };
  const Case cases[] = {
      {{storeFile}, DROPEFFECT_MOVE},          {{storeFile, storeFolder}, DROPEFFECT_MOVE},
      {{storeFile, plain}, DROPEFFECT_LINK},   {{plain, storeFile}, DROPEFFECT_LINK},
      {{marked}, DROPEFFECT_LINK},             {{storeFile, marked}, DROPEFFECT_LINK},
      {{other, plain}, DROPEFFECT_LINK},       {{plain}, DROPEFFECT_LINK},
      {{lowerCase}, DROPEFFECT_LINK},
  };
  for (const Case& c : cases) {
    OneFormatData data(CF_HDROP, DropOf(c.paths));
    WCHECK_EQ(target.EffectFor(&data), c.effect);
  }
  // Shell items with a path are linked; an item dragged in the tree is moved.
  OneFormatData items((CLIPFORMAT)RegisterClipboardFormatA("Shell IDList Array"),
                      IdListArrayOf(d.outside.Root(), {"plain.txt", "Fav.QZ05"}));
  WCHECK_EQ(target.EffectFor(&items), (DWORD)DROPEFFECT_LINK);
  std::vector<std::string> paths = target.PathsOf(&items);
  WCHECK_EQ(paths.size(), (size_t)2);
  if (paths.size() == 2) WCHECK(lstrcmpiA(paths[1].c_str(), storeFile.c_str()) == 0);
  OneFormatData other_format(CF_TEXT, GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 8));
  WCHECK_EQ(target.EffectFor(&other_format), (DWORD)DROPEFFECT_NONE);
  WCHECK(target.PathsOf(&other_format).empty());
  d.tree.SetDraggedItem(d.Find("Alpha"));
  WCHECK_EQ(target.EffectFor(&other_format), (DWORD)DROPEFFECT_MOVE);
  d.tree.SetDraggedItem(nullptr);

  // At most 64 paths, the first ones.
  std::vector<std::string> many;
  for (int i = 0; i < 70; ++i) many.push_back("C:\\file" + std::to_string(i));
  OneFormatData drop(CF_HDROP, DropOf(many));
  paths = target.PathsOf(&drop);
  WCHECK_EQ(paths.size(), (size_t)CDragTreeCtrl::kMaxDroppedPaths);
  WCHECK_STR(paths.back().c_str(), "C:\\file63");
}

// Shortcuts other programs made, one marked by another store, one read-only:
// each comes in as a copy of its own file, every field kept, and marked with
// its number; the original stays as it was.
WTEST(DragDrop, AShortcutFromOutsideComesInWhole) {
  DropTree d;
  FillAlphaSubBeta(d);
  struct Case {
    const char* name;
    const char* description;
    bool readOnly;
    const char* inStore;
  };
  const Case cases[] = {
      {"Tool.lnk", "the user's own words", false, "Tool.lnk"},
      {"Marked.lnk", "ObranticVM 9", false, "Marked.lnk"},
      {"Locked.lnk", nullptr, true, "Locked.lnk"},
  };
  std::vector<std::string> dropped, fields, bytes;
  for (const Case& c : cases) {
    dropped.push_back(MakeUsersShortcut(d.outside, c.name, c.description));
    if (c.readOnly) SetFileAttributesA(dropped.back().c_str(), FILE_ATTRIBUTE_READONLY);
    fields.push_back(AllFields(dropped.back()));
    bytes.push_back(wtest::ReadWhole(dropped.back()));
  }
  d.tree.UpdateDropPosition(d.At("Alpha", -1));
  WCHECK_EQ(d.tree.HandleDrop(dropped), (DWORD)DROPEFFECT_LINK);
  WCHECK_STR(d.Dump().c_str(), "Alpha/3 Tool/1 Marked/1 Locked/1 Sub/2[Inner/3] Beta/3");
  for (size_t i = 0; i < dropped.size(); ++i) {
    std::string copy = d.dir.Path(cases[i].inStore);
    WCHECK_STR(AllFields(copy).c_str(), fields[i].c_str());
    WCHECK_STR(DescriptionOf(copy).c_str(), ("ObranticVM " + std::to_string(i + 1)).c_str());
    WCHECK(wtest::ReadWhole(dropped[i]) == bytes[i]);
  }
  // Nothing of the drop's own is left behind in the store.
  WCHECK(NextStartShows(d.dir.Root()) == d.Dump());
  WIN32_FIND_DATAA fd;
  HANDLE find = FindFirstFileA(d.dir.Path("~*").c_str(), &fd);
  WCHECK(find == INVALID_HANDLE_VALUE);
  if (find != INVALID_HANDLE_VALUE) FindClose(find);
  SetFileAttributesA(dropped.back().c_str(), FILE_ATTRIBUTE_NORMAL);
}

// A drop through the drop target, with a source that does what the shell's
// does on a move: it deletes what it offered. The user's files are only ever
// linked or copied, so a drop that holds any of them is never a move.
WTEST(DragDrop, OnlyADropOfFavouritesAloneIsAMove) {
  DropTree d;
  FillAlphaSubBeta(d);
  CTreeDropTarget target(&d.tree);
  wtest::ScratchFolder other("drop-other-store");
  std::string report = d.outside.MakeFile("report.doc", "the user's report");
  std::string link = MakeUsersShortcut(d.outside, "Tool.lnk", "mine");
  std::string linkBytes = wtest::ReadWhole(link);
  std::string note = other.Path("Note.QZ07"), box = other.Path("Box.QZ08");
  struct Case {
    const char* what;
    std::vector<std::string> paths;
    DWORD effect;
  };
  const Case cases[] = {
      {"a favourite and the user's file", {note, report}, DROPEFFECT_LINK},
      {"the user's file and a favourite", {report, note}, DROPEFFECT_LINK},
      {"a favourite and the user's shortcut", {note, link}, DROPEFFECT_LINK},
      {"the user's shortcut", {link}, DROPEFFECT_LINK},
      {"favourites alone", {note, box}, DROPEFFECT_MOVE},
  };
  for (const Case& c : cases) {
    std::printf("  %s\n", c.what);
    if (!wtest::Exists(note)) other.MakeFile("Note.QZ07", "C:\\note");
    if (!wtest::Exists(box)) other.MakeFolder("Box.QZ08");
    OneFormatData data(CF_HDROP, DropOf(c.paths));
    POINTL point = {0, 0};
    DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
    WCHECK(target.DragEnter(&data, MK_LBUTTON, point, &effect) == S_OK);
    WCHECK_EQ(effect, c.effect);
    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
    d.tree.OnDragLeft();  // no target: to the end of the top level
    WCHECK(target.Drop(&data, 0, point, &effect) == S_OK);
    WCHECK_EQ(effect, c.effect);
    if (effect & DROPEFFECT_MOVE)
      for (const std::string& p : c.paths) DeleteFileA(p.c_str());
    WCHECK_STR(wtest::ReadWhole(report).c_str(), "the user's report");
    WCHECK(wtest::ReadWhole(link) == linkBytes);
    // Favourites go only in a move, and then are in the store.
    bool moved = c.effect == DROPEFFECT_MOVE;
    WCHECK_EQ(wtest::Exists(note), !moved);
  }
  // The mixed drops copied the favourite, the last one moved it in.
  int notes = 0;
  for (HTREEITEM c = d.Tree().FirstChild(nullptr); c; c = d.Tree().Next(c))
    notes += d.Tree().Get(c).label.compare(0, 4, "Note") == 0;
  WCHECK_EQ(notes, 4);
  WCHECK(d.Find("Box") != nullptr);
}

// A drop of a shortcut, a file and a favourite of another store, stopped
// after each of its steps: the next start shows each dropped item either not
// at all or whole, and the user's files are as they were.
WTEST(DragDrop, ADropStoppedAfterAnyStepLosesAndDoublesNothing) {
  std::unique_ptr<DropTree> d;
  std::unique_ptr<wtest::ScratchFolder> other;
  std::string link, report, note, linkFields, linkBytes;
  const std::string before = "Alpha/3 Sub/2[Inner/3] Beta/3";
  const std::string states[] = {before, before + " Tool/1", before + " Tool/1 report/1",
                                before + " Tool/1 report/1 Note/3"};
  auto setup = [&] {
    d.reset();
    other.reset();
    d.reset(new DropTree);
    other.reset(new wtest::ScratchFolder("drop-other-store"));
    FillAlphaSubBeta(*d);
    link = MakeUsersShortcut(d->outside, "Tool.lnk", "mine");
    report = d->outside.MakeFile("report.doc", "the user's report");
    note = other->MakeFile("Note.QZ07", "C:\\note");
    linkFields = AllFields(link);
    linkBytes = wtest::ReadWhole(link);
  };
  auto operation = [&] {
    d->tree.OnDragLeft();
    d->tree.HandleDrop({link, report, note});
  };
  auto check = [&](const wtest::CutRun& run) {
    std::string shown = NextStartShows(d->dir.Root());
    int state = -1;
    for (int i = 0; i < 4; ++i)
      if (shown == states[i]) state = i;
    if (state < 0) std::printf("  the next start shows %s\n", shown.c_str());
    WCHECK(state >= 0);
    if (run.cutAfter == 0) WCHECK_EQ(state, 3);
    if (state >= 1) WCHECK_STR(AllFields(d->dir.Path("Tool.lnk")).c_str(), linkFields.c_str());
    if (state >= 2) {
      char target[MAX_PATH] = "";
      trv::ReadShortcut(nullptr, d->dir.Path("report.lnk").c_str(), nullptr, target, nullptr,
                        FALSE);
      WCHECK_STR(target, report.c_str());
    }
    WCHECK(wtest::ReadWhole(link) == linkBytes);
    WCHECK_STR(wtest::ReadWhole(report).c_str(), "the user's report");
    WCHECK_STR(wtest::ReadWhole(note).c_str(), "C:\\note");
  };
  WCHECK(wtest::CutAfterEveryStep(setup, operation, check) >= 6);
  d.reset();
  other.reset();
}

// Favourites of another store moved in, stopped after each move: each one is
// in exactly one of the two stores.
WTEST(DragDrop, AMoveStoppedAfterAnyStepKeepsEachFavouriteOnce) {
  std::unique_ptr<DropTree> d;
  std::unique_ptr<wtest::ScratchFolder> other;
  const std::string before = "Alpha/3 Sub/2[Inner/3] Beta/3";
  auto setup = [&] {
    d.reset();
    other.reset();
    d.reset(new DropTree);
    other.reset(new wtest::ScratchFolder("drop-other-store"));
    FillAlphaSubBeta(*d);
    other->MakeFile("Note.QZ07", "C:\\note");
    other->MakeFolder("Box.QZ08");
    other->MakeFile("Box.QZ08\\In box.QZ00", "C:\\in box");
  };
  auto operation = [&] {
    d->tree.OnDragLeft();
    d->tree.HandleDrop({other->Path("Note.QZ07"), other->Path("Box.QZ08")});
  };
  auto check = [&](const wtest::CutRun& run) {
    std::string shown = NextStartShows(d->dir.Root());
    std::string left = NextStartShows(other->Root());
    bool known = (shown == before && left == "Note/3 Box/2[In box/3]") ||
                 (shown == before + " Note/3" && left == "Box/2[In box/3]") ||
                 (shown == before + " Note/3 Box/2[In box/3]" && left.empty());
    if (!known) std::printf("  here %s, there %s\n", shown.c_str(), left.c_str());
    WCHECK(known);
    if (run.cutAfter == 0) WCHECK(left.empty());
  };
  WCHECK(wtest::CutAfterEveryStep(setup, operation, check) >= 2);
  d.reset();
  other.reset();
}

WTEST(DragDrop, TheDragPayloadIsTheItemsFile) {
  DropTree d;
  FillAlphaSubBeta(d);
  std::string path;
  d.tree.GetItemPath(d.Find("Sub"), &path);
  const char* names[] = {path.c_str()};
  IDataObject* data = CreateFileDropData(trv::MakeDropFiles(1, names));
  WCHECK(data != nullptr);
  FORMATETC format = {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM medium = {};
  WCHECK(data->GetData(&format, &medium) == S_OK);
  char got[MAX_PATH] = "";
  // The index 0xFFFFFFFF asks DragQueryFile for the number of files instead of a name.
  WCHECK_EQ(DragQueryFileA((HDROP)medium.hGlobal, 0xFFFFFFFF, nullptr, 0), 1u);
  DragQueryFileA((HDROP)medium.hGlobal, 0, got, MAX_PATH);
  WCHECK_STR(got, path.c_str());
  ReleaseStgMedium(&medium);
  FORMATETC text = {CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  WCHECK(data->QueryGetData(&text) != S_OK);
  IEnumFORMATETC* formats = nullptr;
  WCHECK(data->EnumFormatEtc(DATADIR_GET, &formats) == S_OK);
  // There is room for two formats and two are asked for, so a fetched count of 1 proves that
  // CF_HDROP is the only one listed.
  FORMATETC listed[2] = {};
  ULONG fetched = 0;
  formats->Next(2, listed, &fetched);
  WCHECK_EQ(fetched, 1u);
  WCHECK_EQ(listed[0].cfFormat, (CLIPFORMAT)CF_HDROP);
  formats->Release();
  // The count must reach 0 here, which shows that neither the enumerator nor the medium, both
  // released above, left a reference behind.
  WCHECK_EQ(data->Release(), 0u);
}

WTEST(DragDrop, AReloadWaitsForTheDragToEnd) {
  DropTree d;
  FillAlphaSubBeta(d);
  // Runs this thread's messages until done returns true or ms is over; with a null done it runs
  // the full time and returns false. The wait of 20 ms at most lets done be polled even when no
  // message arrives.
  auto pump = [](DWORD ms, const std::function<bool()>& done) {
    DWORD start = GetTickCount();
    while (GetTickCount() - start < ms) {
      MSG msg;
      while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
      if (done && done()) return true;
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    return false;
  };
  d.tree.OnDragEntered();
  d.dir.MakeFile("Late.QZ09", "C:\\late");
  pump(1500, nullptr);
  // The full wait gave the change time to be noticed, so a count of 0 means that the reload was
  // held back by the drag.
  WCHECK_EQ(d.tree.outsideReloads(), 0);
  WCHECK(d.Find("Late") == nullptr);
  d.tree.OnDragLeft();
  // No file changes after the drag ends, so this one reload must come from the change made during
  // it.
  WCHECK(pump(5000, [&] { return d.tree.outsideReloads() == 1; }));
  WCHECK(d.Find("Late") != nullptr);
}
