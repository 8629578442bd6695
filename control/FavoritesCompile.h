// Compiling the favourites hierarchy into the shared block's menu region
// (format: MenuCompiler.h), which the hook library shows as the Favourites
// menu and the control program shows from its page and its tray icon.
//
// Readers of the region hold mutex R ("RTrVHookProp-..."); the compile holds
// it while it rewrites the region and writes favPoolOffset last.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "FavoritesStore.h"
#include "MenuCompiler.h"
#include "SharedBlock.h"

namespace trv {

// Compiles the hierarchy of store's tree into block->favMenu (131072 bytes)
// and stores the template length T in block->favPoolOffset. The item writer
// is VMH_AddMenuItem of TrevixH.dll (loaded by name when the program has not
// loaded it yet, and kept). Waits at most mutexWaitMs for mutex R (an
// abandoned mutex is taken over). Returns T, or 0 when nothing was compiled
// (no block, no hook library or export, mutex not obtained): the region then
// keeps its previous content, and a compile into the store's shared block
// that did not get the mutex is tried again later (RetryCompileLater).
// *result, when given, tells how many entries were left out for want of
// room. Callers that show the menu themselves while the hooks are off (the
// page's menu button, the tray icon) pass a zeroed block of their own and
// read it right after, on the same thread.
uint32_t CompileFavoritesMenu(const FavoritesStore& store, SharedBlock* block,
                              CompileResult* result = nullptr, DWORD mutexWaitMs = kMutexWaitMs);

// A copy of the compiled region, DWORD-aligned for the menu loader, with the
// table offset that goes with it.
struct CompiledMenuCopy {
  std::vector<uint32_t> region;
  int32_t tableOffset = 0;
  const uint8_t* bytes() const { return reinterpret_cast<const uint8_t*>(region.data()); }
};

// Copies the block's region into copy, checks the copy as the hook library
// checks its own (FavRegion.h) and loads it as a menu. Null when the copy does
// not check out or the loader fails: any process can write the block, and a
// junk template must never reach the loader.
HMENU LoadCompiledMenu(const SharedBlock* block, CompiledMenuCopy* copy);

// The hierarchy with each leaf's path-table string, read from the files.
MenuEntry ReadMenuHierarchy(const FavoritesStore& store);

// The path-table string of a leaf at path: a text favourite's or separator's
// first line (CR LF cut), a shortcut's target (a folder's with a trailing
// backslash, read without resolving); empty when it cannot be read, and for
// an empty submenu.
std::string LeafTableString(const std::string& path, int kind);

}  // namespace trv
