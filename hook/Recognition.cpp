// Window recognition: which kind a window is, and whether it has what the
// library will use. A window is classified once, when the dispatcher
// (Dispatch.cpp) first sees it; its property then holds its slot number, or
// -1 when it is not ours.
#include <cstring>

#include "ExceptionEntry.h"
#include "FileDialogIds.h"
#include "Hook.h"

using trv::WindowSlot;

namespace {

constexpr int kClassNameMax = 1000;
constexpr int kChildClassMax = 255;
constexpr int kCaptionProbeY = 14;
constexpr UINT_PTR kBrowseMessage = 0x466;  // what a browse-for-folder dialog is sent

// A single missing id fails the whole set. GetDlgItem looks at direct children only, so a control
// nested in an inner dialog does not count.
template <size_t N>
bool HasControls(HWND hwnd, const int (&ids)[N]) {
  for (int id : ids)
    if (!GetDlgItem(hwnd, id)) return false;
  return true;
}

bool StartsWith(const char* s, const char* prefix) {
  return std::strncmp(s, prefix, std::strlen(prefix)) == 0;
}

// The search is case-sensitive, and the fragments given to it are in lower case.
bool PathHas(const char* fragment) { return std::strstr(g_exePath, fragment) != nullptr; }

// The first child, in z-order, whose class starts with (or, exactly, is) `name`.
HWND FindChildByClass(HWND parent, const char* name, bool exact) {
  char cls[kChildClassMax + 1];
  for (HWND c = GetTopWindow(parent); c; c = GetWindow(c, GW_HWNDNEXT)) {
    // A child whose class cannot be read is skipped; the search goes on with the next one.
    if (!GetClassNameA(c, cls, sizeof cls)) continue;
    if (exact ? std::strcmp(cls, name) == 0 : StartsWith(cls, name)) return c;
  }
  return nullptr;
}

// "bosa_sdm_Mso96" stands in both prefix lists, so the class name alone does not settle the kind.
// Classify tells the two apart by the control ids each one requires.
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
  // These hosts are ruled out by path; CheckDialog then goes on to its other sub-cases with the
  // slot untouched.
  if (!inner || PathHas("\\winrar.exe") || PathHas("maker.exe")) return false;
  HWND combo = GetDlgItem(inner, 2076);
  // Without a control 2076, the first ComboBox in z-order that itself holds a control 1001 is
  // taken.
  if (!combo) {
    for (HWND c = GetTopWindow(inner); c && !combo; c = GetWindow(c, GW_HWNDNEXT)) {
      char cls[kChildClassMax + 1];
      if (GetClassNameA(c, cls, sizeof cls) && std::strcmp(cls, "ComboBox") == 0 && GetDlgItem(c, 1001))
        combo = c;
    }
  }
  // A combo found by its id has not been tested for its 1001 child yet, so the test is made here
  // for both ways. The slot is written only after this point, because a failed check must leave it
  // as it was for the next sub-case.
  if (!combo || !GetDlgItem(combo, 1001) || !FindWindowExA(inner, nullptr, "AfxOleControl42", nullptr))
    return false;
  s->iClass = trv::KIND_COREL;
  // The combo is a grandchild of the dialog. SlotBox still accepts it, since IsChild covers
  // descendants at any depth.
  s->hwndEdit = HandleValue(combo);
  return true;
}

// Control 14145 is required, and with it 14147 or 14150. The namespace control then settles it in
// both cases, while a bare tree view counts only together with 14147.
bool IsBrowseForFolder(HWND dlg) {
  if (!GetDlgItem(dlg, 14145)) return false;
  bool status = GetDlgItem(dlg, 14147) != nullptr;
  if (!status && !GetDlgItem(dlg, 14150)) return false;
  return FindWindowExA(dlg, nullptr, "SHBrowseForFolder ShellNameSpace Control", nullptr) ||
         (status && FindWindowExA(dlg, nullptr, "SysTreeView32", nullptr));
}

// Sub-cases of a "#32770" dialog, in order; true when the buttons go on.
bool CheckDialog(WindowSlot* s, HWND dlg) {
  using namespace trv::filedlg;
  static const int kDlg5013[] = {5020, 5013, 5015, 4101};
  static const int kFileDialog[] = {kNameLabel, kTypeCombo, kTypeLabel, kLookInCombo, kLookInLabel};
  static const int kDlg13006[] = {13008, 13006, 13009, 13002, 13007, 13001};
  if (CheckCorel(s, dlg)) return true;
  if (HasControls(dlg, kDlg5013)) {
    s->iClass = trv::KIND_DLG5013;
    s->hwndEdit = HandleValue(GetDlgItem(dlg, 5013));
    return true;
  }
  if (HasControls(dlg, kFileDialog)) {
    HWND name = GetDlgItem(dlg, kNameCombo);
    HWND edit = GetDlgItem(dlg, kNameEdit);
    // The combo is preferred and the plain edit becomes the second box; TypeIntoBoxes fills both.
    // With no combo, the edit is the only box.
    if (name) {
      s->hwndEdit = HandleValue(name);
      s->hwndEdit2 = HandleValue(edit);
    } else if (edit) {
      s->hwndEdit = HandleValue(edit);
    }
    // A dialog with all five controls but no name field ends here with false; the browse and 13006
    // tests below are not tried for it.
    return name || edit;
  }
  if (IsBrowseForFolder(dlg)) {
    s->dwFlags = trv::SF_BROWSE;
    // This is a message number, not a window handle. GoToFolder tests SF_BROWSE before it uses its
    // box, and any new reader of hwndEdit must do the same.
    s->hwndEdit = kBrowseMessage;
    return true;
  }
  if (HasControls(dlg, kDlg13006)) {
    // The kind stays KIND_FILEDLG, so navigation types into this box and presses OK as in a
    // standard file dialog.
    s->hwndEdit = HandleValue(GetDlgItem(dlg, 13006));
    return true;
  }
  return false;
}

// The result is true so that a caller can end its case with it; it does not tell whether the
// control was found.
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
      // The box is noted, yet the answer is false: the buttons wait for the WM_NCPAINT path in
      // CompleteRecognition, which keeps this kind.
      if (HWND tree = GetDlgItem(hwnd, 15)) TakeControl(s, tree, 16);
      return false;
    default:
      return false;
  }
}

}  // namespace

void CompleteRecognition(WindowSlot* s, UINT msg) {
  HWND hwnd = SlotWindow(s);
  // Exceptions come before CheckKind because an exclusion changes the kind that CheckKind switches
  // on; an excluded window falls to its default case.
  trv::ExceptionResult ex = trv::ApplyExceptions(g_block, g_exePath);
  s->dwFlags |= ex.dwFlags;
  if (ex.excluded) s->iClass = trv::KIND_EXCLUDED;
  bool hook = CheckKind(s, hwnd);

  if (s->iClass == trv::KIND_EXCLUDED) return;
  const uint32_t nothingToShow = trv::SF_NO_TOPMOST | trv::SF_NO_ROLLUP;
  // Both flags must be set: a plain window with only one of them still has a button to show.
  if (s->iClass == trv::KIND_PLAIN && (s->dwFlags & nothingToShow) == nothingToShow) {
    s->iClass = trv::KIND_NONE;
    return;
  }
  if (s->iClass <= 0 && !hook) return;
  if (!hook) {
    // A dialog without the expected controls is handled as an ordinary window.
    if (msg != WM_NCPAINT || !IsCaptionedWindow(hwnd, s)) return;
    // Explorer and WinRAR windows keep their kind, because CurrentFolder chooses by it how to read
    // the folder.
    if (s->iClass != trv::KIND_EXPLORER && s->iClass != trv::KIND_WINRAR) s->iClass = trv::KIND_PLAIN;
  }
  s->active = 1;
  if (s->nRolledHeight == 0) s->nRightMargin = 0;
  LayoutButtons(s);
  PaintButtons(s);
}

int16_t Classify(HWND hwnd) {
  char cls[kClassNameMax + 1];
  if (!GetClassNameA(hwnd, cls, sizeof cls)) return trv::KIND_NONE;
  if (std::strcmp(cls, "Photoshop") == 0 || std::strcmp(cls, "PowerDVD Frame class") == 0)
    return trv::KIND_NONE;
  // The class alone is enough here; CheckDialog sorts out the sub-cases later and may change the
  // kind.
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
  // This must come after the Office 97 and 2000 tests, since the short prefix matches their
  // classes too.
  if (StartsWith(cls, "bosa_sdm_") && HasControls(hwnd, kOfficeXpControls)) return trv::KIND_OFFICEXP;
  return IsCaptionedWindow(hwnd, nullptr) ? trv::KIND_PLAIN : trv::KIND_NONE;
}

bool IsCaptionedWindow(HWND hwnd, WindowSlot* slotOrNull) {
  LONG style = GetWindowLongA(hwnd, GWL_STYLE);
  LONG exStyle = GetWindowLongA(hwnd, GWL_EXSTYLE);
  if (!(style & WS_SYSMENU) || (style & WS_CHILD) || (exStyle & WS_EX_TOOLWINDOW)) return false;
  RECT r;
  if (!GetWindowRect(hwnd, &r)) return false;
  // The rectangle is stored before the hit test, so the slot gets it even when the answer is
  // false.
  if (slotOrNull) slotOrNull->rcWindow = ToRect32(r);
  // The probe is the middle of the top edge, 14 pixels down: a window from x 100 to 500 with its
  // top at 50 is asked about (300, 64).
  LPARAM probe = MAKELPARAM((r.left + r.right) / 2, r.top + kCaptionProbeY);
  return SendMessageA(hwnd, WM_NCHITTEST, 0, probe) == HTCAPTION;
}
