#include "HtmlHelp.h"

#include <htmlhelp.h>

namespace trv {
namespace {

typedef HWND(WINAPI* HtmlHelpAProc)(HWND, LPCSTR, UINT, DWORD_PTR);

HMODULE g_hhctrl = nullptr;
HtmlHelpAProc g_htmlHelp = nullptr;

// From the system folder only: a hhctrl.ocx next to the program or in the
// current folder is never loaded.
std::string HtmlHelpPath() {
  char path[MAX_PATH];
  UINT n = GetSystemDirectoryA(path, MAX_PATH);
  const char name[] = "\\hhctrl.ocx";
  if (n == 0 || n + sizeof name > MAX_PATH) return "";
  lstrcatA(path, name);
  return path;
}

HtmlHelpAProc BindHtmlHelp() {
  if (g_htmlHelp || g_hhctrl) return g_htmlHelp;
  std::string path = HtmlHelpPath();
  if (path.empty()) return nullptr;
  g_hhctrl = LoadLibraryA(path.c_str());
  if (g_hhctrl) g_htmlHelp = (HtmlHelpAProc)GetProcAddress(g_hhctrl, "HtmlHelpA");
  return g_htmlHelp;
}

bool FileExists(const std::string& path) {
  return !path.empty() && GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

const char kFirstHelpTopic[] = "::/html/overview.html";

bool HelpCanOpen(const std::string& helpFile) {
  return FileExists(helpFile) && (g_htmlHelp || FileExists(HtmlHelpPath()));
}

HWND ShowHelpTopic(HWND owner, const std::string& helpFile, const char* topic) {
  if (!FileExists(helpFile)) return nullptr;
  HtmlHelpAProc htmlHelp = BindHtmlHelp();
  if (!htmlHelp) return nullptr;
  // topic is appended as it stands, so the caller supplies the "::/" that separates it from the
  // file name.
  std::string address = helpFile + topic;
  return htmlHelp(owner, address.c_str(), HH_DISPLAY_TOPIC, 0);
}

HWND ShowHelpContext(HWND owner, const std::string& helpFile, DWORD context) {
  if (!FileExists(helpFile)) return nullptr;
  HtmlHelpAProc htmlHelp = BindHtmlHelp();
  if (!htmlHelp) return nullptr;
  return htmlHelp(owner, helpFile.c_str(), HH_HELP_CONTEXT, context);
}

void ShowHelpPopup(HWND control, const std::string& helpFile, DWORD context) {
  if (!FileExists(helpFile)) return;
  HtmlHelpAProc htmlHelp = BindHtmlHelp();
  if (!htmlHelp) return;
  RECT r;
  GetWindowRect(control, &r);
  HH_POPUP popup = {};
  popup.cbStruct = sizeof popup;
  popup.idString = context;
  // The popup is placed at the control's centre in screen coordinates: edges at 100 and 180 give
  // 140.
  popup.pt.x = (r.left + r.right) / 2;
  popup.pt.y = (r.top + r.bottom) / 2;
  // -1 asks for the default colours, and below for the default margins.
  popup.clrForeground = (COLORREF)-1;
  popup.clrBackground = (COLORREF)-1;
  SetRect(&popup.rcMargins, -1, -1, -1, -1);
  std::string texts = helpFile + "::/cshelp.txt";
  htmlHelp(control, texts.c_str(), HH_DISPLAY_TEXT_POPUP, (DWORD_PTR)&popup);
}

void CloseHelp(HWND owner, const std::string& helpFile) {
  if (!helpFile.empty()) WinHelpA(owner, helpFile.c_str(), HELP_QUIT, 0);
  // Only when help was shown in this run: closing must not load HTML Help.
  if (g_htmlHelp) g_htmlHelp(nullptr, nullptr, HH_CLOSE_ALL, 0);
}

}  // namespace trv
