#include "AboutDlg.h"

#include <shellapi.h>

#include <vector>

#include "Companion.h"
#include "HtmlHelp.h"
#include "dialogs/AboutDlg_ids.h"
#include "resource_ids.h"

#ifndef TRV_ABOUT_WEB
#define TRV_ABOUT_WEB ""
#endif
#ifndef TRV_ABOUT_MAIL
#define TRV_ABOUT_MAIL ""
#endif

namespace {

const COLORREF kLinkColour = RGB(0, 0, 255);
const int kLinks[] = {IDC_ABOUT_MAIL, IDC_ABOUT_WEB};

std::string ControlText(HWND control) {
  char text[512] = "";
  GetWindowTextA(control, text, sizeof text);
  return text;
}

RECT ClientRectOf(HWND dialog, HWND control) {
  RECT r;
  GetWindowRect(control, &r);
  MapWindowPoints(nullptr, dialog, (POINT*)&r, 2);
  return r;
}

void ShellOpen(const std::string& target) {
  ShellExecuteA(nullptr, nullptr, target.c_str(), nullptr, ".\\", SW_SHOW);
}

std::string OwnPath() {
  char path[MAX_PATH] = "";
  DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  // A result of MAX_PATH means the path was cut off, so it counts as unknown.
  return n > 0 && n < MAX_PATH ? std::string(path, n) : "";
}

// Which programs this package serves: the 64-bit one also serves 32-bit
// programs while its companion runs.
std::string ServingText() {
  if (sizeof(void*) == 4) return "";
  switch (CompanionProcess::CurrentState()) {
    case CompanionProcess::State::kServing: return framework::LoadResString(IDS_ABOUT_SERVES_BOTH);
    case CompanionProcess::State::kNotServed: return framework::LoadResString(IDS_ABOUT_NOT_SERVED);
    case CompanionProcess::State::kNotServedHere: return framework::LoadResString(IDS_ABOUT_NOT_SERVED_HERE);
    default: return "";
  }
}

}  // namespace

trv::ProgramVersion ReadModuleVersion(const std::string& modulePath) {
  trv::ProgramVersion version;
  DWORD handle = 0;
  DWORD size = GetFileVersionInfoSizeA(modulePath.c_str(), &handle);
  if (size == 0) return version;
  std::vector<char> data(size);
  VS_FIXEDFILEINFO* info = nullptr;
  UINT infoSize = 0;
  if (GetFileVersionInfoA(modulePath.c_str(), 0, size, data.data()) &&
      VerQueryValueA(data.data(), "\\", (void**)&info, &infoSize) && info &&
      infoSize >= sizeof *info && info->dwSignature == VS_FFI_SIGNATURE)
    version = trv::VersionFromFileVersion(info->dwFileVersionMS, info->dwFileVersionLS);
  return version;
}

CAboutDlg::CAboutDlg()
    : Dialog(IDD_ABOUT), webAddress(TRV_ABOUT_WEB), mailAddress(TRV_ABOUT_MAIL), openLink(ShellOpen) {
  openHelp = [this] { trv::ShowHelpTopic(hwnd(), helpFile, trv::kFirstHelpTopic); };
}

void CAboutDlg::DoDataExchange(framework::DataExchange& dx) {
  dx.Text(IDC_ABOUT_CONFIG, configFolder);
  dx.Text(IDC_ABOUT_CONFIG_NOTE, configNote);
}

bool CAboutDlg::OnInit() {
  HWND versionText = Item(IDC_ABOUT_VERSION);
  trv::ProgramVersion version =
      ReadModuleVersion(versionModule.empty() ? OwnPath() : versionModule);
  SetWindowTextA(versionText, trv::FormatVersionText(ControlText(versionText), version).c_str());
  SetDlgItemTextA(hwnd(), IDC_ABOUT_PACKAGE,
                  framework::LoadResString(sizeof(void*) == 8 ? IDS_ABOUT_PACKAGE64 : IDS_ABOUT_PACKAGE32).c_str());
  SetDlgItemTextA(hwnd(), IDC_ABOUT_SERVING, ServingText().c_str());

  std::string web = webAddress;
  if (web.empty() && trv::HelpCanOpen(helpFile)) web = framework::LoadResString(IDS_ABOUT_HELP_LINK);
  SetDlgItemTextA(hwnd(), IDC_ABOUT_WEB, web.c_str());
  SetDlgItemTextA(hwnd(), IDC_ABOUT_MAIL, mailAddress.c_str());

  handCursor_ = LoadCursorA(framework::ResourceModule(), MAKEINTRESOURCEA(IDC_LINK_HAND));
  for (int id : kLinks) FitLinkToText(id);
  return Dialog::OnInit();
}

// The link's rectangle is what the mouse hits: it ends where its text ends.
void CAboutDlg::FitLinkToText(int id) {
  HWND link = Item(id);
  if (!link) return;
  std::string text = ControlText(link);
  RECT r = ClientRectOf(hwnd(), link);
  HDC dc = GetDC(hwnd());
  // Measures with the dialog's font, the one PaintLinks derives its underlined font from.
  HGDIOBJ old = SelectObject(dc, (HFONT)SendMessageA(hwnd(), WM_GETFONT, 0, 0));
  SIZE extent = {};
  GetTextExtentPoint32A(dc, text.c_str(), (int)text.size(), &extent);
  SelectObject(dc, old);
  ReleaseDC(hwnd(), dc);
  // Only ever narrows: a control 200 wide with text of 120 becomes 120, while text of 250 leaves
  // it at 200. Empty text changes nothing.
  if (extent.cx > 0 && extent.cx < r.right - r.left)
    SetWindowPos(link, nullptr, 0, 0, extent.cx, r.bottom - r.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int CAboutDlg::LinkAt(POINT client) const {
  POINT screen = client;
  ClientToScreen(hwnd(), &screen);
  for (int id : kLinks) {
    RECT r;
    if (Item(id) && !ControlText(Item(id)).empty() && GetWindowRect(Item(id), &r) &&
        PtInRect(&r, screen))
      return id;
  }
  return 0;
}

void CAboutDlg::OpenLink(int id) {
  if (id == IDC_ABOUT_MAIL)
    openLink("mailto:" + mailAddress);
  else if (id == IDC_ABOUT_WEB && !webAddress.empty())
    openLink(webAddress);
  else if (id == IDC_ABOUT_WEB && openHelp)
    openHelp();
}

INT_PTR CAboutDlg::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_MOUSEMOVE: {
      POINT pt = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
      SetCursor(LinkAt(pt) && handCursor_ ? handCursor_ : LoadCursorA(nullptr, IDC_ARROW));
      break;
    }
    case WM_SETCURSOR: {
      // Keeps the dialog's class cursor from flickering over a link.
      POINT pt;
      GetCursorPos(&pt);
      ScreenToClient(hwnd(), &pt);
      if ((HWND)wParam == hwnd() && LOWORD(lParam) == HTCLIENT && LinkAt(pt) && handCursor_) {
        SetCursor(handCursor_);
        SetMsgResult(TRUE);
        return TRUE;
      }
      break;
    }
    case WM_LBUTTONDOWN: {
      POINT pt = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
      OpenLink(LinkAt(pt));
      break;
    }
    case WM_PAINT:
      PaintLinks();
      return TRUE;
  }
  return Dialog::OnMessage(msg, wParam, lParam);
}

void CAboutDlg::PaintLinks() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd(), &ps);
  HFONT font = (HFONT)SendMessageA(hwnd(), WM_GETFONT, 0, 0);
  LOGFONTA lf = {};
  HFONT underlined = nullptr;
  if (font && GetObjectA(font, sizeof lf, &lf)) {
    lf.lfUnderline = TRUE;
    underlined = CreateFontIndirectA(&lf);
  }
  HGDIOBJ old = SelectObject(dc, underlined ? underlined : font);
  SetTextColor(dc, kLinkColour);
  SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
  SetBkMode(dc, OPAQUE);
  for (int id : kLinks) {
    HWND link = Item(id);
    if (!link) continue;
    std::string text = ControlText(link);
    RECT r = ClientRectOf(hwnd(), link);
    // DT_NOPREFIX shows an ampersand in a web address as it is instead of underlining the next
    // letter.
    DrawTextA(dc, text.c_str(), (int)text.size(), &r, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
  }
  // The font must be out of the device context before it is deleted.
  SelectObject(dc, old);
  if (underlined) DeleteObject(underlined);
  EndPaint(hwnd(), &ps);
}

void ShowAboutBox(HWND owner, const std::string& configFolder, const std::string& configNote,
                  const std::string& helpFile) {
  CAboutDlg about;
  about.configFolder = configFolder;
  about.configNote = configNote;
  about.helpFile = helpFile;
  about.DoModal(owner);
}
