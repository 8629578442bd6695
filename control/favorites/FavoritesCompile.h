// Compiling the favourites store into the shared block's menu region
// (MenuRegion.h), and the store's hierarchy as the menu compiler reads it.
#pragma once
#include <windows.h>

#include <cstdint>

#include "FavoritesStore.h"
#include "MenuRegion.h"
#include "SharedBlock.h"

namespace trv {

// Compiles the hierarchy of store's tree into block (see CompileMenuRegion).
// A compile into the store's shared block that did not get mutex R is tried
// again later (FavoritesStore::RetryCompileLater). Callers that show the
// menu themselves while the hooks are off (the page's menu button, the tray
// icon) pass a zeroed block of their own and read it right after, on the
// same thread.
uint32_t CompileFavoritesMenu(const FavoritesStore& store, SharedBlock* block,
                              CompileResult* result = nullptr, DWORD mutexWaitMs = kMutexWaitMs);

// The hierarchy with each leaf's path-table string, read from the files.
MenuEntry ReadMenuHierarchy(const FavoritesStore& store);

}  // namespace trv
