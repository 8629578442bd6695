// Sending a dialog to a folder. The folder has been checked by the caller: a
// full path of an existing folder.
#include "Hook.h"

void NavigateToFolder(trv::WindowSlot*, const char*) {}
