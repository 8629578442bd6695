// The favourites tree's folder watcher on a real tree-view control and a
// real folder: changes made outside the store reload the tree once, after
// the pause; the store's own changes do not; stopping the watcher, however
// it happens, leaves no worker behind.
#include <windows.h>
#include <commctrl.h>
#include <tlhelp32.h>

#include <functional>
#include <string>

#include "DragTreeCtrl.h"
#include "FavNames.h"
#include "FavTree.h"
#include "ScratchFolder.h"
#include "Shortcuts.h"
#include "wtest.h"

namespace {

// Long enough for a notification, the pause and the reload on a loaded machine.
constexpr DWORD kReloadLimitMs = 5000;
// How long nothing must happen where no reload is expected: the pause and then some.
constexpr DWORD kQuietMs = 1500;

void IgnoreShortcutMessage(HWND, const char*) {}

// Runs this thread's messages until `done` holds or `ms` have passed.
bool PumpUntil(const std::function<bool()>& done, DWORD ms) {
  DWORD start = GetTickCount();
  for (;;) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    if (done && done()) return true;
    DWORD elapsed = GetTickCount() - start;
    if (elapsed >= ms) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, ms - elapsed < 20 ? ms - elapsed : 20,
                              QS_ALLINPUT);
  }
}

void PumpFor(DWORD ms) { PumpUntil(nullptr, ms); }

int ThreadCount() {
  HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  THREADENTRY32 te = {sizeof te};
  int count = 0;
  for (BOOL ok = Thread32First(snap, &te); ok; ok = Thread32Next(snap, &te))
    if (te.th32OwnerProcessID == GetCurrentProcessId()) ++count;
  CloseHandle(snap);
  return count;
}

struct WatchedTree {
  wtest::ScratchFolder dir{"watch-root"};
  HWND parent = nullptr;
  HWND treeWnd = nullptr;
  CDragTreeCtrl* tree = new CDragTreeCtrl;

  WatchedTree() {
    static bool once = false;
    if (!once) {
      once = true;
      INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_TREEVIEW_CLASSES};
      InitCommonControlsEx(&icc);
    }
    CoInitialize(nullptr);
    trv::SetShortcutMessageFn(IgnoreShortcutMessage);
    parent = CreateWindowExA(0, "STATIC", "watch", WS_POPUP, 0, 0, 300, 300, nullptr, nullptr,
                             nullptr, nullptr);
    treeWnd = CreateWindowExA(0, WC_TREEVIEWA, "", WS_CHILD | TVS_EDITLABELS, 0, 0, 300, 300,
                              parent, nullptr, nullptr, nullptr);
    tree->SubclassWindow(treeWnd);
    tree->SetRoot(dir.Root());
  }
  ~WatchedTree() {
    delete tree;
    if (IsWindow(parent)) DestroyWindow(parent);
    trv::SetShortcutMessageFn(nullptr);
    CoUninitialize();
  }

  trv::FavTree Tree() const { return trv::FavTree(treeWnd); }
  HTREEITEM Find(const std::string& label) const {
    trv::FavTree t = Tree();
    for (HTREEITEM c = t.FirstChild(nullptr); c; c = t.Next(c))
      if (t.Get(c).label == label) return c;
    return nullptr;
  }
  bool Reloaded(int times) const {
    return PumpUntil([&] { return tree->outsideReloads() >= times; }, kReloadLimitMs);
  }
};

}  // namespace

WTEST(DragTree, BurstOfOutsideChangesReloadsOnceAfterThePause) {
  WatchedTree w;
  w.dir.MakeFile("Alpha.QZ00", "C:\\alpha");
  WCHECK(w.tree->Refresh());
  WCHECK(w.tree->Watching());
  WCHECK_EQ(w.tree->outsideReloads(), 0);

  DWORD changed = GetTickCount();
  w.dir.MakeFile("Beta.QZ01", "C:\\beta");
  w.dir.MakeFolder("Music");
  w.dir.MakeFile("Music\\Inner.QZ00", "C:\\inner");
  WCHECK(w.Reloaded(1));
  WCHECK(GetTickCount() - changed >= CDragTreeCtrl::kChangePauseMs - 50);
  PumpFor(kQuietMs);
  WCHECK_EQ(w.tree->outsideReloads(), 1);

  WCHECK(w.Find("Beta") != nullptr);
  HTREEITEM music = w.Find("Music");
  WCHECK(music != nullptr);
  WCHECK(music && w.Tree().HasChildren(music));
  WCHECK(wtest::Exists(w.dir.Path("Music.QZff")));
  // The reload armed the watcher again: a later change is seen too.
  WCHECK(w.tree->Watching());
  w.dir.MakeFile("Gamma.QZ02", "C:\\gamma");
  WCHECK(w.Reloaded(2));
  WCHECK(w.Find("Gamma") != nullptr);
}

WTEST(DragTree, TheStoresOwnChangesCauseNoReload) {
  WatchedTree w;
  w.dir.MakeFile("Alpha.QZ00", "C:\\alpha");
  w.dir.MakeFolder("Sub.QZ01");
  WCHECK(w.tree->Refresh());
  HTREEITEM alpha = w.Find("Alpha");
  WCHECK(w.tree->RenameItem(alpha, "Renamed"));
  HTREEITEM separator = w.tree->CreateSeparator(w.Find("Renamed"));
  WCHECK(separator != nullptr);
  WCHECK(w.tree->CreateFavorite("Elsewhere", "C:\\nowhere\\at all", w.Find("Sub")) != nullptr);
  WCHECK(w.tree->DeleteItem(separator));
  PumpFor(kQuietMs);
  WCHECK_EQ(w.tree->outsideReloads(), 0);
  WCHECK(w.tree->Watching());
  WCHECK(wtest::Exists(w.dir.Path("Renamed.QZ00")));
}

WTEST(DragTree, SwitchingTwiceIsHarmlessAndOffMeansDeaf) {
  WatchedTree w;
  WCHECK(w.tree->Refresh());
  w.tree->EnableChangeWatch(true);
  w.tree->EnableChangeWatch(true);
  w.dir.MakeFile("One.QZ00", "C:\\one");
  WCHECK(w.Reloaded(1));
  PumpFor(kQuietMs);
  WCHECK_EQ(w.tree->outsideReloads(), 1);

  w.tree->EnableChangeWatch(false);
  w.tree->EnableChangeWatch(false);
  WCHECK(!w.tree->Watching());
  w.dir.MakeFile("Two.QZ01", "C:\\two");
  PumpFor(kQuietMs);
  WCHECK_EQ(w.tree->outsideReloads(), 1);
  WCHECK(w.Find("Two") == nullptr);
}

WTEST(DragTree, ARootThatCannotBeWatchedIsTriedAgainLater) {
  WatchedTree w;
  std::string later = w.dir.Path("later");
  w.tree->SetRoot(later);
  w.tree->Refresh();
  WCHECK(!w.tree->Watching());
  CreateDirectoryA(later.c_str(), nullptr);
  w.tree->EnableChangeWatch(true);
  WCHECK(w.tree->Watching());
}

WTEST(DragTree, StoppingLeavesNoWorkerBehind) {
  int before = ThreadCount();
  {
    // The object goes while a worker waits.
    WatchedTree w;
    WCHECK(w.tree->Refresh());
    WCHECK(ThreadCount() > before);
  }
  {
    // The window goes while a change is being paused over; its reload never comes.
    WatchedTree w;
    WCHECK(w.tree->Refresh());
    w.dir.MakeFile("Late.QZ00", "C:\\late");
    PumpFor(100);
    DestroyWindow(w.parent);
    WCHECK(!w.tree->Watching());
    PumpFor(kQuietMs);
    WCHECK_EQ(w.tree->outsideReloads(), 0);
    w.tree->EnableChangeWatch(true);  // no window: stays off
    WCHECK(!w.tree->Watching());
  }
  PumpUntil([&] { return ThreadCount() <= before; }, kReloadLimitMs);
  WCHECK(ThreadCount() <= before);
}

WTEST(DragTree, MenuMutexLivesWithTheTree) {
  CDragTreeCtrl* tree = new CDragTreeCtrl;
  WCHECK(tree->menuMutex() != nullptr);
  HANDLE other = OpenMutexA(SYNCHRONIZE, FALSE, trv::kMutexMenu);
  WCHECK(other != nullptr);
  if (other) CloseHandle(other);
  delete tree;
  other = OpenMutexA(SYNCHRONIZE, FALSE, trv::kMutexMenu);
  WCHECK(other == nullptr);
  if (other) CloseHandle(other);
}
