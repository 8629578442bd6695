// The favourites store stopped after every single step of its multi-step
// changes: the next start (a fresh reload, with its recovery) shows the
// favourites as they were before the change or as they are after it, with
// no favourite, shortcut field or file lost or doubled.
#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "CrashCut.h"
#include "FavFixture.h"
#include "FavNames.h"
#include "wtest.h"

using wtest::CutRun;
using wtest::FavFixture;
using wtest::ReadWhole;

namespace {

const char kFolderTarget[] = "C:\\windows";
const char kOtherFolder[] = "C:\\windows\\system32";

// The names in a folder of the store that are no favourite's (what an
// operation left behind), in brackets for sub-folders.
std::string Leftovers(const FavFixture& f, const std::string& rel = "") {
  std::vector<std::string> names;
  WIN32_FIND_DATAA fd;
  std::string folder = f.dir.Root() + (rel.empty() ? "" : "\\" + rel);
  HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &fd);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      std::string n = fd.cFileName;
      if (n == "." || n == "..") continue;
      if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        std::string inner = Leftovers(f, rel.empty() ? n : rel + "\\" + n);
        if (!inner.empty()) names.push_back(n + "[" + inner + "]");
      } else if (!trv::ParseNumberedName(n, nullptr, nullptr) &&
                 !trv::ParseShortcutName(n, nullptr)) {
        names.push_back(n);
      }
    } while (FindNextFileA(h, &fd));
    FindClose(h);
  }
  std::sort(names.begin(), names.end());
  std::string out;
  for (const std::string& n : names) out += n + " ";
  return out;
}

// What the user sees of a level, in display order: each item's label, kind
// and what it holds (a text's target, every field of a shortcut but its
// number), submenus in brackets. Numbers are left out, but two items that
// share one leave their order open: "TIE".
std::string Items(FavFixture& f, HTREEITEM parent = nullptr) {
  trv::FavTree t = f.Tree();
  std::string out;
  int last = -1;
  for (HTREEITEM c = t.FirstChild(parent); c; c = t.Next(c)) {
    trv::FavItem item = t.Get(c);
    if (item.number == last) out += "TIE ";
    last = item.number;
    std::string path;
    f.store.GetItemPath(c, &path);
    out += item.label + "/" + std::to_string(item.kind);
    if (trv::IsShortcutKind(item.kind))
      out += "{" + wtest::LinkDetails(path) + "}";
    else if (item.kind == trv::FAV_TEXT)
      out += "=" + ReadWhole(path);
    if (item.kind == trv::FAV_SUBMENU) out += "[" + Items(f, c) + "]";
    out += " ";
  }
  return out;
}

// What the next start shows: the tree made afresh from the disk, after the
// recovery that a reload does.
std::string Restarted(FavFixture& f) {
  TreeView_DeleteAllItems(f.treeWnd);
  WCHECK(f.store.Refresh());
  return Items(f) + "|| " + Leftovers(f);
}

// Runs `operation` on the store that `make` lays out, cut after each of
// its steps; each cut must restart as before or as after.
void CheckEveryCut(const std::function<void(FavFixture&)>& make,
                   const std::function<void(FavFixture&)>& operation) {
  std::unique_ptr<FavFixture> f;
  std::string before, after;
  wtest::CutAfterEveryStep(
      [&] {
        f.reset();
        f.reset(new FavFixture);
        make(*f);
        before = Restarted(*f);
      },
      [&] { operation(*f); },
      [&](const CutRun& run) {
        std::string state = Restarted(*f);
        if (run.cutAfter == 0) {
          after = state;
          WCHECK(after != before);
          std::printf("  before: %s\n  after:  %s\n", before.c_str(), after.c_str());
          return;
        }
        if (state != before && state != after) std::printf("  got:    %s\n", state.c_str());
        WCHECK(state == before || state == after);
      });
}

HTREEITEM Nth(FavFixture& f, int n, HTREEITEM parent = nullptr) {
  trv::FavTree t = f.Tree();
  HTREEITEM c = t.FirstChild(parent);
  while (c && n-- > 0) c = t.Next(c);
  return c;
}

void MakeLevel(FavFixture& f) {
  f.MakeFile("A.QZ00", "C:\\a");
  f.MakeFile("Same.QZ01", "C:\\first");
  f.MakeFile("Same.QZ02", "C:\\second");
  f.RichLink("Rich.lnk", kFolderTarget, "-v --x", "C:\\", "C:\\windows\\notepad.exe",
             "ObranticVM 3");
  f.MakeFolder("Sub.QZ04");
  f.MakeFile("Sub.QZ04\\In.QZ00", "C:\\in");
  f.MakeFile("Sub.QZ04\\Next.QZ01", "C:\\next");
}

}  // namespace

// A level in a new order: numbered entries trade numbers (two of one name
// among them, which needs a free number on the way) and shortcuts are marked.
WTEST(FavCrash, Renumber) {
  CheckEveryCut(MakeLevel, [](FavFixture& f) {
    WCHECK(f.store.MoveItem(nullptr, Nth(f, 4), TVI_FIRST) != nullptr);     // Sub first
    WCHECK(f.store.MoveItem(nullptr, Nth(f, 3), Nth(f, 0)) != nullptr);     // the second Same next
    WCHECK(f.store.Renumber(nullptr));
  });
}

WTEST(FavCrash, EditWithRenameKeepsTheShortcut) {
  CheckEveryCut(MakeLevel, [](FavFixture& f) {
    WCHECK(f.store.EditItem(f.Find("Rich"), "Richer", kOtherFolder));
  });
}

WTEST(FavCrash, EditOfATextWithRename) {
  CheckEveryCut(MakeLevel, [](FavFixture& f) {
    WCHECK(f.store.EditItem(f.Find("A"), "B", "C:\\b"));
  });
}

WTEST(FavCrash, EditOfAShortcutToATextFavourite) {
  CheckEveryCut(MakeLevel, [](FavFixture& f) {
    WCHECK(f.store.EditItem(f.Find("Rich"), "Rich", "C:\\no such folder\\x"));
  });
}

WTEST(FavCrash, MoveIntoASubmenuAndRenumber) {
  CheckEveryCut(MakeLevel, [](FavFixture& f) {
    HTREEITEM moved = f.store.MoveItem(f.Find("Sub"), f.Find("A"), TVI_LAST);
    WCHECK(moved != nullptr);
    WCHECK(f.store.Renumber(f.Find("Sub")));
    WCHECK(f.store.Renumber(nullptr));
  });
  // First in a level numbered from 0: the level makes room first.
  CheckEveryCut(MakeLevel, [](FavFixture& f) {
    WCHECK(f.store.MoveItem(f.Find("Sub"), f.Find("Same"), TVI_FIRST) != nullptr);
    WCHECK(f.store.Renumber(f.Find("Sub")));
  });
  // A shortcut keeps its name, and takes its number in the renumber.
  CheckEveryCut(MakeLevel, [](FavFixture& f) {
    WCHECK(f.store.MoveItem(f.Find("Sub"), f.Find("Rich"), TVI_LAST) != nullptr);
    WCHECK(f.store.Renumber(f.Find("Sub")));
  });
}

WTEST(FavCrash, CreateAndDelete) {
  CheckEveryCut(MakeLevel, [](FavFixture& f) {
    WCHECK(f.store.CreateFavorite("New", kOtherFolder, Nth(f, 0)) != nullptr);
  });
  CheckEveryCut(MakeLevel, [](FavFixture& f) {
    WCHECK(f.store.CreateFavorite("Typed", "C:\\typed", Nth(f, 1)) != nullptr);
  });
  CheckEveryCut(MakeLevel, [](FavFixture& f) { WCHECK(f.store.CreateSubmenu(Nth(f, 2))); });
  CheckEveryCut(MakeLevel, [](FavFixture& f) { WCHECK(f.store.DeleteItem(f.Find("Sub"))); });
}
