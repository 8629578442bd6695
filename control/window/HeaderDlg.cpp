/*
 * Shows the information page in one of two ways and passes requests to hide the panel on to the
 * parent window. LoadPage picks the installed or the built-in page and tries the HTML view; if
 * that fails, ShowPlainText puts the same page into the dialog's own controls. From then on view_
 * is the switch: OnSize and OnTimer go by whether it is set. LoadPage needs the dialog's window to
 * exist.
 */
#include "HeaderDlg.h"

#include "HtmlView.h"
#include "dialogs/HeaderDlg_ids.h"
#include "dialogs/TrevixDlg_ids.h"
#include "resource_ids.h"

namespace {

const UINT_PTR kBindTimer = 1;
const UINT kBindIntervalMs = 250;
// An info page larger than this is not a page of ours.
const DWORD kMaxPageBytes = 256 * 1024;

bool IsFile(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string ReadSmallFile(const std::string& path) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "";
  std::string data;
  DWORD size = GetFileSize(file, nullptr);
  if (size != INVALID_FILE_SIZE && size <= kMaxPageBytes) {
    data.resize(size);
    DWORD got = 0;
    // An empty file is not read at all. A failed read counts as no bytes, and the resize below
    // cuts the buffer to what really arrived.
    if (!size || !ReadFile(file, &data[0], size, &got, nullptr)) got = 0;
    data.resize(got);
  }
  CloseHandle(file);
  return data;
}

std::string HtmlResource(HMODULE module, UINT id) {
  HRSRC res = FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(23));
  if (!res) return "";
  // Resource data has no terminator, so the length comes from SizeofResource. The memory belongs
  // to the module and is not freed; the caller gets a copy.
  const char* data = static_cast<const char*>(LockResource(LoadResource(module, res)));
  return data ? std::string(data, SizeofResource(module, res)) : "";
}

std::string ModulePath(HMODULE module) {
  char path[MAX_PATH] = "";
  DWORD n = GetModuleFileNameA(module, path, MAX_PATH);
  return n > 0 && n < MAX_PATH ? std::string(path, n) : "";
}

RECT ClientRect(HWND hwnd) {
  RECT r;
  GetClientRect(hwnd, &r);
  return r;
}

}  // namespace

HeaderDlg::HeaderDlg(std::string programFolder)
    : Dialog(IDD_HEADER), programFolder_(std::move(programFolder)) {}

HeaderDlg::~HeaderDlg() {
  // HtmlView is only declared in the header, so this destructor has to be defined where the type
  // is complete.
  view_.reset();
  if (titleFont_) DeleteObject(titleFont_);
}

void HeaderDlg::LoadPage() {
  if (pageLoaded_) return;
  // Set before the work starts: a failed attempt is not repeated, and later calls do nothing.
  pageLoaded_ = true;
  std::string info = programFolder_ + "info\\info.htm";
  if (IsFile(info)) installedPage_ = info;

  std::string builtIn = ModulePath(framework::ResourceModule());
  std::string url = !installedPage_.empty() ? "file://" + installedPage_
                    : !builtIn.empty()      ? "res://" + builtIn + "/" + std::to_string(IDR_HTML_HEADER)
                                            : "";
  if (url.empty() || !ShowHtml(url)) ShowPlainText();
}

bool HeaderDlg::ShowHtml(const std::string& url) {
  auto view = std::make_unique<HtmlView>();
  // view_ is set only after both calls succeed. On failure the local view is destroyed, view_
  // stays null and the plain controls are still visible for ShowPlainText.
  if (!view->Create(hwnd(), IDC_HEADER_HTML, ClientRect(hwnd())) || !view->Navigate(url))
    return false;
  view_ = std::move(view);
  for (int id : {IDC_HEADER_TITLE, IDC_HEADER_TEXT, IDC_HEADER_HIDE}) ShowWindow(Item(id), SW_HIDE);
  // The timer repeats until OnDestroy, so a page that is not ready at one tick gets another
  // attempt at the next.
  SetTimer(hwnd(), kBindTimer, kBindIntervalMs, nullptr);
  return true;
}

std::string HeaderDlg::PageHtml() const {
  if (!installedPage_.empty()) return ReadSmallFile(installedPage_);
  return HtmlResource(framework::ResourceModule(), IDR_HTML_HEADER);
}

void HeaderDlg::ShowPlainText() {
  trv::PlainPage page = trv::HtmlToPlainText(PageHtml());
  HFONT font = (HFONT)SendMessageA(hwnd(), WM_GETFONT, 0, 0);
  LOGFONTA lf = {};
  if (font && GetObjectA(font, sizeof lf, &lf)) {
    lf.lfWeight = FW_BOLD;
    // Half as large again, with the sign kept: -12 becomes -18.
    lf.lfHeight = lf.lfHeight * 3 / 2;
    titleFont_ = CreateFontIndirectA(&lf);
    if (titleFont_) SendMessageA(Item(IDC_HEADER_TITLE), WM_SETFONT, (WPARAM)titleFont_, FALSE);
  }
  SetDlgItemTextA(hwnd(), IDC_HEADER_TITLE, page.title.c_str());
  RECT r = ClientRect(hwnd());
  LayOutPlainText(r.right, r.bottom);
  SetDlgItemTextA(hwnd(), IDC_HEADER_TEXT, page.text.c_str());
}

// Title at the top, the hide button at the bottom, the text in between.
void HeaderDlg::LayOutPlainText(int cx, int cy) {
  HWND title = Item(IDC_HEADER_TITLE), text = Item(IDC_HEADER_TEXT), hide = Item(IDC_HEADER_HIDE);
  if (!title || !text || !hide) return;
  // Dialog units, so the spacing follows the font: base units of 8 by 16 pixels make both values
  // 8.
  RECT unit = {4, 4, 4, 4};
  MapDialogRect(hwnd(), &unit);
  int margin = unit.left, gap = unit.top;
  RECT t, h;
  GetWindowRect(title, &t);
  GetWindowRect(hide, &h);
  int titleHeight = t.bottom - t.top, hideHeight = h.bottom - h.top;
  int width = cx - 2 * margin;
  if (width < 1) width = 1;
  // Worked from both ends towards the middle. With cy 300, margin and gap 8, title 20 and button
  // 24 high, hideTop is 268, textTop 36 and the text 224 high. In a panel too low for all three
  // the text height stops at 0.
  int hideTop = cy - margin - hideHeight;
  int textTop = margin + titleHeight + gap;
  MoveWindow(title, margin, margin, width, titleHeight, TRUE);
  MoveWindow(hide, margin, hideTop, width, hideHeight, TRUE);
  int textHeight = hideTop - gap - textTop;
  MoveWindow(text, margin, textTop, width, textHeight > 0 ? textHeight : 0, TRUE);
}

// The plain view looks like a page: window colours rather than the dialog's.
INT_PTR HeaderDlg::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
      if (msg != WM_CTLCOLORDLG) {
        SetTextColor((HDC)wParam, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor((HDC)wParam, GetSysColor(COLOR_WINDOW));
      }
      // These messages take the brush as the direct return value. A system colour brush is not
      // ours to delete.
      return (INT_PTR)GetSysColorBrush(COLOR_WINDOW);
  }
  return Dialog::OnMessage(msg, wParam, lParam);
}

void HeaderDlg::OnSize(UINT type, int cx, int cy) {
  if (type == SIZE_MINIMIZED) return;
  if (view_) {
    MoveWindow(view_->hwnd(), 0, 0, cx, cy, TRUE);
  } else {
    LayOutPlainText(cx, cy);
  }
}

void HeaderDlg::OnTimer(UINT_PTR id) {
  if (id != kBindTimer || !view_) return;
  // The callback keeps the window handle, not this, so it never touches the dialog object.
  HWND self = hwnd();
  // Posted: the click arrives inside the HTML engine's own call.
  view_->BindClicks({"ButtonOK", "ButtonCancel"}, [self](const std::string& element) {
    PostMessageA(self, WM_COMMAND, element == "ButtonOK" ? IDOK : IDCANCEL, 0);
  });
}

bool HeaderDlg::OnCommand(int code, int id, HWND control) {
  if (id == IDC_HEADER_HIDE && code == BN_CLICKED) {
    OnOK();
    return true;
  }
  return Dialog::OnCommand(code, id, control);
}

void HeaderDlg::OnOK() { HideThroughParent(); }

void HeaderDlg::OnCancel() { HideThroughParent(); }

void HeaderDlg::HideThroughParent() {
  HWND parent = GetParent(hwnd());
  // The command is a toggle: sent for a hidden panel, it would bring the panel back. The parent
  // sees it as a click on its own button.
  if (parent && IsWindowVisible(hwnd()))
    PostMessageA(parent, WM_COMMAND, MAKEWPARAM(IDC_HEADER_TOGGLE, BN_CLICKED),
                 (LPARAM)GetDlgItem(parent, IDC_HEADER_TOGGLE));
}

void HeaderDlg::OnDestroy() {
  // Timer and view go while the window still exists; the reset in the destructor then finds
  // nothing left to do.
  KillTimer(hwnd(), kBindTimer);
  view_.reset();
}

std::unique_ptr<HeaderDlg> CreateHeaderPanel(HWND parent, const std::string& programFolder) {
  auto panel = std::make_unique<HeaderDlg>(programFolder);
  if (!panel->Create(parent)) return nullptr;
  // SWP_NOSIZE makes the two zeros meaningless; the panel keeps its template size until the parent
  // lays it out.
  SetWindowPos(panel->hwnd(), HWND_BOTTOM, 4, 4, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  return panel;
}
