// The system's folder chooser and Open dialog, set up as every dialog of
// the program uses them.
#pragma once
#include <windows.h>

#include <string>

namespace framework {

// The folder chooser: file-system folders only, a status line with the
// selected path, an edit box, the new dialog style. It starts on `start`,
// or on the current directory when `start` is empty. False when the user
// cancelled or chose a folder without a file-system path; else *path, and
// the folder's display name when asked for.
bool ChooseFolder(HWND owner, const std::string& title, const std::string& start,
                  std::string* path, std::string* displayName = nullptr);

// The Open dialog for one existing file, resizable, without the read-only
// box. `filter`: pairs of label and pattern, each ending in '\0', the list
// in a second '\0'. False when the user cancelled or comdlg32 cannot be
// loaded; else *path and, when asked for, the file's name alone. comdlg32
// is loaded on the first call: with the printing libraries it brings along
// it would otherwise be a good part of the program's start under Wine.
bool ChooseFileToOpen(HWND owner, const char* filter, std::string* path,
                      std::string* fileName = nullptr);

}  // namespace framework
