// The control window with its favourites page, hidden, on a configuration
// folder of real files, and steps that drive the dialogs its commands open
// (from a timer on this thread, see DialogDriver.h).
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <ole2.h>
#include <shlobj.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "ConfigFolder.h"
#include "DialogDriver.h"
#include "FavTree.h"
#include "FavoritesDlg.h"
#include "ScratchFolder.h"
#include "Shortcuts.h"
#include "TrevixDlg.h"
#include "VelmarApp.h"
#include "dialogs/FavoritesDlg_ids.h"
#include "dialogs/ItemDlg_ids.h"
#include "dialogs/TrevixDlg_ids.h"
#include "dialogs/UpdateLinksDlg_ids.h"
#include "resource_ids.h"
#include "wtest.h"

using wtest::Click;
using wtest::ItemText;
using wtest::ModalDriver;

namespace favpage {

constexpr DWORD kReloadLimitMs = 5000;
constexpr int kMessageBoxText = 0xFFFF;  // the static of a message box

inline std::string S(UINT id) { return framework::LoadResString(id); }

inline void IgnoreShortcutMessage(HWND, const char*) {}

inline void Setup() {
  static bool done = false;
  if (done) return;
  done = true;
  framework::SetResourceModule(wtest::UseTrvRes());
  INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&icc);
  OleInitialize(nullptr);
  trv::SetShortcutMessageFn(IgnoreShortcutMessage);
  char folder[MAX_PATH] = "";
  GetCurrentDirectoryA(MAX_PATH, folder);
  TheApp().programFolder = std::string(folder) + "\\";
}

inline bool PumpUntil(const std::function<bool()>& done, DWORD ms) {
  ms = testbed::Scaled(ms);
  DWORD start = GetTickCount();
  for (;;) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    if (done && done()) return true;
    if (GetTickCount() - start >= ms) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
}

// A settings file that passes the configuration-folder test; no title-bar
// buttons, so that no hooks are installed.
inline std::string SettingsText(int maxRecent) {
  return "nMaxRecent = " + std::to_string(maxRecent) +
         "\r\nnPixelsLeft = 0\r\nCurrentDir = C:\\\r\nDisplayButtons = 0\r\n";
}

// The block in the named mapping, as the program has it, zeroed as a new
// one: a load after the start that switches buttons on installs the real
// hooks, whose library maps the same memory.
inline trv::SharedBlock* ZeroedNamedBlock() {
  static trv::SharedBlock* view = nullptr;
  if (!view) {
    HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                       trv::kBlockSize, trv::kMappingName);
    view = (trv::SharedBlock*)MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, trv::kBlockSize);
  }
  std::memset(view, 0, sizeof *view);
  return view;
}

// The control window, hidden, on a configuration folder made by `fill` (in
// a fresh folder under `base`, the temp folder when empty).
struct ControlWindow {
  wtest::ScratchFolder cfg;
  wtest::ScratchFolder targets{"page-targets"};
  trv::SharedBlock* block = ZeroedNamedBlock();
  CTrevixDlg dlg;
  CFavoritesDlg* page = nullptr;

  explicit ControlWindow(const std::function<void(ControlWindow&)>& fill = nullptr,
                         const std::string& base = "")
      : cfg("page-cfg", base) {
    Setup();
    cfg.MakeFile("settings.cfg", SettingsText(7));
    if (fill) fill(*this);
    TheApp().block = block;
    TheApp().configOverride = cfg.Root();
    WCHECK(dlg.Create(nullptr));
    page = dynamic_cast<CFavoritesDlg*>(dlg.PageOnTab(1));
    WCHECK(page != nullptr);
  }
  ~ControlWindow() {
    // Hooks a load installed go before the window, as at the program's end.
    if (TheApp().hooks.installed()) dlg.ToggleHooks();
    dlg.Destroy();
    TheApp().block = nullptr;
  }

  HWND pageWnd() const { return page->hwnd(); }
  HWND treeWnd() const { return page->Item(IDC_FAV_TREE); }
  trv::FavTree Tree() const { return trv::FavTree(treeWnd()); }
  CDragTreeCtrl& tree() const { return page->tree(); }
  std::string Status() const { return ItemText(dlg.hwnd(), IDC_STATUS_LINE); }
  std::string Description() const { return ItemText(pageWnd(), IDC_FAV_DESCRIPTION); }
  bool Enabled(int id) const { return IsWindowEnabled(page->Item(id)) != FALSE; }
  void Command(int id) {
    SendMessageA(pageWnd(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)page->Item(id));
  }
  HTREEITEM Find(const std::string& label, HTREEITEM parent = nullptr) const {
    trv::FavTree t = Tree();
    for (HTREEITEM c = t.FirstChild(parent); c; c = t.Next(c)) {
      if (t.Get(c).label == label) return c;
      if (HTREEITEM inner = Find(label, c)) return inner;
    }
    return nullptr;
  }
  void Select(const std::string& label) { TreeView_SelectItem(treeWnd(), Find(label)); }
  // The hook library's request to add or remove the favourite of `folder`,
  // posted as it posts it.
  void PostFavoriteRequest(bool add, const std::string& name, const std::string& folder) {
    std::memset(block->szTransfer, 0, sizeof block->szTransfer);
    std::string text = std::string(add ? block->szFavAddLabel : block->szFavKnownLabel) +
                       ": \"" + name + "\"";
    std::strcpy(block->szTransfer, text.c_str());
    std::strcpy(block->szTransfer + text.size() + 1, folder.c_str());
    PostMessageA(dlg.hwnd(), WM_COMMAND, trv::CMD_FROM_HOOK, 9);
  }
  std::string SelectedLabel() const {
    HTREEITEM s = TreeView_GetSelection(treeWnd());
    return s ? Tree().Get(s).label : std::string();
  }
  // Labels of the top level in display order.
  std::string TopLevel() const {
    std::string out;
    trv::FavTree t = Tree();
    for (HTREEITEM c = t.FirstChild(nullptr); c; c = t.Next(c))
      out += (out.empty() ? "" : "|") + t.Get(c).label;
    return out;
  }
  // The path table of the compiled menu holds `text`.
  bool MenuHolds(const std::string& text) const {
    int32_t t = block->favPoolOffset;
    if (t <= 0 || t >= trv::kFavMenuSize) return false;
    const char* table = (const char*)block->favMenu + t;
    size_t size = trv::kFavMenuSize - t;
    // The table starts with "0123456789", unterminated.
    for (size_t i = 10; i < size && table[i]; i += std::strlen(table + i) + 1)
      if (text == table + i) return true;
    return false;
  }
};

// A step that waits for a dialog of this thread and remembers it.
inline ModalDriver::Step WaitDialog(HWND& found) {
  return [&found] {
    std::vector<HWND> dialogs = wtest::ThreadDialogs();
    if (dialogs.empty()) return false;
    found = dialogs.front();
    return true;
  };
}

// The visible menu window, or null.
inline HWND VisibleMenu() {
  for (HWND m = FindWindowExA(nullptr, nullptr, "#32768", nullptr); m;
       m = FindWindowExA(nullptr, m, "#32768", nullptr))
    if (IsWindowVisible(m)) return m;
  return nullptr;
}

inline ModalDriver::Step WaitGone(HWND& dialog) {
  return [&dialog] { return !IsWindow(dialog); };
}

// Steps answering a message box with `button` once it shows; its text into *text.
inline void AnswerMessageBox(std::vector<ModalDriver::Step>& steps, HWND& box, int button,
                      std::string* text) {
  steps.push_back(WaitDialog(box));
  steps.push_back([&box, button, text] {
    if (text) *text = ItemText(box, kMessageBoxText);
    Click(box, button);
    return true;
  });
  steps.push_back(WaitGone(box));
}

// Runs `command` with the steps driving what it opens; true when all steps
// ran and the command returned before the driver had to cancel what was left
// open (an unexpected dialog).
inline bool Drive(std::vector<ModalDriver::Step> steps, const std::function<void()>& command) {
  constexpr DWORD kLimitMs = 45000;  // a bound for hangs; a loaded machine can be slow
  ModalDriver driver(std::move(steps), kLimitMs);
  DWORD start = GetTickCount();
  command();
  bool returnedInTime = GetTickCount() - start < testbed::Scaled(kLimitMs);
  driver.Pump();
  return driver.Finished() && returnedInTime;
}

// Steps filling the item dialog and ending it with `button`; what it showed first into *shown.
inline std::vector<ModalDriver::Step> ItemDialogSteps(HWND& dialog, const char* name, const char* target,
                                               int button, std::string* shown = nullptr) {
  return {WaitDialog(dialog),
          [&dialog, name, target, button, shown] {
            if (shown)
              *shown = ItemText(dialog, IDC_ITEM_NAME) + "|" + ItemText(dialog, IDC_ITEM_TARGET);
            if (name) SetDlgItemTextA(dialog, IDC_ITEM_NAME, name);
            if (target) SetDlgItemTextA(dialog, IDC_ITEM_TARGET, target);
            Click(dialog, button);
            return true;
          },
          WaitGone(dialog)};
}

inline void FillSample(ControlWindow& w) {
  w.cfg.MakeFile("Alpha.QZ00", "C:\\alpha");
  w.cfg.MakeFile("---.QZ01", "---");
  w.cfg.MakeFolder("Sub.QZ02");
  w.cfg.MakeFile("Sub.QZ02\\Inner.QZ00", "C:\\inner");
  std::string docs = w.targets.MakeFolder("docs");
  trv::CreateShortcut(docs.c_str(), w.cfg.Path("Docs.lnk").c_str(), "ObranticVM 3");
}

}  // namespace favpage
