// The load scenario's programs: many processes opening and closing file
// dialogs while Trevix runs and its favourites store is changed from outside.
//   worker <n> <dialogs> <folders>
//       opens and closes <dialogs> Open dialogs (Wine's comdlg32), the k-th in
//       C:\load\w<n>\d<k mod folders>; each is closed once it has its buttons
//       (5 s at most). Prints what it did; exit code 0 when every dialog
//       opened and got its buttons.
//   bare <n> <dialogs> <folders>
//       the same without Trevix: each dialog is closed at the first tick of
//       the timer that looks for the buttons, the baseline of the benchmark.
//   background <config folder> <stop file>
//       until the stop file exists: adds and removes text favourites in the
//       configuration folder and samples how many slots are taken; prints
//       the changes made and the most slots taken at once.
//   check <workers> <folders>
//       after the workers: no slot is held by a window that is gone or by a
//       worker's process, every recent entry up to nRecent is a terminated
//       path of one of the workers' folders, and the compiled favourites
//       region parses and loads as a menu. Prints the figures.
#include <windows.h>

#include <commdlg.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FavNames.h"
#include "ScenarioLib.h"
#include "hook_common.h"

namespace {

constexpr DWORD kButtonsWaitMs = 5000;
constexpr int kBackgroundFavorites = 6;  // text favourites kept at once

std::string Folder(int worker, int k) {
  return "C:\\load\\w" + std::to_string(worker) + "\\d" + std::to_string(k);
}

struct Worker {
  trv::SharedBlock* block;  // null for a bare worker: no buttons to wait for
  DWORD shownAt;
  int withoutButtons;
};
Worker g_worker;

bool HasButtons(HWND dialog) {
  uint32_t h = hk::HandleValue(dialog);
  for (const trv::WindowSlot& s : g_worker.block->slots)
    if (s.hwnd == h && s.active) return true;
  return false;
}

// The Explorer-style hook dialog is a child of the file dialog: it closes its
// parent once the library has given that its buttons.
UINT_PTR CALLBACK CloseWhenReady(HWND child, UINT msg, WPARAM, LPARAM) {
  if (msg == WM_INITDIALOG) {
    g_worker.shownAt = GetTickCount();
    SetTimer(child, 1, 20, nullptr);
  } else if (msg == WM_TIMER) {
    HWND dialog = GetParent(child);
    bool ready = !g_worker.block || HasButtons(dialog);
    if (ready || GetTickCount() - g_worker.shownAt > kButtonsWaitMs) {
      if (!ready) ++g_worker.withoutButtons;
      KillTimer(child, 1);
      PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    }
  }
  return 0;
}

int RunWorker(int n, int dialogs, int folders, bool bare) {
  g_worker.block = bare ? nullptr : hk::OpenBlock();
  if (!bare && !g_worker.block) return scn::Fail("worker %d: no shared block", n);
  DWORD start = GetTickCount();
  int opened = 0;
  for (int k = 0; k < dialogs; ++k) {
    char file[MAX_PATH] = "";
    std::string folder = Folder(n, k % folders);
    OPENFILENAMEA ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrInitialDir = folder.c_str();
    ofn.lpstrTitle = "load dialog";
    ofn.Flags = OFN_EXPLORER | OFN_ENABLEHOOK;
    ofn.lpfnHook = CloseWhenReady;
    g_worker.shownAt = 0;
    GetOpenFileNameA(&ofn);
    if (g_worker.shownAt == 0)
      return scn::Fail("worker %d: dialog %d did not open (error %lu)", n, k, CommDlgExtendedError());
    ++opened;
  }
  scn::Log("worker %d: %d dialogs opened and closed in %lu ms, %d without buttons", n, opened,
           GetTickCount() - start, g_worker.withoutButtons);
  return g_worker.withoutButtons == 0 ? 0 : 1;
}

int TakenSlots(const trv::SharedBlock* b) {
  int taken = 0;
  for (const trv::WindowSlot& s : b->slots) taken += s.hwnd != 0;
  return taken;
}

bool WriteText(const std::string& path, const std::string& text) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  return std::fclose(f) == 0 && ok;
}

// Removes what this program added, under whatever name the store gave it.
void RemoveAdded(const std::string& config) {
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA((config + "\\Load favourite *").c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return;
  do DeleteFileA((config + "\\" + fd.cFileName).c_str());
  while (FindNextFileA(h, &fd));
  FindClose(h);
}

int RunBackground(const std::string& config, const std::string& stopFile) {
  trv::SharedBlock* b = hk::OpenBlock();
  if (!b) return scn::Fail("background: no shared block");
  int added = 0, removed = 0, peak = 0;
  std::vector<std::string> live;
  while (GetFileAttributesA(stopFile.c_str()) == INVALID_FILE_ATTRIBUTES) {
    int number = 500 + added;
    std::string path = config + "\\Load favourite " + std::to_string(added) + trv::NumberSuffix(number);
    if (WriteText(path, "C:\\load\\\r\n")) {
      live.push_back(path);
      ++added;
    }
    if (live.size() > size_t(kBackgroundFavorites)) {
      removed += DeleteFileA(live.front().c_str()) ? 1 : 0;  // the store may have renamed it
      live.erase(live.begin());
    }
    for (int i = 0; i < 10; ++i) {
      peak = std::max(peak, TakenSlots(b));
      Sleep(20);
    }
  }
  RemoveAdded(config);
  scn::Log("background: %d favourites added, %d removed again; at most %d slots taken at once", added,
           removed, peak);
  std::printf("FIGURE load_peak_slots %d - slots\n", peak);
  return added > 0 ? 0 : scn::Fail("background: no favourite could be added");
}

bool IsWorkerFolder(const char* entry, int workers, int folders) {
  std::string e = entry;
  if (!e.empty() && e.back() == '\\') e.pop_back();
  for (int n = 0; n < workers; ++n)
    for (int k = 0; k < folders; ++k)
      if (lstrcmpiA(e.c_str(), Folder(n, k).c_str()) == 0) return true;
  return false;
}

int CheckSlots(const trv::SharedBlock& b) {
  int taken = 0, bad = 0;
  for (int n = 1; n <= trv::kSlotCount; ++n) {
    const trv::WindowSlot& s = b.slots[n - 1];
    if (s.hwnd == 0) continue;
    ++taken;
    HWND hwnd = reinterpret_cast<HWND>(UINT_PTR(s.hwnd));
    if (s.hwnd == 1 || !IsWindow(hwnd) || scn::ProcessOf(hwnd) != s.dwProcessId) {
      scn::Log("slot %d is held for window %08x of process %lu, which is gone", n, s.hwnd, s.dwProcessId);
      ++bad;
    }
  }
  scn::Log("check: %d slots taken at the end, by live windows of other programs", taken - bad);
  std::printf("FIGURE load_slots_at_end %d - slots\n", taken);
  return bad;
}

int CheckRecent(const trv::SharedBlock& b, int workers, int folders) {
  if (b.nRecent < 0 || b.nRecent > b.nMaxRecent || b.nMaxRecent > trv::kMaxRecentDirs) {
    scn::Log("recent: nRecent %d, nMaxRecent %d", b.nRecent, b.nMaxRecent);
    return 1;
  }
  int bad = 0;
  for (int i = 0; i < b.nRecent; ++i) {
    const char* e = b.recentDirs[i];
    if (!std::memchr(e, 0, trv::kDirLen) || !IsWorkerFolder(e, workers, folders)) {
      scn::Log("recent entry %d is not one of the dialogs' folders: \"%.260s\"", i, e);
      ++bad;
    }
  }
  scn::Log("check: %d recent entries, all of them folders the dialogs showed", b.nRecent - bad);
  return bad;
}

// The region as the library reads it: a path table that starts with the
// filler inside the region, and a template that loads as a menu.
int CheckMenu() {
  HANDLE mutex = OpenMutexA(SYNCHRONIZE, FALSE, trv::kMutexMenu);
  if (mutex && WaitForSingleObject(mutex, 5000) == WAIT_TIMEOUT) {
    scn::Log("favourites region: mutex R stays taken");
    return 1;
  }
  trv::SharedBlock* live = hk::OpenBlock();
  std::vector<DWORD> copy(trv::kFavMenuSize / sizeof(DWORD));  // DWORD-aligned for the loader
  int32_t table = live ? live->favPoolOffset : -1;
  if (live) std::memcpy(copy.data(), live->favMenu, trv::kFavMenuSize);
  if (mutex) {
    ReleaseMutex(mutex);
    CloseHandle(mutex);
  }
  const char* bytes = reinterpret_cast<const char*>(copy.data());
  size_t filler = sizeof(trv::kPathTableFiller) - 1;
  if (table <= 0 || size_t(table) + filler > size_t(trv::kFavMenuSize) ||
      std::memcmp(bytes + table, trv::kPathTableFiller, filler) != 0) {
    scn::Log("favourites region: path table at %d does not start with the filler", table);
    return 1;
  }
  HMENU menu = LoadMenuIndirectA(copy.data());
  int items = menu ? GetMenuItemCount(menu) : -1;
  if (menu) DestroyMenu(menu);
  scn::Log("check: the favourites region loads as a menu of %d items", items);
  return items > 0 ? 0 : 1;
}

int RunCheck(int workers, int folders) {
  std::unique_ptr<trv::SharedBlock> b(new trv::SharedBlock);
  if (!scn::ReadSharedBlock(b.get())) return scn::Fail("check: no shared block");
  int bad = CheckSlots(*b) + CheckRecent(*b, workers, folders) + CheckMenu();
  return bad ? scn::Fail("check: %d faults", bad) : 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string cmd = argc > 1 ? argv[1] : "";
  if ((cmd == "worker" || cmd == "bare") && argc == 5)
    return RunWorker(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), cmd == "bare");
  if (cmd == "background" && argc == 4) return RunBackground(argv[2], argv[3]);
  if (cmd == "check" && argc == 4) return RunCheck(std::atoi(argv[2]), std::atoi(argv[3]));
  return scn::Fail("usage: see the head of scn_load.cpp");
}
