/*
 * Passes the store's tree, root folder and menu mutex on to the menu reader and compiler.
 */
#include "FavoritesCompile.h"

namespace trv {

MenuEntry ReadMenuHierarchy(const FavoritesStore& store) {
  return ReadMenuHierarchy(store.tree(), store.root());
}

uint32_t CompileFavoritesMenu(const FavoritesStore& store, SharedBlock* block,
                              CompileResult* result, DWORD mutexWaitMs) {
  bool mutexMissed = false;
  uint32_t length = CompileMenuRegion(store.tree(), store.root(), store.menuMutex(), block, result,
                                      mutexWaitMs, &mutexMissed);
  // The retry is only requested here; the length returned is still that of this attempt.
  if (mutexMissed && store.IsSharedBlock(block)) store.RetryCompileLater();
  return length;
}

}  // namespace trv
