/*
 * Turns the favourites hierarchy of a tree-view control into a compiled menu in the shared block,
 * and builds a menu handle from such a block. CompileMenuRegion first gathers labels and targets
 * through ReadMenuHierarchy, then has CompileMenu write them while it holds the mutex.
 * LoadCompiledMenu goes the other way, from a private copy of the region; it takes no mutex
 * itself, so any locking is up to its caller.
 */
#include "MenuRegion.h"

#include <cstring>

#include "Dialog.h"
#include "FavNames.h"
#include "FavRegion.h"
#include "FavTree.h"
#include "HookExports.h"
#include "Shortcuts.h"
#include "resource_ids.h"

namespace trv {
namespace {

constexpr char kLeftOutFallback[] = "(more favourites were left out)";

// Bound once for the life of the program; a failure is tried again next time.
MenuItemWriter BindItemWriter() {
  // Stays null after a failure, which is what makes the next call try again.
  static MenuItemWriter writer = nullptr;
  if (writer) return writer;
  HMODULE library = GetModuleHandleA(hookexports::kLibraryName);
  if (!library) library = LoadLibraryA(hookexports::kLibraryName);
  if (!library) return nullptr;
  writer = hookexports::Bind(library, hookexports::kAddMenuItem);
  return writer;
}

// The staging buffer keeps its memory from one compilation to the next.
PathTable& StagingTable() {
  static PathTable table;
  return table;
}

std::string ReadTextTarget(const std::string& path) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return std::string();
  char bytes[kTextTargetMax];
  DWORD got = 0;
  // A failed read counts as an empty file, and at most kTextTargetMax bytes are looked at.
  if (!ReadFile(h, bytes, sizeof bytes, &got, nullptr)) got = 0;
  CloseHandle(h);
  return TextFavoriteTarget(bytes, got);
}

void ReadLevel(const FavTree& tree, HTREEITEM parent, const std::string& folder,
               MenuEntry* out) {
  for (HTREEITEM c = tree.FirstChild(parent); c; c = tree.Next(c)) {
    FavItem item = tree.Get(c);
    out->children.push_back(MenuEntry{item.label, std::string(), {}});
    // The reference holds through the recursion, which appends to entry.children and not to the
    // vector entry lives in.
    MenuEntry& entry = out->children.back();
    std::string path = folder + ItemFileName(item.label, item.kind, item.number);
    if (tree.HasChildren(c)) {
      ReadLevel(tree, c, path + "\\", &entry);
    } else {
      // A submenu without children also comes here and gets an empty target.
      entry.target = LeafTableString(path, item.kind);
    }
  }
}

}  // namespace

std::string LeafTableString(const std::string& path, int kind) {
  if (path.size() > kMaxPathChars || kind == FAV_SUBMENU) return std::string();
  if (!IsShortcutKind(kind)) return ReadTextTarget(path);
  WIN32_FIND_DATAA fd;
  char target[MAX_PATH] = "";
  if (FAILED(ReadShortcut(nullptr, path.c_str(), &fd, target, nullptr, FALSE))) return std::string();
  return ShortcutTableString(target, (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
}

HMENU LoadCompiledMenu(const SharedBlock* block, CompiledMenuCopy* copy) {
  // Whole 32-bit words keep the template aligned; kFavMenuSize must be a multiple of four, since
  // the division rounds down but memcpy copies it all.
  copy->region.assign(kFavMenuSize / sizeof(uint32_t), 0);
  copy->tableOffset = block->favPoolOffset;
  std::memcpy(copy->region.data(), block->favMenu, kFavMenuSize);
  // Checks the copy, so later writes to the block cannot change what was checked.
  if (!CheckFavoritesRegion(copy->bytes(), kFavMenuSize, copy->tableOffset)) return nullptr;
  return LoadMenuIndirectA(copy->region.data());
}

MenuEntry ReadMenuHierarchy(HWND tree, const std::string& root) {
  MenuEntry top;
  ReadLevel(FavTree(tree), nullptr, root + "\\", &top);
  return top;
}

uint32_t CompileMenuRegion(HWND tree, const std::string& root, HANDLE mutex, SharedBlock* block,
                           CompileResult* result, DWORD mutexWaitMs, bool* mutexMissed) {
  if (mutexMissed) *mutexMissed = false;
  if (result) *result = CompileResult();
  MenuItemWriter writer = BindItemWriter();
  if (!block || !writer || !mutex) return 0;

  // Files are read before the mutex is taken: hook libraries wait for it.
  MenuEntry hierarchy = ReadMenuHierarchy(tree, root);
  MenuTexts texts{framework::LoadResString(IDS_FAVMENU_ORGANIZE),
                  framework::LoadResString(IDS_FAVMENU_LEFT_OUT)};
  if (texts.leftOut.empty()) texts.leftOut = kLeftOutFallback;

  DWORD wait = WaitForSingleObject(mutex, mutexWaitMs);
  // An abandoned mutex is owned all the same, so the compile goes ahead and must release it.
  if (wait != WAIT_OBJECT_0 && wait != WAIT_ABANDONED) {
    if (mutexMissed) *mutexMissed = true;
    return 0;
  }
  CompileResult compiled =
      CompileMenu(hierarchy, texts, writer, block->favMenu, kFavMenuSize, &StagingTable());
  // The path table starts where the template ends: a length of 1200 gives offset 1200. Set before
  // the release, so that the next holder finds both matching; a length of 0 keeps the old offset.
  if (compiled.templateLength) block->favPoolOffset = int32_t(compiled.templateLength);
  ReleaseMutex(mutex);
  if (result) *result = compiled;
  return compiled.templateLength;
}

}  // namespace trv
