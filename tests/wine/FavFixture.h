// A favourites store on real files: a scratch folder as the root, a hidden
// tree-view control holding the hierarchy, COM for the shortcuts, and the
// store's user-facing reports counted instead of shown.
#pragma once
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Dialog.h"
#include "FavTree.h"
#include "FavoritesStore.h"
#include "LinkFiles.h"
#include "ScratchFolder.h"
#include "Shortcuts.h"

namespace wtest {

// Replaces the store's three overridable calls to its surroundings, so a test runs without a
// folder watcher or a question on screen and can check afterwards what was asked for.
class TestStore : public trv::FavoritesStore {
 public:
  int moveReports = 0;
  // Switching off and on are counted apart, so a test can compare the two.
  int watchOff = 0, watchOn = 0;
  // The labels the store asked to delete for good, and the answer it gets.
  std::vector<std::string> permanentQuestions;
  // Refuses until a test sets it, so no permanent deletion is agreed to by accident.
  bool agreeToPermanentDelete = false;

 protected:
  void EnableChangeWatch(bool on) override { ++(on ? watchOn : watchOff); }
  void ReportMoveFailed() override { ++moveReports; }
  bool ConfirmPermanentDelete(const std::string& label) override {
    // The label is recorded before the answer is given, so refused deletions are listed too.
    permanentQuestions.push_back(label);
    return agreeToPermanentDelete;
  }
};

inline void IgnoreShortcutMessage(HWND, const char*) {}

// Members are destroyed in reverse order after the destructor's body: the store goes first, when
// its window is already gone, and the two folders follow. Keep the store declared last.
struct FavFixture {
  ScratchFolder dir;
  ScratchFolder targets{"fav-targets"};  // what favourites point to, outside the store
  HWND parent = nullptr;
  HWND treeWnd = nullptr;
  TestStore store;

  // The root in a fresh folder under `base` (the temp folder when empty).
  explicit FavFixture(const std::string& base = "") : dir("fav-root", base) {
    // Shared by all fixtures in the process: the control classes and the resource module are set
    // up by the first one and stay in place for the rest.
    static bool once = false;
    if (!once) {
      once = true;
      INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_TREEVIEW_CLASSES};
      InitCommonControlsEx(&icc);
      framework::SetResourceModule(LoadLibraryA("C:\\Trevalis\\TrvRes.dll"));
    }
    // Done for each fixture, unlike the block above, because the destructor calls CoUninitialize
    // each time and the two must balance.
    CoInitialize(nullptr);
    trv::SetShortcutMessageFn(IgnoreShortcutMessage);
    parent = CreateWindowExA(0, "STATIC", "fav", WS_POPUP, 0, 0, 300, 300, nullptr, nullptr,
                             nullptr, nullptr);
    // The tree-view class exists only after InitCommonControlsEx. Neither window has WS_VISIBLE,
    // so nothing appears on screen.
    treeWnd = CreateWindowExA(0, WC_TREEVIEWA, "", WS_CHILD | TVS_EDITLABELS | TVS_HASBUTTONS,
                              0, 0, 300, 300, parent, nullptr, nullptr, nullptr);
    store.Attach(treeWnd);
    store.SetRoot(dir.Root());
  }
  ~FavFixture() {
    // Destroying the parent destroys the tree control with it, so treeWnd needs no call of its
    // own.
    DestroyWindow(parent);
    trv::SetShortcutMessageFn(nullptr);
    CoUninitialize();
  }

  trv::FavTree Tree() const { return trv::FavTree(treeWnd); }
  std::string Path(const std::string& rel) const { return dir.Path(rel); }
  std::string MakeFolder(const std::string& rel) const { return dir.MakeFolder(rel); }
  std::string MakeFile(const std::string& rel, const std::string& content = "x") const {
    return dir.MakeFile(rel, content);
  }
  std::string Link(const std::string& rel, const std::string& target, const char* description) {
    std::string p = Path(rel);
    trv::CreateShortcut(target.c_str(), p.c_str(), description);
    return p;
  }
  bool Has(const std::string& rel) const { return Exists(Path(rel)); }
  // Targets lie outside the root, so they never show up in Names().
  std::string TargetFolder(const std::string& name) const { return targets.MakeFolder(name); }
  std::string TargetFile(const std::string& name) const { return targets.MakeFile(name); }

  // The names in a folder of the store, sorted.
  std::string Names(const std::string& rel = "") const {
    std::vector<std::string> names;
    WIN32_FIND_DATAA fd;
    // For "Sub" the pattern is root\Sub\*, for an empty name root\*. A folder that cannot be
    // listed gives the same empty string as an empty folder.
    HANDLE h = FindFirstFileA((dir.Root() + (rel.empty() ? "" : "\\" + rel) + "\\*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
      do {
        std::string n = fd.cFileName;
        if (n != "." && n != "..") names.push_back(n);
      } while (FindNextFileA(h, &fd));
      FindClose(h);
    }
    // The order in which files are found depends on the file system. Sorting is by character code,
    // so capitals come before small letters.
    std::sort(names.begin(), names.end());
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : "|") + n;
    return out;
  }

  // The hierarchy as "label/kind#number" in display order, submenus in
  // brackets; items of equal number sorted by label (their order is open).
  // Display order must have ascending numbers, else "UNSORTED" shows.
  std::string Dump(HTREEITEM parent = nullptr) const {
    trv::FavTree t = Tree();
    std::vector<std::pair<trv::FavItem, std::string>> level;
    for (HTREEITEM c = t.FirstChild(parent); c; c = t.Next(c)) {
      trv::FavItem item = t.Get(c);
      // A submenu "Sub" of kind 1 and number 2 that holds "In" of kind 0 and number 0 reads
      // "Sub/1#2[In/0#0]". Without children there are no brackets.
      std::string text = item.label + "/" + std::to_string(item.kind) + "#" +
                         std::to_string(item.number);
      if (t.HasChildren(c)) text += "[" + Dump(c) + "]";
      level.push_back({item, text});
    }
    // Must run before the sort below, which would hide a wrong order. Equal numbers pass: 1, 2, 2
    // is ascending, while 1, 3, 2 is not.
    bool ascending = std::is_sorted(level.begin(), level.end(), [](auto& a, auto& b) {
      return a.first.number < b.first.number;
    });
    std::stable_sort(level.begin(), level.end(), [](auto& a, auto& b) {
      return a.first.number != b.first.number ? a.first.number < b.first.number
                                              : a.first.label < b.first.label;
    });
    // Each level is judged by itself, so a disordered submenu has its mark inside its own
    // brackets.
    std::string out = ascending ? "" : "UNSORTED ";
    for (size_t i = 0; i < level.size(); ++i) out += (i ? " " : "") + level[i].second;
    return out;
  }

  // Searches depth first and returns the first match. An item inside an earlier submenu is
  // therefore found before one of the same label further down this level, so give `parent` or use
  // distinct labels.
  HTREEITEM Find(const std::string& label, HTREEITEM parent = nullptr) const {
    trv::FavTree t = Tree();
    for (HTREEITEM c = t.FirstChild(parent); c; c = t.Next(c)) {
      if (t.Get(c).label == label) return c;
      if (HTREEITEM inner = Find(label, c)) return inner;
    }
    return nullptr;
  }

  std::string Description(const std::string& rel) const {
    // Both buffers start as empty strings, so one that is not filled in reads as empty text.
    char target[MAX_PATH] = "", description[MAX_PATH] = "";
    trv::ReadShortcut(nullptr, Path(rel).c_str(), nullptr, target, description, FALSE);
    return description;
  }
  std::string RichLink(const std::string& rel, const std::string& target,
                       const std::string& arguments, const std::string& workingDir,
                       const std::string& icon, const char* description) {
    return MakeRichLink(Path(rel), target, arguments, workingDir, icon, description);
  }
  std::string Details(const std::string& rel) const { return LinkDetails(Path(rel)); }
  std::string LinkTarget(const std::string& rel) const {
    char target[MAX_PATH] = "";
    trv::ReadShortcut(nullptr, Path(rel).c_str(), nullptr, target, nullptr, FALSE);
    return target;
  }
};

}  // namespace wtest
