// Drives dialogs from inside the test process. A thread timer runs a list of
// steps from whatever modal loop is running on this thread (the dialog's own,
// a folder chooser's, an Open dialog's); each step is polled until it returns
// true, then the next one starts. After the time limit every dialog of the
// thread is cancelled, so a test never hangs in a modal loop.
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "WaitScale.h"

namespace wtest {

// TrvRes.dll of the installed program folder as the dialogs' resource module.
inline HMODULE UseTrvRes() {
  static HMODULE module = nullptr;
  if (!module) {
    const char* candidates[] = {"C:\\Trevalis\\TrvRes.dll", "TrvRes.dll"};
    for (const char* path : candidates)
      if ((module = LoadLibraryExA(path, nullptr, LOAD_LIBRARY_AS_DATAFILE)) != nullptr) break;
    if (!module) std::printf("  cannot load TrvRes.dll\n");
  }
  return module;
}

inline std::string WindowClass(HWND hwnd) {
  char name[64] = "";
  GetClassNameA(hwnd, name, sizeof name);
  return name;
}

inline std::string ItemText(HWND dialog, int id) {
  char text[1024] = "";
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

inline BOOL CALLBACK CollectVisibleDialog(HWND hwnd, LPARAM list) {
  if (IsWindowVisible(hwnd) && WindowClass(hwnd) == "#32770")
    ((std::vector<HWND>*)list)->push_back(hwnd);
  return TRUE;
}

// Visible dialogs (#32770) of this thread.
inline std::vector<HWND> ThreadDialogs() {
  std::vector<HWND> found;
  EnumThreadWindows(GetCurrentThreadId(), CollectVisibleDialog, (LPARAM)&found);
  return found;
}

// The visible dialog of this thread owned by `owner`, or null.
inline HWND OwnedDialog(HWND owner) {
  for (HWND hwnd : ThreadDialogs())
    if (GetWindow(hwnd, GW_OWNER) == owner) return hwnd;
  return nullptr;
}

// The visible dialog of this thread with this caption, or null.
inline HWND DialogWithCaption(const char* caption) {
  for (HWND hwnd : ThreadDialogs()) {
    char text[256] = "";
    GetWindowTextA(hwnd, text, sizeof text);
    if (std::string(text) == caption) return hwnd;
  }
  return nullptr;
}

// Texts that do not fit their static, button, check box, radio button or
// group box with the dialog's font, as "id: text".
inline std::vector<std::string> ClippedTexts(HWND dialog) {
  std::vector<std::string> clipped;
  HDC dc = GetDC(dialog);
  HGDIOBJ oldFont = SelectObject(dc, (HFONT)SendMessageA(dialog, WM_GETFONT, 0, 0));
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    char text[512] = "";
    GetWindowTextA(c, text, sizeof text);
    if (!text[0]) continue;
    std::string cls = WindowClass(c);
    LONG style = GetWindowLongA(c, GWL_STYLE);
    RECT client;
    GetClientRect(c, &client);
    int width = client.right, height = client.bottom;
    UINT format = DT_CALCRECT;
    if (cls == "Button") {
      LONG type = style & BS_TYPEMASK;
      bool mark = type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON ||
                  type == BS_AUTORADIOBUTTON || type == BS_3STATE || type == BS_AUTO3STATE;
      // The box or circle and its gap; a frame and its padding; a group box's indents.
      width -= mark ? GetSystemMetrics(SM_CXMENUCHECK) + 4 : type == BS_GROUPBOX ? 16 : 8;
      format |= DT_SINGLELINE;
    } else if (cls == "Static" && (style & SS_TYPEMASK) <= SS_RIGHT) {
      format |= DT_WORDBREAK;
      if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
    } else {
      continue;
    }
    RECT need = {0, 0, width, 0};
    DrawTextA(dc, text, -1, &need, format);
    if (need.right > width || need.bottom > height)
      clipped.push_back(std::to_string(GetDlgCtrlID(c)) + ": " + text);
  }
  SelectObject(dc, oldFont);
  ReleaseDC(dialog, dc);
  return clipped;
}

inline void Click(HWND dialog, int id) {
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(dialog, id));
}

class ModalDriver {
 public:
  typedef std::function<bool()> Step;

  // limitMs bounds a hang: it grows with the test bed's waits.
  explicit ModalDriver(std::vector<Step> steps, DWORD limitMs = 45000)
      : steps_(std::move(steps)), deadline_(GetTickCount() + testbed::Scaled(limitMs)) {
    Current() = this;
    timer_ = SetTimer(nullptr, 0, 50, Tick);
  }
  ~ModalDriver() {
    KillTimer(nullptr, timer_);
    Current() = nullptr;
  }
  ModalDriver(const ModalDriver&) = delete;
  ModalDriver& operator=(const ModalDriver&) = delete;

  // All steps ran before the time limit.
  bool Finished() const { return next_ == steps_.size() && !timedOut_; }
  bool TimedOut() const { return timedOut_; }

  // Runs this thread's messages until the steps are done or the time is up.
  void Pump() {
    MSG msg;
    while (!Finished() && !TimedOut() && GetMessageA(&msg, nullptr, 0, 0) > 0) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }

 private:
  static ModalDriver*& Current() {
    static ModalDriver* current = nullptr;
    return current;
  }

  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    ModalDriver* self = Current();
    if (!self || self->inStep_) return;
    self->inStep_ = true;
    self->Run();
    self->inStep_ = false;
  }

  void Run() {
    if ((LONG)(GetTickCount() - deadline_) > 0) {
      if (next_ < steps_.size()) timedOut_ = true;
      for (HWND hwnd : ThreadDialogs()) PostMessageA(hwnd, WM_COMMAND, IDCANCEL, 0);
      return;
    }
    if (next_ < steps_.size() && steps_[next_]()) ++next_;
  }

  std::vector<Step> steps_;
  size_t next_ = 0;
  DWORD deadline_;
  UINT_PTR timer_ = 0;
  bool inStep_ = false;
  bool timedOut_ = false;
};

}  // namespace wtest
