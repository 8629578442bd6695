// Window recognition and the per-window dispatcher, run from CallWndRetProc
// after the window procedure has returned. A window is classified once; its
// property then holds its slot number, or -1 when it is not ours.
#include <cstring>

#include "ExceptionEntry.h"
#include "Hook.h"

using trv::WindowSlot;

namespace {

constexpr int kClassNameMax = 1000;
constexpr int kChildClassMax = 255;
constexpr int kCaptionProbeY = 14;
constexpr INT_PTR kNotHandled = -1;
constexpr UINT_PTR kBrowseMessage = 0x466;  // what a browse-for-folder dialog is sent

template <size_t N>
bool HasControls(HWND hwnd, const int (&ids)[N]) {
  for (int id : ids)
    if (!GetDlgItem(hwnd, id)) return false;
  return true;
}

bool StartsWith(const char* s, const char* prefix) {
  return std::strncmp(s, prefix, std::strlen(prefix)) == 0;
}

bool PathHas(const char* fragment) { return std::strstr(g_exePath, fragment) != nullptr; }

uint32_t HandleValue(HWND hwnd) { return static_cast<uint32_t>(reinterpret_cast<UINT_PTR>(hwnd)); }

void StoreRect(trv::Rect32* out, const RECT& r) {
  out->left = r.left;
  out->top = r.top;
  out->right = r.right;
  out->bottom = r.bottom;
}

// The first child, in z-order, whose class starts with (or, exactly, is) `name`.
HWND FindChildByClass(HWND parent, const char* name, bool exact) {
  char cls[kChildClassMax + 1];
  for (HWND c = GetTopWindow(parent); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (!GetClassNameA(c, cls, sizeof cls)) continue;
    if (exact ? std::strcmp(cls, name) == 0 : StartsWith(cls, name)) return c;
  }
  return nullptr;
}

// Messages the dispatcher acts on; everything else leaves the hook untouched,
// without even a property read.
bool IsDispatchedMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_NULL:
      return static_cast<LPARAM>(wParam) == lParam &&
             (wParam == trv::NAV_MAGIC || wParam == trv::UNROLL_MAGIC);
    case WM_DESTROY: case WM_SIZE: case WM_ACTIVATE: case WM_SETTEXT: case WM_WINDOWPOSCHANGED:
    case WM_SETICON: case WM_NCPAINT: case WM_NCACTIVATE: case WM_INITDIALOG: case WM_COMMAND:
    case WM_SIZING:
      return true;
    default:
      return false;
  }
}

bool IsExamineMessage(UINT msg) {
  return msg == WM_NCPAINT || msg == WM_INITDIALOG || msg == WM_NCACTIVATE;
}

bool IsCompletionMessage(UINT msg) { return msg == WM_SETTEXT || IsExamineMessage(msg); }

// Windows of this process known to carry the property -1, so that their
// messages cost no property read (a round trip to the server under Wine).
// Direct-mapped and lossy: a miss just reads the property. Entries are
// single aligned words, so threads racing on one entry see one window or
// the other, never a mix.
constexpr unsigned kNotHandledCacheSize = 256;
volatile uint32_t g_notHandled[kNotHandledCacheSize];

volatile uint32_t& NotHandledEntry(HWND hwnd) {
  uint32_t h = HandleValue(hwnd);
  return g_notHandled[((h >> 2) ^ (h >> 16)) % kNotHandledCacheSize];
}

}  // namespace

bool IsKnownNotHandled(HWND hwnd) { return NotHandledEntry(hwnd) == HandleValue(hwnd); }

namespace {

void RememberNotHandled(HWND hwnd) { NotHandledEntry(hwnd) = HandleValue(hwnd); }

void ForgetNotHandled(HWND hwnd) {
  volatile uint32_t& e = NotHandledEntry(hwnd);
  if (e == HandleValue(hwnd)) e = 0;
}

const char* const kOffice97Prefixes[] = {"bosa_sdm_Microsoft Word 8", "bosa_sdm_Mso96", "bosa_sdm_XL8"};
const char* const kOffice2000Prefixes[] = {"bosa_sdm_Microsoft Word 9", "bosa_sdm_Mso96", "bosa_sdm_XL9"};
const int kOffice97Controls[] = {39, 36, 44};
const int kOffice97AltControls[] = {48, 51, 56};
const int kOffice2000Controls[] = {45, 48, 53};
const int kOfficeXpControls[] = {51, 54, 59};

template <size_t N>
bool StartsWithAny(const char* s, const char* const (&prefixes)[N]) {
  for (const char* p : prefixes)
    if (StartsWith(s, p)) return true;
  return false;
}

// The Corel/WordPerfect file box: a child dialog holding the folder combo box
// and an "AfxOleControl42".
bool CheckCorel(WindowSlot* s, HWND dlg) {
  HWND inner = FindWindowExA(dlg, nullptr, "#32770", nullptr);
  if (!inner || PathHas("\\winrar.exe") || PathHas("maker.exe")) return false;
  HWND combo = GetDlgItem(inner, 2076);
  if (!combo) {
    for (HWND c = GetTopWindow(inner); c && !combo; c = GetWindow(c, GW_HWNDNEXT)) {
      char cls[kChildClassMax + 1];
      if (GetClassNameA(c, cls, sizeof cls) && std::strcmp(cls, "ComboBox") == 0 && GetDlgItem(c, 1001))
        combo = c;
    }
  }
  if (!combo || !GetDlgItem(combo, 1001) || !FindWindowExA(inner, nullptr, "AfxOleControl42", nullptr))
    return false;
  s->iClass = trv::KIND_COREL;
  s->hwndEdit = HandleValue(combo);
  return true;
}

bool IsBrowseForFolder(HWND dlg) {
  if (!GetDlgItem(dlg, 14145)) return false;
  bool status = GetDlgItem(dlg, 14147) != nullptr;
  if (!status && !GetDlgItem(dlg, 14150)) return false;
  return FindWindowExA(dlg, nullptr, "SHBrowseForFolder ShellNameSpace Control", nullptr) ||
         (status && FindWindowExA(dlg, nullptr, "SysTreeView32", nullptr));
}

// Sub-cases of a "#32770" dialog, in order; true when the buttons go on.
bool CheckDialog(WindowSlot* s, HWND dlg) {
  static const int kDlg5013[] = {5020, 5013, 5015, 4101};
  static const int kFileDialog[] = {1090, 1136, 1089, 1137, 1091};
  static const int kDlg13006[] = {13008, 13006, 13009, 13002, 13007, 13001};
  if (CheckCorel(s, dlg)) return true;
  if (HasControls(dlg, kDlg5013)) {
    s->iClass = trv::KIND_DLG5013;
    s->hwndEdit = HandleValue(GetDlgItem(dlg, 5013));
    return true;
  }
  if (HasControls(dlg, kFileDialog)) {
    HWND name = GetDlgItem(dlg, 1148);
    HWND edit = GetDlgItem(dlg, 1152);
    if (name) {
      s->hwndEdit = HandleValue(name);
      s->hwndEdit2 = HandleValue(edit);
    } else if (edit) {
      s->hwndEdit = HandleValue(edit);
    }
    return name || edit;
  }
  if (IsBrowseForFolder(dlg)) {
    s->dwFlags = trv::SF_BROWSE;
    s->hwndEdit = kBrowseMessage;
    return true;
  }
  if (HasControls(dlg, kDlg13006)) {
    s->hwndEdit = HandleValue(GetDlgItem(dlg, 13006));
    return true;
  }
  return false;
}

bool TakeControl(WindowSlot* s, HWND hwnd, int id) {
  s->hwndEdit = HandleValue(GetDlgItem(hwnd, id));
  return true;
}

// Checks that a window of a known kind has what the library will use, and
// notes the control a folder is typed into. True: show the buttons now.
bool CheckKind(WindowSlot* s, HWND hwnd) {
  switch (s->iClass) {
    case trv::KIND_PLAIN:
      return true;
    case trv::KIND_FILEDLG:
      return CheckDialog(s, hwnd);
    case trv::KIND_OFFICE97:
      if (HasControls(hwnd, kOffice97Controls)) return TakeControl(s, hwnd, 39);
      if (HasControls(hwnd, kOffice97AltControls)) return TakeControl(s, hwnd, 51);
      return false;
    case trv::KIND_OFFICE2000:
      return HasControls(hwnd, kOffice2000Controls) && TakeControl(s, hwnd, 48);
    case trv::KIND_TFILEDLG:
      if (HWND combo = FindChildByClass(hwnd, "TdxSavedCombo", false)) return TakeControl(s, combo, 1001);
      return false;
    case trv::KIND_EXPLORER:
      return FindChildByClass(hwnd, "SHELLDLL_DefView", true) != nullptr;
    case trv::KIND_OFFICEXP:
      return HasControls(hwnd, kOfficeXpControls) && TakeControl(s, hwnd, 54);
    case trv::KIND_WINRAR:
      if (HWND tree = GetDlgItem(hwnd, 15)) TakeControl(s, tree, 16);
      return false;
    default:
      return false;
  }
}

bool IsResizableDialog(const WindowSlot* s) {
  return s->iClass == trv::KIND_FILEDLG || s->iClass == trv::KIND_COREL;
}

void Relayout(WindowSlot* s) {
  if (s->nRolledHeight == 0) s->nRightMargin = 0;
  RECT r;
  if (GetWindowRect(SlotWindow(s), &r)) StoreRect(&s->rcWindow, r);
  LayoutButtons(s);
  PaintButtons(s);
}

void CompleteRecognition(WindowSlot* s, UINT msg) {
  HWND hwnd = SlotWindow(s);
  trv::ExceptionResult ex = trv::ApplyExceptions(g_block, g_exePath);
  s->dwFlags |= ex.dwFlags;
  if (ex.excluded) s->iClass = trv::KIND_EXCLUDED;
  bool hook = CheckKind(s, hwnd);

  if (s->iClass == trv::KIND_EXCLUDED) return;
  const uint32_t nothingToShow = trv::SF_NO_TOPMOST | trv::SF_NO_ROLLUP;
  if (s->iClass == trv::KIND_PLAIN && (s->dwFlags & nothingToShow) == nothingToShow) {
    s->iClass = trv::KIND_NONE;
    return;
  }
  if (s->iClass <= 0 && !hook) return;
  if (!hook) {
    // A dialog without the expected controls is handled as an ordinary window.
    if (msg != WM_NCPAINT || !IsCaptionedWindow(hwnd, s)) return;
    if (s->iClass != trv::KIND_EXPLORER && s->iClass != trv::KIND_WINRAR) s->iClass = trv::KIND_PLAIN;
  }
  s->active = 1;
  if (s->nRolledHeight == 0) s->nRightMargin = 0;
  LayoutButtons(s);
  PaintButtons(s);
}

bool IsAbsolutePath(const char* p) {
  bool drive = ((p[0] | 0x20) >= 'a' && (p[0] | 0x20) <= 'z') && p[1] == ':' && p[2] == '\\';
  bool unc = p[0] == '\\' && p[1] == '\\' && p[2] && p[2] != '\\';
  return drive || unc;
}

// The folder in szTransfer, copied out first so that a writer in another
// process cannot change it between the check and its use. Only a full path of
// an existing folder counts.
bool TakeTransferFolder(char (&folder)[trv::kDirLen]) {
  std::memcpy(folder, g_block->szTransfer, sizeof folder);
  if (!std::memchr(folder, 0, sizeof folder) || !IsAbsolutePath(folder)) return false;
  DWORD attr = GetFileAttributesA(folder);
  return attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY);
}

void OnPrivateMessage(WindowSlot* s, WPARAM magic) {
  if (magic == trv::UNROLL_MAGIC) {
    if (s->nRolledHeight) {
      s->nRolledHeight = 0;
      SetWindowRgn(SlotWindow(s), nullptr, TRUE);
    }
  } else if (magic == trv::NAV_MAGIC && IsFileDialogKind(s->iClass)) {
    // Any process can send this: only a file dialog may be sent to a folder,
    // and only one that takes input. A dialog disabled by its own box, or in
    // the middle of a navigation, would act on its OK button twice at once.
    if (!IsWindowEnabled(SlotWindow(s)) || IsNavigating()) return;
    char folder[trv::kDirLen];
    if (TakeTransferFolder(folder)) NavigateToFolder(s, folder);
  }
}

void Examine(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  DWORD pid = 0;
  if (!IsWindow(hwnd) || !GetWindowThreadProcessId(hwnd, &pid) || pid != GetCurrentProcessId()) return;
  int16_t kind = Classify(hwnd);
  int n = kind != trv::KIND_NONE ? AllocateSlot(hwnd, kind) : 0;
  WindowSlot* s = trv::SlotAt(g_block, n);
  if (!SetPropA(hwnd, MAKEINTATOM(g_atom), reinterpret_cast<HANDLE>(s ? n : kNotHandled))) {
    if (s) FreeSlot(s, hwnd);  // without the property the window would take another slot later
    return;
  }
  if (s)
    HandleWindowMessage(s, msg, wParam, lParam);
  else
    RememberNotHandled(hwnd);
}

void OnDestroy(HWND hwnd, INT_PTR prop) {
  ForgetNotHandled(hwnd);
  if (WindowSlot* s = SlotFromProperty(hwnd, prop)) {
    if (g_block->hwndLastDialog == s->hwnd) g_block->hwndLastDialog = 0;
    RecordRecentFolder(s);
    FreeSlot(s, hwnd);
  }
  RemovePropA(hwnd, MAKEINTATOM(g_atom));
}

}  // namespace

int16_t Classify(HWND hwnd) {
  char cls[kClassNameMax + 1];
  if (!GetClassNameA(hwnd, cls, sizeof cls)) return trv::KIND_NONE;
  if (std::strcmp(cls, "Photoshop") == 0 || std::strcmp(cls, "PowerDVD Frame class") == 0)
    return trv::KIND_NONE;
  if (std::strcmp(cls, "#32770") == 0) return trv::KIND_FILEDLG;
  if (StartsWithAny(cls, kOffice97Prefixes) && HasControls(hwnd, kOffice97Controls)) return trv::KIND_OFFICE97;
  if (StartsWith(cls, "bosa_sdm_Mso96") && HasControls(hwnd, kOffice97AltControls)) return trv::KIND_OFFICE97;
  if (StartsWithAny(cls, kOffice2000Prefixes) && HasControls(hwnd, kOffice2000Controls))
    return trv::KIND_OFFICE2000;
  if (StartsWith(cls, "TfFileDlg")) return trv::KIND_TFILEDLG;
  if (StartsWith(cls, "CabinetWClass") || StartsWith(cls, "ExploreWClass") || StartsWith(cls, "dopus.lister") ||
      std::strstr(cls, "EXPLORERPLUS"))
    return trv::KIND_EXPLORER;
  if (StartsWith(cls, "WinRarWindow")) return trv::KIND_WINRAR;
  if (StartsWith(cls, "bosa_sdm_") && HasControls(hwnd, kOfficeXpControls)) return trv::KIND_OFFICEXP;
  return IsCaptionedWindow(hwnd, nullptr) ? trv::KIND_PLAIN : trv::KIND_NONE;
}

bool IsCaptionedWindow(HWND hwnd, WindowSlot* slotOrNull) {
  LONG style = GetWindowLongA(hwnd, GWL_STYLE);
  LONG exStyle = GetWindowLongA(hwnd, GWL_EXSTYLE);
  if (!(style & WS_SYSMENU) || (style & WS_CHILD) || (exStyle & WS_EX_TOOLWINDOW)) return false;
  RECT r;
  if (!GetWindowRect(hwnd, &r)) return false;
  if (slotOrNull) StoreRect(&slotOrNull->rcWindow, r);
  LPARAM probe = MAKELPARAM((r.left + r.right) / 2, r.top + kCaptionProbeY);
  return SendMessageA(hwnd, WM_NCHITTEST, 0, probe) == HTCAPTION;
}

void HandleWindowMessage(WindowSlot* s, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (s->iClass == trv::KIND_NONE || !IsKnownKind(s->iClass)) return;
  if (msg == WM_NULL) {
    if (static_cast<LPARAM>(wParam) == lParam) OnPrivateMessage(s, wParam);
    return;
  }
  if (s->iClass == trv::KIND_EXCLUDED) return;
  if (!s->active && g_hookCallWndRet && IsCompletionMessage(msg)) {
    CompleteRecognition(s, msg);
    if (s->iClass == trv::KIND_EXCLUDED || s->iClass == trv::KIND_NONE) return;
  }
  switch (msg) {
    case WM_ACTIVATE: case WM_SETTEXT: case WM_WINDOWPOSCHANGED: case WM_SETICON: case WM_NCPAINT:
    case WM_NCACTIVATE:
      if (!s->active) return;
      if (msg == WM_ACTIVATE && g_block->nWantClickDir > 0 && IsFileDialogKind(s->iClass))
        g_block->hwndLastDialog = s->hwnd;
      Relayout(s);
      return;
    case WM_INITDIALOG:
      if (!s->active || !IsResizableDialog(s)) return;
      ApplyDetailsView(s);
      if (!(s->dwFlags & trv::SF_BROWSE)) ResizeFileDialog(s);
      return;
    case WM_COMMAND:
      if (s->active && IsResizableDialog(s)) SizeColumnsAfterCommand(s, wParam);
      return;
    case WM_SIZE:
      if (wParam == SIZE_MAXIMIZED && s->nRolledHeight) ReapplyRollRegion(s);
      return;
    case WM_SIZING:
      if (s->nRolledHeight) ReapplyRollRegion(s);
      return;
    default:
      return;
  }
}

void OnWindowMessage(const CWPRETSTRUCT* m) {
  HWND hwnd = m->hwnd;
  if (m->message == WM_THEMECHANGED) ThemeChanged();  // drawn in the new look; kept images of the old go
  if (m->message == WM_SYSCOLORCHANGE) ForgetClassicButtons();  // and of the old colours
  if (m->message == WM_DISPLAYCHANGE) ForgetScreenDepth();
  if (!hwnd || !IsDispatchedMessage(m->message, m->wParam, m->lParam)) return;
  if (m->message != WM_DESTROY && IsKnownNotHandled(hwnd)) return;
  INT_PTR prop = reinterpret_cast<INT_PTR>(GetPropA(hwnd, MAKEINTATOM(g_atom)));
  if (prop == 0) {
    if (IsExamineMessage(m->message)) Examine(hwnd, m->message, m->wParam, m->lParam);
    return;
  }
  if (m->message == WM_DESTROY) {
    OnDestroy(hwnd, prop);
    return;
  }
  if (prop == kNotHandled) {
    RememberNotHandled(hwnd);
    return;
  }
  if (WindowSlot* s = SlotFromProperty(hwnd, prop)) HandleWindowMessage(s, m->message, m->wParam, m->lParam);
}
