// The About box on its real template: the version from a version resource,
// the configuration folder and why it is in use, the links (which are there,
// hand cursor, what a click opens, nothing between them, blue underlined
// drawing), and the version resources of the three shipped binaries.
#include <windows.h>

#include <string>
#include <vector>

#include "AboutDlg.h"
#include "DialogDriver.h"
#include "HtmlHelp.h"
#include "dialogs/AboutDlg_ids.h"
#include "resource_ids.h"
#include "version.h"
#include "wtest.h"

namespace {

const char kProgram[] = "C:\\Trevalis\\Trevix.exe";
const char kHelpFile[] = "C:\\Trevalis\\trevix.chm";
const char kHelpOpened[] = "(help)";

// What the build and the installation give the box.
struct Links {
  std::string web, mail;
  std::string helpFile = kHelpFile;
};
const Links kBothAddresses = {"http://trevalis.test/", "team@trevalis.test"};

struct OpenAbout {
  CAboutDlg dlg;
  std::vector<std::string> opened;
  explicit OpenAbout(const char* versionModule = kProgram, const Links& links = Links()) {
    framework::SetResourceModule(wtest::UseTrvRes());
    dlg.configFolder = "C:\\Documents and Settings\\me\\Application Data\\Obrantic\\trv";
    dlg.versionModule = versionModule;
    dlg.webAddress = links.web;
    dlg.mailAddress = links.mail;
    dlg.helpFile = links.helpFile;
    dlg.openLink = [this](const std::string& target) { opened.push_back(target); };
    dlg.openHelp = [this] { opened.push_back(kHelpOpened); };
    WCHECK(dlg.Create(nullptr));
    SetWindowPos(dlg.hwnd(), HWND_TOPMOST, 20, 20, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    UpdateWindow(dlg.hwnd());
  }
  explicit OpenAbout(const Links& links) : OpenAbout(kProgram, links) {}
  ~OpenAbout() { dlg.Destroy(); }
  HWND hwnd() const { return dlg.hwnd(); }

  // The link's rectangle in client coordinates of the box, the same coordinates that Send puts
  // into the mouse messages. A RECT is converted as two points.
  RECT LinkRect(int id) const {
    RECT r;
    GetWindowRect(dlg.Item(id), &r);
    MapWindowPoints(nullptr, hwnd(), (POINT*)&r, 2);
    return r;
  }
  // Goes straight to the dialog without moving the real pointer. SendMessage returns after the
  // message is handled, so the effect can be checked on the next line.
  void Send(UINT msg, int x, int y) { SendMessageA(hwnd(), msg, 0, MAKELPARAM(x, y)); }
  HCURSOR CursorAfterMoveTo(int x, int y) {
    // Cleared first, so that a handler which sets no cursor gives null and not the cursor left by
    // an earlier move.
    SetCursor(nullptr);
    Send(WM_MOUSEMOVE, x, y);
    return GetCursor();
  }
};

// Two loads of one cursor resource may give two handles: compare the pictures.
bool SameCursor(HCURSOR a, HCURSOR b) {
  ICONINFO ia = {}, ib = {};
  if (!a || !b || !GetIconInfo(a, &ia) || !GetIconInfo(b, &ib)) return false;
  auto bits = [](HBITMAP bitmap) {
    // Zeroed, so that a bitmap GetObject cannot describe gives an empty vector.
    BITMAP bm = {};
    GetObjectA(bitmap, sizeof bm, &bm);
    std::vector<char> data(bm.bmWidthBytes * bm.bmHeight);
    if (!data.empty()) GetBitmapBits(bitmap, (LONG)data.size(), data.data());
    return data;
  };
  // Equal means the same hotspot and the same mask bits; the colour bitmaps take no part.
  bool same = ia.xHotspot == ib.xHotspot && ia.yHotspot == ib.yHotspot &&
              bits(ia.hbmMask) == bits(ib.hbmMask);
  // GetIconInfo hands over copies that the caller must delete. A black and white cursor has no
  // colour bitmap, hence the test for null.
  for (HBITMAP bitmap : {ia.hbmMask, ia.hbmColor, ib.hbmMask, ib.hbmColor})
    if (bitmap) DeleteObject(bitmap);
  return same;
}

POINT Centre(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

BOOL CALLBACK FindHelpWindow(HWND hwnd, LPARAM found) {
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  if (pid != GetCurrentProcessId() || wtest::WindowClass(hwnd) != "HH Parent") return TRUE;
  *reinterpret_cast<HWND*>(found) = hwnd;
  return FALSE;
}

// A top-level HTML Help window of this process.
HWND HelpWindow() {
  HWND found = nullptr;
  EnumWindows(FindHelpWindow, (LPARAM)&found);
  return found;
}

void PumpFor(DWORD ms) {
  DWORD start = GetTickCount();
  MSG msg;
  while (GetTickCount() - start < ms) {
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    Sleep(10);
  }
}

// Stays at zeros and empty texts when the file has no version resource or cannot be read.
struct FileVersion {
  DWORD ms = 0, ls = 0;
  std::string product, description, text;
};

FileVersion ReadFileVersion(const std::string& path) {
  FileVersion v;
  DWORD handle = 0;
  DWORD size = GetFileVersionInfoSizeA(path.c_str(), &handle);
  std::vector<char> data(size ? size : 1);
  if (!size || !GetFileVersionInfoA(path.c_str(), 0, size, data.data())) return v;
  VS_FIXEDFILEINFO* info = nullptr;
  UINT n = 0;
  // The pointers VerQueryValue gives lead into `data`, so numbers and texts are copied out before
  // the buffer goes.
  if (VerQueryValueA(data.data(), "\\", (void**)&info, &n) && info) {
    v.ms = info->dwFileVersionMS;
    v.ls = info->dwFileVersionLS;
  }
  auto text = [&](const char* name) {
    char* value = nullptr;
    // The key names one string table by language and code page; strings kept under another table
    // come back empty.
    std::string key = std::string("\\StringFileInfo\\040904b0\\") + name;
    return VerQueryValueA(data.data(), key.c_str(), (void**)&value, &n) && value ? std::string(value)
                                                                                : std::string();
  };
  v.product = text("ProductName");
  v.description = text("FileDescription");
  v.text = text("FileVersion");
  return v;
}

}  // namespace

WTEST(About, ShowsTheProgramsVersionAndTheConfigurationFolder) {
  OpenAbout about;
  std::string expected = std::string("Version ") + TRV_VERSION_TEXT;
  // The suffix is expected only for a non-zero beta number, as the header's text holds just the
  // three other numbers.
  if (TRV_VERSION_BETA) expected += " Beta " + std::to_string(TRV_VERSION_BETA);
  WCHECK_STR(wtest::ItemText(about.hwnd(), IDC_ABOUT_VERSION).c_str(), expected.c_str());
  WCHECK_STR(wtest::ItemText(about.hwnd(), IDC_ABOUT_CONFIG).c_str(),
             "C:\\Documents and Settings\\me\\Application Data\\Obrantic\\trv");
  std::vector<std::string> clipped = wtest::ClippedTexts(about.hwnd());
  for (const std::string& c : clipped) std::printf("  clipped: %s\n", c.c_str());
  WCHECK(clipped.empty());
}

// When the default folder stands in for the one asked for, the box says why.
WTEST(About, ShowsWhyTheFolderAskedForIsNotInUse) {
  {
    // This box lives in its own scope, so it is destroyed before the second one is created.
    OpenAbout about;
    WCHECK_STR(wtest::ItemText(about.hwnd(), IDC_ABOUT_CONFIG_NOTE).c_str(), "");
  }
  // OpenAbout creates its box in the constructor, which would leave no moment to set the note
  // before Create.
  CAboutDlg dlg;
  dlg.configFolder = "C:\\Documents and Settings\\me\\Application Data\\Obrantic\\trv";
  dlg.configNote = "\\\\server\\share\\Trevalis settings cannot be reached: this run uses " +
                   dlg.configFolder + ".";
  dlg.versionModule = kProgram;
  WCHECK(dlg.Create(nullptr));
  ShowWindow(dlg.hwnd(), SW_SHOWNA);
  WCHECK_STR(wtest::ItemText(dlg.hwnd(), IDC_ABOUT_CONFIG_NOTE).c_str(), dlg.configNote.c_str());
  std::vector<std::string> clipped = wtest::ClippedTexts(dlg.hwnd());
  for (const std::string& c : clipped) std::printf("  clipped: %s\n", c.c_str());
  WCHECK(clipped.empty());
  dlg.Destroy();
}

WTEST(About, AModuleWithoutVersionShowsZeros) {
  char self[MAX_PATH];
  // The test program itself serves as the module without a version resource.
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  OpenAbout about(self);
  WCHECK_STR(wtest::ItemText(about.hwnd(), IDC_ABOUT_VERSION).c_str(), "Version 0.0.0");
}

// No link leads nowhere: without addresses from the build the first link
// opens the help file, and only while there is one; no mail link.
WTEST(About, LinkTextsNameOnlyWhatTheyOpen) {
  std::string help = framework::LoadResString(IDS_ABOUT_HELP_LINK);
  WCHECK(!help.empty());
  struct Case {
    Links links;
    std::string web, mail;
  } cases[] = {
      {Links(), help, ""},
      {{"", "", "C:\\Trevalis\\missing-help.chm"}, "", ""},
      {kBothAddresses, kBothAddresses.web, kBothAddresses.mail},
      {{"http://trevalis.test/", ""}, "http://trevalis.test/", ""},
      {{"", "team@trevalis.test"}, help, "team@trevalis.test"},
  };
  for (const Case& c : cases) {
    OpenAbout about(c.links);
    std::string web = wtest::ItemText(about.hwnd(), IDC_ABOUT_WEB);
    std::string mail = wtest::ItemText(about.hwnd(), IDC_ABOUT_MAIL);
    std::printf("  web \"%s\", mail \"%s\"\n", web.c_str(), mail.c_str());
    WCHECK_STR(web, c.web);
    WCHECK_STR(mail, c.mail);
  }
}

WTEST(About, HandCursorOnlyOverTheLinks) {
  HCURSOR hand = LoadCursorA(wtest::UseTrvRes(), MAKEINTRESOURCEA(IDC_LINK_HAND));
  HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
  WCHECK(hand != nullptr);
  WCHECK(!SameCursor(hand, arrow));
  {
    OpenAbout about(kBothAddresses);
    RECT mail = about.LinkRect(IDC_ABOUT_MAIL), web = about.LinkRect(IDC_ABOUT_WEB);
    POINT m = Centre(mail), w = Centre(web);
    WCHECK(SameCursor(about.CursorAfterMoveTo(m.x, m.y), hand));
    WCHECK(SameCursor(about.CursorAfterMoveTo(w.x, w.y), hand));
    // Between the two lines, right of the shorter text, and far away: the arrow.
    int between = (web.bottom + mail.top) / 2;
    WCHECK(web.bottom <= between && between < mail.top);
    WCHECK(about.CursorAfterMoveTo(w.x, between) == arrow);
    WCHECK(about.CursorAfterMoveTo(mail.right + 4, m.y) == arrow);
    WCHECK(about.CursorAfterMoveTo(2, 2) == arrow);
  }
  // The help link is a link; where no mail address stands there is none.
  OpenAbout about;
  POINT m = Centre(about.LinkRect(IDC_ABOUT_MAIL)), w = Centre(about.LinkRect(IDC_ABOUT_WEB));
  WCHECK(SameCursor(about.CursorAfterMoveTo(w.x, w.y), hand));
  WCHECK(about.CursorAfterMoveTo(m.x, m.y) == arrow);
}

WTEST(About, ClicksOpenTheLinkTargets) {
  {
    OpenAbout about(kBothAddresses);
    RECT mail = about.LinkRect(IDC_ABOUT_MAIL), web = about.LinkRect(IDC_ABOUT_WEB);
    POINT m = Centre(mail), w = Centre(web);
    about.Send(WM_LBUTTONDOWN, w.x, (web.bottom + mail.top) / 2);
    about.Send(WM_LBUTTONDOWN, mail.right + 4, m.y);
    WCHECK_EQ(about.opened.size(), 0u);
    about.Send(WM_LBUTTONDOWN, m.x, m.y);
    about.Send(WM_LBUTTONDOWN, w.x, w.y);
    WCHECK_EQ(about.opened.size(), 2u);
    if (about.opened.size() == 2) {
      WCHECK_STR(about.opened[0], "mailto:" + kBothAddresses.mail);
      WCHECK_STR(about.opened[1], kBothAddresses.web);
    }
  }
  // Without addresses: the help file's first page, and nothing where the mail link was.
  for (const Links& links : {Links(), Links{"", "", "C:\\Trevalis\\missing-help.chm"}}) {
    OpenAbout about(links);
    POINT m = Centre(about.LinkRect(IDC_ABOUT_MAIL)), w = Centre(about.LinkRect(IDC_ABOUT_WEB));
    about.Send(WM_LBUTTONDOWN, m.x, m.y);
    about.Send(WM_LBUTTONDOWN, w.x, w.y);
    std::vector<std::string> expected;
    if (links.helpFile == kHelpFile) expected.push_back(kHelpOpened);
    WCHECK(about.opened == expected);
  }
}

// The help link opens the help file's first page in HTML Help, as the
// program's other help does; the window is waited for, briefly.
WTEST(About, TheHelpLinkOpensTheHelpFile) {
  framework::SetResourceModule(wtest::UseTrvRes());
  CAboutDlg dlg;
  dlg.versionModule = kProgram;
  dlg.helpFile = kHelpFile;
  WCHECK(dlg.Create(nullptr));
  ShowWindow(dlg.hwnd(), SW_SHOWNA);
  RECT r;
  GetWindowRect(dlg.Item(IDC_ABOUT_WEB), &r);
  MapWindowPoints(nullptr, dlg.hwnd(), (POINT*)&r, 2);
  POINT w = Centre(r);
  SendMessageA(dlg.hwnd(), WM_LBUTTONDOWN, 0, MAKELPARAM(w.x, w.y));
  HWND help = nullptr;
  for (int i = 0; i < 100 && !(help = HelpWindow()); ++i) PumpFor(50);
  char title[256] = "";
  if (help) GetWindowTextA(help, title, sizeof title);
  std::printf("  help window: %p \"%s\"\n", (void*)help, title);
  WCHECK(help != nullptr);
  trv::CloseHelp(dlg.hwnd(), kHelpFile);
  dlg.Destroy();
}

// Blue pixels along a row near the bottom of a link: the longest run, and
// whether any black text of the hidden static shows through.
void LinkPixels(OpenAbout& about, int id, int* longestRun, int* blacks) {
  RECT r = about.LinkRect(id);
  InvalidateRect(about.hwnd(), nullptr, TRUE);
  UpdateWindow(about.hwnd());
  HDC dc = GetDC(about.hwnd());
  *longestRun = *blacks = 0;
  for (int y = r.top; y < r.bottom; ++y) {
    int run = 0;
    for (int x = r.left; x < r.right; ++x) {
      COLORREF c = GetPixel(dc, x, y);
      run = c == RGB(0, 0, 255) ? run + 1 : 0;
      if (run > *longestRun) *longestRun = run;
      if (c == RGB(0, 0, 0)) ++*blacks;
    }
  }
  ReleaseDC(about.hwnd(), dc);
}

// The texts are drawn in pure blue with an underline: some row near the
// bottom of each link is blue across most of the text's width; no black
// text of the hidden static shows through, and a missing link draws nothing.
WTEST(About, LinksAreDrawnBlueAndUnderlined) {
  OpenAbout about(kBothAddresses);
  for (int id : {IDC_ABOUT_MAIL, IDC_ABOUT_WEB}) {
    RECT r = about.LinkRect(id);
    int longestRun = 0, blacks = 0;
    for (int attempt = 0; attempt < 40; ++attempt) {
      LinkPixels(about, id, &longestRun, &blacks);
      if (longestRun * 4 >= (r.right - r.left) * 3) break;
      Sleep(50);
    }
    std::printf("  link %d: %ld px wide, longest blue row %d px\n", id, r.right - r.left, longestRun);
    WCHECK(longestRun * 4 >= (r.right - r.left) * 3);
    WCHECK_EQ(blacks, 0);
  }
  OpenAbout plain;
  int longestRun = 0, blacks = 0;
  LinkPixels(plain, IDC_ABOUT_MAIL, &longestRun, &blacks);
  WCHECK_EQ(longestRun, 0);
  WCHECK_EQ(blacks, 0);
}

WTEST(About, VersionResourcesOfTheThreeBinaries) {
  // Packed as in the resource: 1.2.3 without beta gives 0x00010002 and 0x00030000.
  const DWORD ms = (TRV_VERSION_MAJOR << 16) | TRV_VERSION_MINOR;
  const DWORD ls = (TRV_VERSION_BUILD << 16) | TRV_VERSION_BETA;
  struct Binary {
    const char* path;
    const char* description;
  } binaries[] = {
      {"C:\\Trevalis\\Trevix.exe", "Trevalis control program"},
      {"C:\\Trevalis\\TrevixH.dll", "Trevalis hook library"},
      {"C:\\Trevalis\\TrvRes.dll", "Trevalis resources"},
  };
  for (const Binary& b : binaries) {
    // A file that cannot be read gives empty texts, which the product name check below reports.
    FileVersion v = ReadFileVersion(b.path);
    std::printf("  %s: %s, %s, %s\n", b.path, v.product.c_str(), v.description.c_str(),
                v.text.c_str());
    WCHECK_EQ(v.ms, ms);
    WCHECK_EQ(v.ls, ls);
    WCHECK_STR(v.product.c_str(), "Trevalis");
    WCHECK_STR(v.description.c_str(), b.description);
    WCHECK_STR(v.text.c_str(), TRV_VERSION_TEXT);
  }
}
