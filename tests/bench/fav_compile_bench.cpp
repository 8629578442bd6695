// Prints the time to compile the favourites menu of a store of 1,000
// favourites against the time to only open and read the same 1,000 files and
// shortcuts, the two taking turns. Not a test: nothing fails on a slow figure.
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "FavNames.h"
#include "FavTree.h"
#include "FavoritesCompile.h"
#include "FavoritesStore.h"
#include "Shortcuts.h"

#include "BenchClock.h"

namespace {

// Odd on purpose or not, 15 runs make the median a measured time: Quantile computes 0.5 * 14 = 7,
// exactly the eighth smallest value, with nothing interpolated.
constexpr int kRuns = 15;

struct Leaf {
  std::string path;
  bool shortcut;
};

// Replaces a file that already exists. True only when every byte was written, so a short write
// counts as a failure.
bool WriteText(const std::string& path, const std::string& text) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  WriteFile(h, text.data(), DWORD(text.size()), &written, nullptr);
  CloseHandle(h);
  return written == text.size();
}

class StoreBuilder {
 public:
  // Makes 20 folders and 20 one-byte files for the shortcuts to point at. They live outside the
  // store's root, so they do not become favourites themselves.
  explicit StoreBuilder(const std::string& targets) {
    for (int i = 0; i < 20; ++i) {
      std::string folder = targets + "\\folder" + std::to_string(i);
      CreateDirectoryA(folder.c_str(), nullptr);
      folders_.push_back(folder);
      files_.push_back(targets + "\\file" + std::to_string(i) + ".txt");
      WriteText(files_.back(), "x");
    }
  }

  // `count` leaves in dir, numbered from 0, every other one a shortcut.
  bool Leaves(const std::string& dir, int count) {
    // i restarts at 0 in each folder and numbers the text favourites there; made_ runs on over all
    // folders, which keeps the names distinct and drives the choice of kind and target.
    for (int i = 0; i < count; ++i, ++made_) {
      std::string stem = dir + "\\Favourite " + std::to_string(made_);
      bool ok;
      if (made_ % 2 == 0) {
        // made_ is even here, so halving it makes folders and files alternate: 0 takes
        // folders_[0], 2 takes files_[2], 4 takes folders_[4], and 22 takes files_[2] again.
        const std::string& target = (made_ / 2) % 2 ? files_[made_ % 20] : folders_[made_ % 20];
        std::string description = "ObranticVM " + std::to_string(i);
        ok = trv::CreateShortcut(target.c_str(), (stem + ".lnk").c_str(), description.c_str()) == S_OK;
      } else {
        ok = WriteText(stem + trv::NumberSuffix(i), "C:\\Projects\\Area " + std::to_string(made_) + "\\\r\n");
      }
      if (!ok) return false;
    }
    return true;
  }

  int made() const { return made_; }

 private:
  std::vector<std::string> folders_, files_;
  // Leaves made so far in all folders; BuildStore checks the final total against it.
  int made_ = 0;
};

// Root: 40 favourites and 8 submenus; each of those: 40 and 4 submenus; each
// of these: 20. 40 + 8 * 40 + 32 * 20 = 1,000 favourites on three levels.
bool BuildStore(const std::string& root, const std::string& targets) {
  StoreBuilder b(targets);
  if (!b.Leaves(root, 40)) return false;
  for (int i = 0; i < 8; ++i) {
    // The suffix starts at 40 because the leaves of the same folder were counted from 0 to 39.
    std::string sub = root + "\\Menu " + std::to_string(i) + trv::NumberSuffix(40 + i);
    CreateDirectoryA(sub.c_str(), nullptr);
    if (!b.Leaves(sub, 40)) return false;
    for (int j = 0; j < 4; ++j) {
      std::string inner = sub + "\\Inner " + std::to_string(j) + trv::NumberSuffix(40 + j);
      CreateDirectoryA(inner.c_str(), nullptr);
      if (!b.Leaves(inner, 20)) return false;
    }
  }
  return b.made() == 1000;
}

// Walks the tree depth first and appends the leaves in tree order. An item counts as a submenu
// only if it has children, which holds here because BuildStore puts leaves into every submenu.
void CollectLeaves(const trv::FavoritesStore& store, HTREEITEM parent, std::vector<Leaf>* out) {
  trv::FavTree t(store.tree());
  for (HTREEITEM c = t.FirstChild(parent); c; c = t.Next(c)) {
    if (t.HasChildren(c)) {
      CollectLeaves(store, c, out);
      continue;
    }
    std::string path;
    store.GetItemPath(c, &path);
    out->push_back(Leaf{path, trv::IsShortcutKind(t.Get(c).kind)});
  }
}

// Opening and reading each file and shortcut, and nothing else.
size_t ReadAll(const std::vector<Leaf>& leaves) {
  size_t bytes = 0;
  for (const Leaf& leaf : leaves) {
    if (leaf.shortcut) {
      IShellLinkA* link = nullptr;
      IPersistFile* file = nullptr;
      CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                       reinterpret_cast<void**>(&link));
      link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
      WCHAR wide[MAX_PATH];
      MultiByteToWideChar(CP_ACP, 0, leaf.path.c_str(), -1, wide, MAX_PATH);
      // Starts empty, so a shortcut that fails to load adds 0 to the byte count.
      char target[MAX_PATH] = "";
      WIN32_FIND_DATAA fd;
      if (file->Load(wide, STGM_READ) == S_OK) link->GetPath(target, MAX_PATH, &fd, 0);
      bytes += lstrlenA(target);
      file->Release();
      link->Release();
    } else {
      HANDLE h = CreateFileA(leaf.path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                             OPEN_EXISTING, 0, nullptr);
      // Large enough for a whole text favourite of this store: the longest, with a three-digit
      // number, has 23 bytes.
      char buffer[280];
      DWORD got = 0;
      ReadFile(h, buffer, sizeof buffer, &got, nullptr);
      CloseHandle(h);
      bytes += got;
    }
  }
  return bytes;
}

std::string TempFolder(const char* tag) {
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  // GetTempPathA ends its path with a backslash, so the tag follows directly. The process id keeps
  // the folders of benchmarks running at the same time apart.
  std::string path = std::string(temp) + tag + std::to_string(GetCurrentProcessId());
  CreateDirectoryA(path.c_str(), nullptr);
  return path;
}

void RemoveTree(const std::string& path) {
  // SHFileOperationA takes a list of paths ended by an empty one: this null and the one c_str()
  // adds make the two that are needed.
  std::string list = path + '\0';
  SHFILEOPSTRUCTA op = {};
  op.wFunc = FO_DELETE;
  op.pFrom = list.c_str();
  op.fFlags = FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
  SHFileOperationA(&op);
}

int Run() {
  std::string root = TempFolder("favbench-root"), targets = TempFolder("favbench-targets");
  struct Cleanup {
    std::string a, b;
    ~Cleanup() {
      RemoveTree(a);
      RemoveTree(b);
    }
  } cleanup{root, targets};

  if (!BuildStore(root, targets)) {
    std::printf("favourites bench: the store could not be built\n");
    return 1;
  }
  HWND tree = CreateWindowExA(0, WC_TREEVIEWA, "", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr,
                              nullptr, nullptr);
  trv::FavoritesStore store;
  store.Attach(tree);
  store.SetRoot(root);
  store.Refresh();
  std::vector<Leaf> leaves;
  CollectLeaves(store, nullptr, &leaves);
  int shortcuts = int(std::count_if(leaves.begin(), leaves.end(), [](const Leaf& l) { return l.shortcut; }));

  trv::SharedBlock* block = static_cast<trv::SharedBlock*>(
      VirtualAlloc(nullptr, sizeof(trv::SharedBlock), MEM_COMMIT, PAGE_READWRITE));
  trv::CompileResult result;
  if (!trv::CompileFavoritesMenu(store, block, &result)) {  // also warms the caches
    std::printf("favourites bench: nothing compiled (TrevixH.dll missing?)\n");
    return 1;
  }
  ReadAll(leaves);

  // The compile and the reading take turns, each first in every other run.
  std::vector<double> compile, read;
  for (int i = 0; i < kRuns; ++i) {
    for (int side = 0; side < 2; ++side) {
      double t0 = Millis();
      if ((side == 0) == BaselineFirst(i)) {
        ReadAll(leaves);
        read.push_back(Millis() - t0);
      } else {
        trv::CompileFavoritesMenu(store, block);
        compile.push_back(Millis() - t0);
      }
    }
  }
  std::printf("favourites: %d (%d shortcuts, %d text favourites) on three levels, %d in the menu\n",
              int(leaves.size()), shortcuts, int(leaves.size()) - shortcuts, result.entries);
  std::printf("menu template: %ld bytes\n", long(block->favPoolOffset));
  std::printf("compile:   %8.2f ms (median of %d)\n", Median(compile), kRuns);
  std::printf("read only: %8.2f ms (median of %d)\n", Median(read), kRuns);
  PrintFigure("favorites_compile", compile, read, "ms", kRuns);
  VirtualFree(block, 0, MEM_RELEASE);
  DestroyWindow(tree);
  return 0;
}

}  // namespace

int main() {
  // COM must be up before Run, which creates shell link objects, and the tree-view class must be
  // registered before Run creates its window.
  CoInitialize(nullptr);
  INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_TREEVIEW_CLASSES};
  InitCommonControlsEx(&icc);
  int rc = Run();
  // Comes after Run has returned, when its local objects, the store among them, are already
  // destroyed.
  CoUninitialize();
  return rc;
}
