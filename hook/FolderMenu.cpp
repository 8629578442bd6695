// The Favourites and Recent menus of a pressed button (not yet shown).
#include "Hook.h"

void ShowFolderMenu(trv::WindowSlot*, int, const RECT&) {}
