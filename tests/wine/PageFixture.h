// The pages of the control window on their real templates, as children of a
// visible window, writing into the named shared block as the program has it.
// A page's owner is a CTrevixDlg without a window: its hook toggle loads the
// real hook library.
#pragma once
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Dialog.h"
#include "DialogDriver.h"
#include "SharedBlock.h"
#include "VelmarApp.h"
#include "wtest.h"

namespace pages {

using wtest::ModalDriver;

inline trv::SharedBlock* NamedBlock() {
  static trv::SharedBlock* block = nullptr;
  if (!block) {
    HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                       trv::kBlockSize, trv::kMappingName);
    block = (trv::SharedBlock*)MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, trv::kBlockSize);
    trv::InitNewBlock(block);
  }
  return block;
}

// A fresh block for each test; the hooks as the last test left them.
inline trv::SharedBlock* FreshBlock() {
  static bool once = false;
  if (!once) {
    once = true;
    framework::SetResourceModule(wtest::UseTrvRes());
  }
  TheApp().block = NamedBlock();
  trv::InitNewBlock(TheApp().block);
  return TheApp().block;
}

// A page of class Base whose validation messages are kept instead of shown.
template <class Base>
struct Quiet : Base {
  using Base::Base;
  std::vector<std::string> messages;
  void ReportInvalid(const std::string& message) override { messages.push_back(message); }
};

// A visible top-level window with one page in it.
template <class Page>
struct Shown {
  HWND host = nullptr;
  Page& page;
  explicit Shown(Page& p) : page(p) {
    host = CreateWindowExA(0, "STATIC", "Pages", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 700,
                           480, nullptr, nullptr, nullptr, nullptr);
    WCHECK(page.Create(host));
    ShowWindow(page.hwnd(), SW_SHOW);
    SetForegroundWindow(host);
  }
  ~Shown() {
    page.Destroy();
    DestroyWindow(host);
  }
  HWND hwnd() const { return page.hwnd(); }
  HWND Item(int id) const { return GetDlgItem(page.hwnd(), id); }
  bool Checked(int id) const { return IsDlgButtonChecked(page.hwnd(), id) == BST_CHECKED; }
  bool Enabled(int id) const { return IsWindowEnabled(Item(id)) != FALSE; }
  bool Visible(int id) const { return IsWindowVisible(Item(id)) != FALSE; }
  // The control clicked as the mouse would: check boxes and radio buttons change first.
  void Click(int id) { SendMessageA(Item(id), BM_CLICK, 0, 0); }
  // Typed into a box that then loses the focus.
  void Type(int id, const char* text) {
    SetDlgItemTextA(page.hwnd(), id, text);
    SendMessageA(page.hwnd(), WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS), (LPARAM)Item(id));
  }
  void ExpectTextsFit() {
    for (const std::string& text : wtest::ClippedTexts(page.hwnd()))
      std::printf("  clipped: %s\n", text.c_str());
    WCHECK(wtest::ClippedTexts(page.hwnd()).empty());
  }
};

inline void RunSteps(const std::vector<ModalDriver::Step>& steps) {
  ModalDriver driver(steps);
  driver.Pump();
  WCHECK(driver.Finished());
}

}  // namespace pages
