// The favourites store on real files in a scratch folder, its hierarchy in a
// hidden tree-view control.
#include <windows.h>

#include <string>

#include "FavFixture.h"
#include "FavNames.h"
#include "RecycleBin.h"
#include "wtest.h"

using trv::FavItem;
using trv::StoreError;
using wtest::FavFixture;
using wtest::InRecycleBin;
using wtest::ReadWhole;

WTEST(FavStore, ItemPaths) {
  FavFixture f;
  trv::FavTree t = f.Tree();
  HTREEITEM work = t.Insert(nullptr, TVI_LAST, FavItem{"Work", trv::FAV_SUBMENU, 1});
  HTREEITEM projects = t.Insert(work, TVI_LAST, FavItem{"Projects: 2007", trv::FAV_TEXT, 3});
  HTREEITEM link = t.Insert(work, TVI_LAST, FavItem{"a/b", trv::FAV_FOLDER, 9});
  std::string root = f.dir.Root() + "\\";
  std::string path, folder;

  WCHECK(f.store.GetItemPath(projects, &path, &folder));
  WCHECK_STR(path.c_str(), (root + "Work.QZ01\\Projects%3A 2007.QZ03").c_str());
  WCHECK_STR(folder.c_str(), (root + "Work.QZ01\\").c_str());
  WCHECK(f.store.GetItemPath(link, &path));
  WCHECK_STR(path.c_str(), (root + "Work.QZ01\\a%2Fb.lnk").c_str());
  WCHECK(f.store.GetItemPath(work, &path, &folder));
  WCHECK_STR(path.c_str(), (root + "Work.QZ01").c_str());
  WCHECK_STR(folder.c_str(), root.c_str());
  for (HTREEITEM r : {HTREEITEM(nullptr), TVI_ROOT, TVI_FIRST, TVI_LAST}) {
    WCHECK(f.store.GetItemPath(r, &path, &folder));
    WCHECK_STR(path.c_str(), root.c_str());
    WCHECK_STR(folder.c_str(), root.c_str());
  }
  HTREEITEM deep = t.Insert(work, TVI_LAST, FavItem{std::string(260, 'x'), trv::FAV_TEXT, 0});
  WCHECK(!f.store.GetItemPath(deep, &path));
}

WTEST(FavStore, RefreshLoadsAStoreMadeByHand) {
  FavFixture f;
  std::string docs = f.TargetFolder("docs");
  std::string note = f.TargetFile("note.txt");
  f.Link("Docs.lnk", docs, "ObranticVM 2");
  f.Link("Note.lnk", note, "ObranticVM 0");
  f.Link("Foreign.lnk", note, "Shortcut to a note");  // no marker: number 0
  f.MakeFile("a%3Ab.QZ01", "C:\\ab\\");
  f.MakeFile("---.QZ03", "---");
  f.MakeFolder("Work.QZ04");
  f.MakeFile("Work.QZ04\\Inner.QZ00", "D:\\in");
  f.MakeFolder("Music");
  f.MakeFolder("Pics");
  f.MakeFolder("Pics.old");
  f.MakeFolder("Odd.QZzz");  // shaped like a number: left alone, not shown
  for (const char* junk : {"x.QZ1", "x.QZzz", "x.qz05", "y.QZ"}) f.MakeFile(junk);
  f.MakeFile("settings.cfg", "[Settings]");
  f.MakeFile("broken.lnk", "not a shortcut");  // shown, so that it can be deleted

  WCHECK(f.store.Refresh());
  WCHECK_STR(f.Dump().c_str(),
             "Foreign/1#0 Note/1#0 broken/1#0 a:b/3#1 Docs/0#2 ---/4#3 Work/2#4[Inner/3#0] "
             "Music/2#255 Pics/2#255 Pics 1/2#255");
  WCHECK_STR(f.Names().c_str(),
             "---.QZ03|Docs.lnk|Foreign.lnk|Music.QZff|Note.lnk|Odd.QZzz|Pics 1.QZff|Pics.QZff|"
             "Work.QZ04|a%3Ab.QZ01|broken.lnk|settings.cfg");
  WCHECK_EQ(f.store.watchOff, 1);
  WCHECK_EQ(f.store.watchOn, 1);

  // A second pass changes nothing, and the first-refresh hook stays at one.
  WCHECK(f.store.Refresh());
  WCHECK_STR(f.Dump().c_str(),
             "Foreign/1#0 Note/1#0 broken/1#0 a:b/3#1 Docs/0#2 ---/4#3 Work/2#4[Inner/3#0] "
             "Music/2#255 Pics/2#255 Pics 1/2#255");
}

WTEST(FavStore, HandMadeNamesTakeTheEncodedForm) {
  FavFixture f;
  f.MakeFolder("50%off");
  f.MakeFile("Sale 5%.QZ06", "C:\\sale");
  f.Link("Half%.lnk", f.targets.Root(), "ObranticVM 1");
  WCHECK(f.store.Refresh());
  WCHECK_STR(f.Dump().c_str(), "Half%/0#1 Sale 5%/3#6 50%off/2#255");
  WCHECK_STR(f.Names().c_str(), "50%25off.QZff|Half%25.lnk|Sale 5%25.QZ06");
  // so that the operations find them
  WCHECK(f.store.RenameItem(f.Find("50%off"), "60%off"));
  WCHECK(f.store.DeleteItem(f.Find("Sale 5%")));
  WCHECK(f.store.DeleteItem(f.Find("Half%")));
  WCHECK_STR(f.Names().c_str(), "60%25off.QZff");
}

WTEST(FavStore, RefreshFollowsChangesOnDisk) {
  FavFixture f;
  f.MakeFile("A.QZ00", "a");
  f.MakeFile("B.QZ01", "b");
  f.MakeFolder("S.QZ02");
  f.MakeFile("S.QZ02\\In.QZ00", "in");
  WCHECK(f.store.Refresh());
  WCHECK_STR(f.Dump().c_str(), "A/3#0 B/3#1 S/2#2[In/3#0]");

  DeleteFileA(f.Path("A.QZ00").c_str());
  MoveFileA(f.Path("B.QZ01").c_str(), f.Path("B.QZ05").c_str());
  DeleteFileA(f.Path("S.QZ02\\In.QZ00").c_str());
  f.MakeFile("S.QZ02\\New.QZ03", "new");
  f.MakeFolder("S.QZ02\\Deeper");
  WCHECK(f.store.Refresh());
  WCHECK_STR(f.Dump().c_str(), "S/2#2[New/3#3 Deeper/2#255] B/3#5");
  WCHECK(f.Has("S.QZ02\\Deeper.QZff"));
}

WTEST(FavStore, RefreshLinkModes) {
  struct Case {
    int mode;
    const char* dump;
    const char* names;
  } cases[] = {
      {0, "Live/1#1 Old/1#4", "Live.lnk|Old.lnk"},
      {1, "Live/1#1 Old/1#4", "Live.lnk|Old.lnk"},
      {2, "Live/1#1 Old/3#4", "Live.lnk|Old.QZ04"},
      {3, "Live/1#1", "Live.lnk"},
  };
  for (const Case& c : cases) {
    FavFixture f;
    std::string live = f.TargetFile("live.txt");
    std::string dead = f.TargetFile("dead.txt");
    f.Link("Live.lnk", live, "ObranticVM 1");
    f.Link("Old.lnk", dead, "ObranticVM 4");
    WCHECK(f.store.Refresh());  // loaded while the target still exists
    DeleteFileA(dead.c_str());
    WCHECK(f.store.Refresh(nullptr, nullptr, c.mode));
    WCHECK_STR(f.Dump().c_str(), c.dump);
    WCHECK_STR(f.Names().c_str(), c.names);
    if (c.mode == 2) WCHECK_STR(wtest::ReadWhole(f.Path("Old.QZ04")).c_str(), dead.c_str());
  }
}

// "Update links" takes a shortcut for dead only when its target's drive
// answers and the target is not there: a shortcut to a drive that is out
// now (a memory stick, a network drive) stays as it is. What goes, goes to
// the Recycle Bin.
WTEST(FavStore, DeadLinksAreThoseWhoseDriveAnswers) {
  char away[] = "Q:\\Photos";
  for (char c = 'Q'; c <= 'Y'; ++c) {
    away[0] = c;
    if (GetDriveTypeA((std::string(1, c) + ":\\").c_str()) == DRIVE_NO_ROOT_DIR) break;
  }
  for (int mode : {2, 3}) {
    FavFixture f;
    std::string dead = f.TargetFolder("dead");
    std::string deadLink = "Dead" + std::to_string(mode) + ".lnk";
    f.Link(deadLink, dead, "ObranticVM 1");
    f.Link("Away.lnk", away, "ObranticVM 2");
    WCHECK_STR(f.LinkTarget("Away.lnk").c_str(), away);
    WCHECK(f.store.Refresh());
    WCHECK(RemoveDirectoryA(dead.c_str()));

    WCHECK(f.store.Refresh(nullptr, nullptr, mode));
    WCHECK_STR(f.LinkTarget("Away.lnk").c_str(), away);
    WCHECK(!f.Has(deadLink));
    WCHECK(InRecycleBin(deadLink));
    WCHECK_STR(f.Dump().c_str(), mode == 2 ? ("Dead" + std::to_string(mode) + "/3#1 Away/1#2").c_str()
                                           : "Away/1#2");
  }
}

// A shortcut that cannot be read (no shortcut at all, or held open by
// another program) is shown, greyed, so that the user sees it and can
// delete it; once it can be read again it is shown as it is.
WTEST(FavStore, UnreadableShortcutsAreShown) {
  FavFixture f;
  std::string docs = f.TargetFolder("docs");
  f.Link("Docs.lnk", docs, "ObranticVM 1");
  f.MakeFile("Broken.lnk", "not a shortcut");
  std::string locked = f.Link("Locked.lnk", docs, "ObranticVM 2");
  HANDLE held = CreateFileA(locked.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  WCHECK(held != INVALID_HANDLE_VALUE);
  WCHECK(f.store.Refresh(nullptr, nullptr, 1));
  WCHECK_STR(f.Dump().c_str(), "Broken/1#0 Locked/1#0 Docs/0#1");
  WCHECK(f.Tree().IsGreyed(f.Find("Locked")) && f.Tree().IsGreyed(f.Find("Broken")));
  WCHECK(!f.Tree().IsGreyed(f.Find("Docs")));
  // "Update links" leaves them alone too.
  WCHECK(f.store.Refresh(nullptr, nullptr, 3));
  WCHECK(f.Has("Broken.lnk") && f.Has("Locked.lnk"));
  CloseHandle(held);

  WCHECK(f.store.Refresh());
  WCHECK_STR(f.Dump().c_str(), "Broken/1#0 Docs/0#1 Locked/0#2");
  WCHECK(!f.Tree().IsGreyed(f.Find("Locked")));
  WCHECK(f.store.DeleteItem(f.Find("Broken")));
  WCHECK(!f.Has("Broken.lnk"));
}

// An edit never deletes what another edit left, and a reload puts back the
// old file of an edit that was cut short between its steps.
WTEST(FavStore, EditsKeepAndRecoverWhatAnotherEditLeft) {
  FavFixture f;
  f.MakeFile("Typed.QZ00", "C:\\old");
  f.MakeFile("~trvedit.old", "kept by another program");
  f.MakeFile("~trvedit.new", "kept too");
  WCHECK(f.store.Refresh());
  WCHECK(f.store.EditItem(f.Find("Typed"), "Typed", "C:\\new"));
  WCHECK_STR(ReadWhole(f.Path("Typed.QZ00")).c_str(), "C:\\new");
  WCHECK_STR(ReadWhole(f.Path("~trvedit.old")).c_str(), "kept by another program");
  WCHECK_STR(ReadWhole(f.Path("~trvedit.new")).c_str(), "kept too");
  WCHECK_STR(f.Names().c_str(), "Typed.QZ00|~trvedit.new|~trvedit.old");

  // Cut short after the old file went aside: the new one is not in place yet.
  WCHECK(MoveFileA(f.Path("Typed.QZ00").c_str(), f.Path("Typed.QZ00.~trvedit-0000abcd").c_str()));
  f.MakeFile("~trvedit-0000abcd.new", "C:\\newer");
  WCHECK(f.store.Refresh());
  WCHECK_STR(f.Dump().c_str(), "Typed/3#0");
  WCHECK_STR(ReadWhole(f.Path("Typed.QZ00")).c_str(), "C:\\new");
  WCHECK(InRecycleBin("~trvedit-0000abcd.new"));
  // Cut short after the new one was in place: the old one is left over.
  f.MakeFile("Typed.QZ00.~trvedit-00001234", "C:\\older");
  WCHECK(f.store.Refresh());
  WCHECK_STR(ReadWhole(f.Path("Typed.QZ00")).c_str(), "C:\\new");
  WCHECK(InRecycleBin("Typed.QZ00.~trvedit-00001234"));
  WCHECK_STR(f.Names().c_str(), "Typed.QZ00|~trvedit.new|~trvedit.old");

  // A step that fails puts everything back.
  f.MakeFolder("Clash.QZ00");
  WCHECK(!f.store.EditItem(f.Find("Typed"), "Clash", "C:\\x"));
  WCHECK(f.store.lastError() == StoreError::kFileOperation);
  WCHECK_STR(ReadWhole(f.Path("Typed.QZ00")).c_str(), "C:\\new");
  WCHECK_STR(f.Names().c_str(), "Clash.QZ00|Typed.QZ00|~trvedit.new|~trvedit.old");
  WCHECK_STR(f.Tree().Get(f.Find("Typed")).label.c_str(), "Typed");
}

// Confirming an edit unchanged changes nothing; a new name only renames; a
// new target keeps what else the shortcut holds.
WTEST(FavStore, AnEditChangesOnlyWhatChanged) {
  FavFixture f;
  std::string docs = f.TargetFolder("docs");
  std::string other = f.TargetFolder("other");
  std::string longText = "\"C:\\Program Files\\Tool\\tool.exe\" " + std::string(237, 'p');
  WCHECK_EQ(longText.size(), size_t(270));
  f.MakeFile("Long.QZ00", longText);
  f.RichLink("Rich.lnk", docs, "-v --x", f.targets.Root(), "C:\\windows\\notepad.exe",
             "ObranticVM 1");
  WCHECK(f.store.Refresh());
  std::string richBytes = ReadWhole(f.Path("Rich.lnk"));
  std::string rich = f.Details("Rich.lnk");
  WCHECK_STR(rich.c_str(),
             (docs + "|-v --x|" + f.targets.Root() + "|C:\\windows\\notepad.exe,2").c_str());

  std::string target;
  WCHECK(f.store.ReadTarget(f.Find("Long"), &target));
  WCHECK_STR(target.c_str(), longText.c_str());
  WCHECK(f.store.EditItem(f.Find("Long"), "Long", longText));
  WCHECK(f.store.EditItem(f.Find("Rich"), "Rich", docs));
  WCHECK_STR(ReadWhole(f.Path("Long.QZ00")).c_str(), longText.c_str());
  WCHECK(ReadWhole(f.Path("Rich.lnk")) == richBytes);

  WCHECK(f.store.EditItem(f.Find("Rich"), "Richer", docs));
  WCHECK(ReadWhole(f.Path("Richer.lnk")) == richBytes);
  WCHECK(f.store.EditItem(f.Find("Richer"), "Richer", other));
  WCHECK_STR(f.Details("Richer.lnk").c_str(),
             (other + "|-v --x|" + f.targets.Root() + "|C:\\windows\\notepad.exe,2").c_str());
  WCHECK(f.store.EditItem(f.Find("Long"), "Long", longText + "q"));  // up to 279 characters
  WCHECK_STR(ReadWhole(f.Path("Long.QZ00")).c_str(), (longText + "q").c_str());
  WCHECK(!f.store.EditItem(f.Find("Long"), "Long", std::string(280, 'q')));
  WCHECK_STR(f.Dump().c_str(), "Long/3#0 Richer/0#1");
}

namespace {

// A folder whose path passes what the ANSI calls can create (248 characters).
bool MakeLongFolder(const std::string& path) {
  WCHAR wide[400];
  MultiByteToWideChar(CP_ACP, 0, ("\\\\?\\" + path).c_str(), -1, wide, 400);
  return CreateDirectoryW(wide, nullptr) != 0;
}

}  // namespace

WTEST(FavStore, RefreshStopsAtLimits) {
  FavFixture f;
  // A folder whose numbered name would pass 259 characters stays as it is.
  size_t room = trv::kMaxPathChars - f.dir.Root().size() - 1;
  std::string longName(room - 2, 'n');
  WCHECK(MakeLongFolder(f.Path(longName)));
  f.MakeFile("A.QZ00", "a");
  WCHECK(!f.store.Refresh());
  WCHECK(f.store.lastError() == StoreError::kPathTooLong);
  WCHECK(f.Has(longName));
  WCHECK_STR(f.Dump().c_str(), "A/3#0");
  WCHECK(RemoveDirectoryA(f.Path(longName).c_str()));

  // Every ".QZff" name taken: the renaming stops, the folder stays unshown.
  for (int i = 0; i < trv::kFolderRenameAttempts; ++i)
    f.MakeFolder(trv::NumberedFolderName("Music", i));
  f.MakeFolder("Music");
  WCHECK(!f.store.Refresh());
  WCHECK(f.Has("Music"));
  WCHECK_EQ(f.Tree().Children(nullptr).size(), size_t(1 + trv::kFolderRenameAttempts));

  // 257 items in the level: no renumbering, no new items; the disk stays.
  std::string before = f.Names();
  WCHECK(!f.store.Renumber(nullptr));
  WCHECK(f.store.lastError() == StoreError::kLevelFull);
  WCHECK(f.store.CreateSeparator(nullptr) == nullptr);
  WCHECK(f.store.lastError() == StoreError::kLevelFull);
  WCHECK(f.store.CreateFavorite("X", "C:\\nowhere", nullptr) == nullptr);
  WCHECK_STR(f.Names().c_str(), before.c_str());
}

WTEST(FavStore, RenumberOnDiskAndInMemory) {
  FavFixture f;
  std::string target = f.TargetFile("t.txt");
  f.MakeFile("A.QZ03", "a");
  f.MakeFile("---.QZ05", "---");
  f.MakeFile("---.QZ07", "---");
  f.Link("B.lnk", target, "ObranticVM 9");
  f.MakeFolder("Sub.QZ0a");
  f.MakeFile("Sub.QZ0a\\In.QZ07", "in");
  WCHECK(f.store.Refresh());
  WCHECK_STR(f.Dump().c_str(), "A/3#3 ---/4#5 ---/4#7 B/1#9 Sub/2#10[In/3#7]");

  // The second separator first: then two separators trade numbers.
  trv::FavTree t = f.Tree();
  HTREEITEM second = t.Next(t.Next(t.FirstChild(nullptr)));
  WCHECK(f.store.MoveItem(nullptr, second, TVI_FIRST) != nullptr);
  WCHECK(f.store.Renumber(nullptr));
  WCHECK_STR(f.Dump().c_str(), "---/4#0 A/3#1 ---/4#2 B/1#3 Sub/2#4[In/3#7]");
  WCHECK_STR(f.Names().c_str(), "---.QZ00|---.QZ02|A.QZ01|B.lnk|Sub.QZ04");
  WCHECK_STR(f.Description("B.lnk").c_str(), "ObranticVM 3");

  HTREEITEM third = t.Next(t.Next(t.FirstChild(nullptr)));
  WCHECK(f.store.MoveItem(nullptr, third, TVI_FIRST) != nullptr);
  WCHECK(f.store.Renumber(nullptr));
  WCHECK_STR(f.Dump().c_str(), "---/4#0 ---/4#1 A/3#2 B/1#3 Sub/2#4[In/3#7]");
  WCHECK_STR(f.Names().c_str(), "---.QZ00|---.QZ01|A.QZ02|B.lnk|Sub.QZ04");
  WCHECK_EQ(f.store.moveReports, 0);

  WCHECK(f.store.Renumber(f.Find("Sub")));
  WCHECK_STR(f.Names("Sub.QZ04").c_str(), "In.QZ00");
}

WTEST(FavStore, CreateItems) {
  FavFixture f;
  std::string folder = f.TargetFolder("Projects");
  std::string file = f.TargetFile("a.txt");
  f.MakeFile("First.QZ00", "C:\\");
  WCHECK(f.store.Refresh());

  HTREEITEM sep = f.store.CreateSeparator(nullptr);
  WCHECK(sep != nullptr);
  WCHECK(TreeView_GetSelection(f.treeWnd) == sep);
  WCHECK_STR(wtest::ReadWhole(f.Path("---.QZ01")).c_str(), "---");

  HTREEITEM sub = f.store.CreateSubmenu(f.Find("First"));
  WCHECK(sub != nullptr);
  WCHECK(TreeView_GetEditControl(f.treeWnd) != nullptr);  // the user names it at once
  TreeView_EndEditLabelNow(f.treeWnd, TRUE);
  WCHECK_STR(f.Dump().c_str(), "First/3#0 New submenu/2#1 ---/4#2");
  WCHECK(f.Has("New submenu.QZ01"));

  WCHECK(f.store.CreateFavorite("Projects", folder, nullptr) != nullptr);
  WCHECK(f.store.CreateFavorite("Projects", file, nullptr) != nullptr);  // name taken
  WCHECK(f.store.CreateFavorite("Sale", "C:\\missing\\100%", sub) != nullptr);
  WCHECK(f.store.CreateFavorite("Doc", file, sub) != nullptr);
  WCHECK_STR(f.Dump().c_str(),
             "First/3#0 New submenu/2#1[Doc/1#0 Sale/3#1] ---/4#2 Projects/0#3 Projects 1/1#4");
  WCHECK_STR(f.Names().c_str(),
             "---.QZ02|First.QZ00|New submenu.QZ01|Projects 1.lnk|Projects.lnk");
  WCHECK_STR(f.Names("New submenu.QZ01").c_str(), "Doc.lnk|Sale.QZ01");
  WCHECK_STR(wtest::ReadWhole(f.Path("New submenu.QZ01\\Sale.QZ01")).c_str(),
             "C:\\missing\\100%");
  WCHECK_STR(f.Description("Projects 1.lnk").c_str(), "ObranticVM 4");
  WCHECK_STR(f.LinkTarget("Projects.lnk").c_str(), folder.c_str());

  // A reload agrees with what the operations left.
  std::string dump = f.Dump();
  WCHECK(f.store.Refresh());
  WCHECK_STR(f.Dump().c_str(), dump.c_str());
}

WTEST(FavStore, CreateRefusesWhatCannotBeStored) {
  FavFixture f;
  size_t room = trv::kMaxPathChars - f.dir.Root().size() - 1;
  std::string tooLong(room - 4, 'x');  // with ".QZhh" one character too many
  WCHECK(f.store.CreateFavorite(tooLong, "C:\\nowhere", nullptr) == nullptr);
  WCHECK(f.store.lastError() == StoreError::kPathTooLong);
  WCHECK(f.store.CreateFavorite("", "C:\\nowhere", nullptr) == nullptr);
  WCHECK(f.store.lastError() == StoreError::kBadRequest);
  WCHECK(f.store.CreateFavorite("a<b", "C:\\nowhere", nullptr) == nullptr);
  WCHECK(f.store.lastError() == StoreError::kFileOperation);
  WCHECK_STR(f.Names().c_str(), "");
  WCHECK_STR(f.Dump().c_str(), "");
}

WTEST(FavStore, RenameItems) {
  FavFixture f;
  f.MakeFile("a%3Ab.QZ02", "x");
  f.MakeFolder("Work.QZ01");
  f.MakeFile("Work.QZ01\\In.QZ00", "in");
  f.MakeFile("Taken.QZ00", "t");
  f.MakeFile("Clash.QZ02", "c");
  WCHECK(f.store.Refresh());

  struct Case {
    const char* label;
    const char* newLabel;
    bool ok;
  } cases[] = {
      {"a:b", "c/d", true},      // stored as c%2Fd.QZ02
      {"c/d", "e|f", false},     // the file system refuses '|'
      {"c/d", "Clash", false},   // Clash.QZ02 exists
      {"c/d", "Taken", true},    // Taken.QZ00 has another number: no clash
      {"Work", "Job", true},     // a submenu: its folder, content and all
      {"Job", "", false},
  };
  for (const Case& c : cases) {
    HTREEITEM item = f.Find(c.label);
    WCHECK(item != nullptr);
    WCHECK_EQ(f.store.RenameItem(item, c.newLabel), c.ok);
    WCHECK_STR(f.Tree().Get(item).label.c_str(), c.ok ? c.newLabel : c.label);
  }
  WCHECK_STR(f.Names().c_str(), "Clash.QZ02|Job.QZ01|Taken.QZ00|Taken.QZ02");
  WCHECK(f.Has("Job.QZ01\\In.QZ00"));
  WCHECK_EQ(f.store.watchOff, f.store.watchOn);
}

WTEST(FavStore, MoveItems) {
  FavFixture f;
  f.MakeFile("A.QZ00", "a");
  f.MakeFolder("S.QZ01");
  f.MakeFile("S.QZ01\\A.QZ00", "inner a");
  f.MakeFolder("S.QZ01\\T.QZ01");
  f.MakeFile("B.QZ02", "b");
  WCHECK(f.store.Refresh());

  // Into a submenu where the same name exists (a shortcut keeps its name):
  // refused, told, nothing changed.
  f.Link("L.lnk", "C:\\windows", "ObranticVM 3");
  f.Link("S.QZ01\\L.lnk", "C:\\windows", "ObranticVM 2");
  WCHECK(f.store.Refresh());
  HTREEITEM moved = f.store.MoveItem(f.Find("S"), f.Tree().Children(nullptr).back(), TVI_LAST);
  WCHECK(moved == nullptr);
  WCHECK_EQ(f.store.moveReports, 1);
  WCHECK(f.Has("L.lnk"));
  WCHECK(DeleteFileA(f.Path("L.lnk").c_str()) && DeleteFileA(f.Path("S.QZ01\\L.lnk").c_str()));
  WCHECK(f.store.Refresh());
  // A numbered entry takes a number that is free there, at the end.
  moved = f.store.MoveItem(f.Find("S"), f.Find("A"), TVI_LAST);
  WCHECK(moved != nullptr);
  WCHECK_STR(f.Names("S.QZ01").c_str(), "A.QZ00|A.QZ02|T.QZ01");
  WCHECK(f.store.MoveItem(nullptr, moved, TVI_FIRST) != nullptr);
  WCHECK_STR(f.Names().c_str(), "A.QZ00|B.QZ02|S.QZ01");
  WCHECK_STR(f.Dump().c_str(), "A/3#0 S/2#1[A/3#0 T/2#1] B/3#2");

  // A submenu into its own child: refused.
  WCHECK(f.store.MoveItem(f.Find("T"), f.Find("S"), TVI_LAST) == nullptr);
  WCHECK_EQ(f.store.moveReports, 2);

  moved = f.store.MoveItem(f.Find("S"), f.Find("B"), TVI_FIRST);
  WCHECK(moved != nullptr);
  WCHECK(TreeView_GetSelection(f.treeWnd) == moved);
  // First: the submenu's items make room for it.
  WCHECK(f.Has("S.QZ01\\B.QZ00"));
  WCHECK(!f.Has("B.QZ02"));
  WCHECK(f.store.Renumber(f.Find("S")));
  WCHECK_STR(f.Dump().c_str(), "A/3#0 S/2#1[B/3#0 A/3#1 T/2#2]");
  WCHECK_STR(f.Names("S.QZ01").c_str(), "A.QZ01|B.QZ00|T.QZ02");

  // A submenu with its content out to the top level.
  moved = f.store.MoveItem(nullptr, f.Find("T"), TVI_LAST);
  WCHECK(moved != nullptr);
  WCHECK(f.Has("T.QZ02"));
  WCHECK_EQ(f.store.moveReports, 2);
}

WTEST(FavStore, EditItems) {
  FavFixture f;
  std::string folder = f.TargetFolder("Docs");
  std::string file = f.TargetFile("a.txt");
  f.MakeFile("Typed.QZ00", "C:\\gone");
  f.Link("Link.lnk", file, "ObranticVM 1");
  f.MakeFile("---.QZ02", "---");
  WCHECK(f.store.Refresh());

  WCHECK(f.store.EditItem(f.Find("Typed"), "Docs", folder));  // text -> folder shortcut
  WCHECK(f.store.EditItem(f.Find("Link"), "Link", "C:\\gone\\"));  // shortcut -> text
  WCHECK(!f.store.EditItem(f.Find("---"), "x", "C:\\"));  // separators are not edited
  WCHECK(f.store.lastError() == StoreError::kBadRequest);
  WCHECK_STR(f.Dump().c_str(), "Docs/0#0 Link/3#1 ---/4#2");
  WCHECK_STR(f.Names().c_str(), "---.QZ02|Docs.lnk|Link.QZ01");
  WCHECK_STR(f.LinkTarget("Docs.lnk").c_str(), folder.c_str());
  WCHECK_STR(wtest::ReadWhole(f.Path("Link.QZ01")).c_str(), "C:\\gone\\");

  // Same name and kind: replaced in place.
  WCHECK(f.store.EditItem(f.Find("Link"), "Link", "C:\\other"));
  WCHECK_STR(wtest::ReadWhole(f.Path("Link.QZ01")).c_str(), "C:\\other");
  // A name the file system refuses: the old file stays.
  WCHECK(!f.store.EditItem(f.Find("Link"), "Li|nk", "C:\\third"));
  WCHECK_STR(wtest::ReadWhole(f.Path("Link.QZ01")).c_str(), "C:\\other");
  WCHECK_STR(f.Names().c_str(), "---.QZ02|Docs.lnk|Link.QZ01");
}

WTEST(FavStore, DeleteItems) {
  FavFixture f;
  f.MakeFile("A.QZ00", "a");
  f.MakeFolder("S.QZ01");
  f.MakeFile("S.QZ01\\In.QZ00", "in");
  f.Link("Docs.lnk", f.targets.Root(), "ObranticVM 2");
  f.MakeFile("settings.cfg", "[Settings]");
  WCHECK(f.store.Refresh());

  WCHECK(f.store.DeleteItem(f.Find("S")));
  WCHECK(!f.Has("S.QZ01"));
  WCHECK_STR(f.Dump().c_str(), "A/3#0 Docs/0#2");

  WCHECK(!f.store.RemoveByName("docs", f.targets.Root()));  // case-sensitive
  WCHECK(f.store.RemoveByName("Docs", f.targets.Root()));
  WCHECK(!f.Has("Docs.lnk"));
  WCHECK_STR(f.Dump().c_str(), "A/3#0");

  f.MakeFolder("T.QZ05");
  f.Link("L.lnk", f.targets.Root(), nullptr);
  WCHECK(f.store.DeleteAll());
  WCHECK_STR(f.Names().c_str(), "settings.cfg");
  WCHECK_STR(f.Dump().c_str(), "");
}
