// Context help (F1) on the real templates: every control of a numbered
// template carries (template << 16) | id as its help-context id; every
// pop-up text of the help file (help/cshelp.h) names a control that exists
// in its template; and every control a user can reach on the control window,
// its five pages and the header panel has a pop-up text.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "DialogDriver.h"
#include "Dialog.h"
#include "ScratchFolder.h"
#include "resource_ids.h"
#include "wtest.h"

namespace {

// help/cshelp.h of the source tree, as this Wine prefix sees it.
std::string SourceFile(const char* relative) {
  std::string path = std::string("Z:") + __FILE__;
  for (char& c : path)
    if (c == '/') c = '\\';
  path.resize(path.find_last_of('\\') + 1);
  return path + "..\\..\\" + relative;
}

// Name -> context number of every #define in help/cshelp.h.
std::map<std::string, DWORD> HelpDefines() {
  std::map<std::string, DWORD> defines;
  std::string text = wtest::ReadWhole(SourceFile("help\\cshelp.h"));
  size_t pos = 0;
  while ((pos = text.find("#define ", pos)) != std::string::npos) {
    pos += 8;
    size_t blank = text.find(' ', pos);
    if (blank == std::string::npos) break;
    defines[text.substr(pos, blank - pos)] = std::strtoul(text.c_str() + blank + 1, nullptr, 10);
  }
  return defines;
}

HWND Host() {
  static HWND host = nullptr;
  if (!host) {
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);
    framework::SetResourceModule(wtest::UseTrvRes());
    host = CreateWindowExA(0, "STATIC", "host", WS_OVERLAPPEDWINDOW, 0, 0, 600, 500, nullptr,
                           nullptr, nullptr, nullptr);
  }
  return host;
}

// A dialog made from a template of TrvRes.dll, its own logic left out.
struct TemplateDialog {
  framework::Dialog dlg;
  explicit TemplateDialog(int templateId) : dlg(templateId) { dlg.Create(Host()); }
  ~TemplateDialog() { dlg.Destroy(); }
  HWND hwnd() const { return dlg.hwnd(); }
};

std::string ClassOf(HWND hwnd) {
  char name[64] = "";
  GetClassNameA(hwnd, name, sizeof name);
  return name;
}

// A control the user can reach: visible, not a label, a frame or a picture.
bool Reachable(HWND c) {
  if (!(GetWindowLongA(c, GWL_STYLE) & WS_VISIBLE) || GetDlgCtrlID(c) <= 0) return false;
  std::string cls = ClassOf(c);
  if (cls == "Static") return false;
  LONG type = GetWindowLongA(c, GWL_STYLE) & BS_TYPEMASK;
  return !(cls == "Button" && type == BS_GROUPBOX);
}

}  // namespace

WTEST(HelpContexts, EveryControlOfATemplateCarriesItsNumber) {
  TemplateDialog page(IDD_SETTINGS);
  WCHECK(page.hwnd() != nullptr);
  int checked = 0;
  for (HWND c = GetWindow(page.hwnd(), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    int id = GetDlgCtrlID(c);
    if (id <= 0 || id > 0xFFFF) continue;
    WCHECK_EQ(GetWindowContextHelpId(c), ((DWORD)IDD_SETTINGS << 16) | (DWORD)id);
    ++checked;
  }
  WCHECK(checked > 5);
}

WTEST(HelpContexts, EveryPopUpTextNamesAControlOfItsTemplate) {
  std::map<std::string, DWORD> defines = HelpDefines();
  WCHECK(defines.size() > 40);
  std::map<int, std::set<int>> byTemplate;
  for (const auto& d : defines) byTemplate[d.second >> 16].insert(d.second & 0xFFFF);
  for (const auto& t : byTemplate) {
    TemplateDialog dlg(t.first);
    if (!dlg.hwnd()) {
      std::printf("  template %d cannot be created\n", t.first);
      WCHECK(dlg.hwnd() != nullptr);
      continue;
    }
    for (int id : t.second) {
      HWND c = GetDlgItem(dlg.hwnd(), id);
      if (!c) std::printf("  template %d has no control %d\n", t.first, id);
      WCHECK(c != nullptr);
    }
  }
}

WTEST(HelpContexts, EveryReachableControlHasAPopUpText) {
  std::set<DWORD> numbers;
  for (const auto& d : HelpDefines()) numbers.insert(d.second);
  for (int templateId : {IDD_CONTROL, IDD_FAVORITES, IDD_SETTINGS, IDD_OPTIONS, IDD_HOTKEYS,
                         IDD_EXCEPTIONS, IDD_HEADER}) {
    TemplateDialog dlg(templateId);
    WCHECK(dlg.hwnd() != nullptr);
    for (HWND c = GetWindow(dlg.hwnd(), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
      if (!Reachable(c)) continue;
      DWORD number = ((DWORD)templateId << 16) | (DWORD)GetDlgCtrlID(c);
      if (!numbers.count(number))
        std::printf("  template %d: control %d (%s) has no pop-up text\n", templateId,
                    GetDlgCtrlID(c), ClassOf(c).c_str());
      WCHECK(numbers.count(number) == 1);
    }
  }
}
