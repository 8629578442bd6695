// Shortcut files (.lnk) through the shell-link COM objects. Every call creates
// its own link object and releases it before returning; the caller must have
// initialised COM on the calling thread (the program calls OleInitialize at
// start). Paths are ANSI, at most 259 characters plus the terminator; every
// text output is a 260-byte buffer and comes back zero-terminated.
// Results are COM statuses: 0 = success, negative = failure.
#pragma once
#include <windows.h>

namespace trv {

// Description of a shortcut the favourites store owns: "ObranticVM %d" with the
// item's order number.
constexpr const char kShortcutMarker[] = "ObranticVM";

// Writes (or overwrites) `linkFile` as a shortcut to `target`; `description`
// may be null. A target the shell rejects is reported and nothing is saved.
HRESULT CreateShortcut(const char* target, const char* linkFile, const char* description);

// Reads `linkFile`. Every output may be null. `target` is emptied first and
// stays empty when the file is no shortcut or has no target; `findData`
// receives the target's attributes as the shortcut records them. With
// `resolve` non-zero the shell resolves the shortcut first, without user
// interface, updating it when the target moved. `showCmd` defaults to
// SW_SHOWNORMAL. Returns the first failing status, else the last step's.
HRESULT ReadShortcut(HWND owner, const char* linkFile, WIN32_FIND_DATAA* findData,
                     char* target, char* description, BOOL resolve,
                     char* workingDir = nullptr, char* arguments = nullptr,
                     int* showCmd = nullptr);

// Saves a copy of the shortcut `linkFile` as `saveAs` that leads to
// `target`: arguments, working folder, icon, show command, hot key and
// description stay as they were. `saveAs` is written or overwritten.
HRESULT CopyShortcut(const char* linkFile, const char* target, const char* saveAs);

// Sets the description of an existing shortcut to "ObranticVM <number>".
HRESULT MarkShortcut(const char* linkFile, int number);

// The failures "SetPath failed!", "SetDescription failed!", "GetPath failed!"
// and "GetDescription failed!" are shown in a modal message box. Tests (or a
// caller with its own reporting) replace that here; null restores the box.
// Returns the previous function.
typedef void (*ShortcutMessageFn)(HWND owner, const char* text);
ShortcutMessageFn SetShortcutMessageFn(ShortcutMessageFn fn);

}  // namespace trv
