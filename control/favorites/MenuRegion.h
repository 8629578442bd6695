// The shared block's favourites menu region (format: MenuCompiler.h), which
// the hook library shows as the Favourites menu and the control program
// shows from its page and its tray icon: compiled from the hierarchy of a
// favourites tree and its files, and loaded back as a menu. The store's own
// compile (retried while the mutex is held elsewhere) is in FavoritesCompile.h.
//
// Readers of the region hold mutex R ("RTrVHookProp-..."); the compile holds
// it while it rewrites the region and writes favPoolOffset last.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "MenuCompiler.h"
#include "SharedBlock.h"

namespace trv {

// Compiles the hierarchy of `tree` (the favourites tree, FavTree.h), whose
// files lie under `root`, into block->favMenu (131072 bytes) and stores the
// template length T in block->favPoolOffset. The item writer is
// VMH_AddMenuItem of TrevixH.dll (loaded by name when the program has not
// loaded it yet, and kept). Waits at most mutexWaitMs for mutex R (an
// abandoned mutex is taken over). Returns T, or 0 when nothing was compiled
// (no block, no hook library or export, mutex not obtained; *mutexMissed
// tells the last): the region then keeps its previous content. *result,
// when given, tells how many entries were left out for want of room.
uint32_t CompileMenuRegion(HWND tree, const std::string& root, HANDLE mutex, SharedBlock* block,
                           CompileResult* result, DWORD mutexWaitMs, bool* mutexMissed);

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
MenuEntry ReadMenuHierarchy(HWND tree, const std::string& root);

// The path-table string of a leaf at path: a text favourite's or separator's
// first line (CR LF cut), a shortcut's target (a folder's with a trailing
// backslash, read without resolving); empty when it cannot be read, and for
// an empty submenu.
std::string LeafTableString(const std::string& path, int kind);

}  // namespace trv
