// Help for the control program's dialogs. HTML Help (hhctrl.ocx) is bound at
// run time from the system folder, so the program starts without it; a
// missing help file or a missing HTML Help does nothing.
#pragma once
#include <windows.h>

#include <string>

namespace trv {

// Opens `topic` (for example "::/html/item_props.html>popup") of `helpFile`;
// returns the help window, or null when nothing was shown.
HWND ShowHelpTopic(HWND owner, const std::string& helpFile, const char* topic);

// Whether help can be shown at all: the help file is there and so is HTML
// Help (looked for, not loaded).
bool HelpCanOpen(const std::string& helpFile);

// The help file's first page.
extern const char kFirstHelpTopic[];

// Opens the topic mapped to `context` in `helpFile`.
HWND ShowHelpContext(HWND owner, const std::string& helpFile, DWORD context);

// Shows the pop-up text `context` of the help file's "cshelp.txt" at the
// centre of `control` (the HTML Help form of a WinHelp context pop-up).
void ShowHelpPopup(HWND control, const std::string& helpFile, DWORD context);

// Closes every help window the program opened (WinHelp and HTML Help).
void CloseHelp(HWND owner, const std::string& helpFile);

}  // namespace trv
