/*
 * Connects user32's dialog procedure to C++ objects. The object's pointer travels as the creation
 * parameter and is stored in the window at WM_INITDIALOG; from then on StaticProc finds it there
 * and passes messages to OnMessage, which calls the typed handlers. The window's last message
 * breaks the link again. UpdateData moves values between controls and members through one
 * DataExchange object per pass; the default OnInit loads the controls, and the default OnOK saves
 * them and ends a modal dialog only when no field was refused.
 */
#include "Dialog.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace framework {

namespace {

HINSTANCE g_resourceModule = nullptr;
int g_caughtExceptions = 0;

std::string WindowText(HWND hwnd) {
  int len = GetWindowTextLengthA(hwnd);
  std::string text(len + 1, '\0');
  // The reported length can exceed the real one, so the string is cut to what was copied, which
  // also drops the terminator's place.
  int got = GetWindowTextA(hwnd, &text[0], len + 1);
  text.resize(got > 0 ? got : 0);
  return text;
}

}  // namespace

bool ParseInt(const std::string& text, int& value) {
  const char* p = text.c_str();
  while (*p == ' ' || *p == '\t') ++p;
  char* end = nullptr;
  // strtol sets errno only on failure, so an old ERANGE would refuse a good number.
  errno = 0;
  long n = std::strtol(p, &end, 10);
  // Where long has 32 bits, as on Windows, only ERANGE catches 2147483648. " 42 " passes; "4x"
  // stops at the x and is refused below, with value untouched.
  if (end == p || errno == ERANGE || n < INT_MIN || n > INT_MAX) return false;
  while (*end == ' ' || *end == '\t') ++end;
  if (*end) return false;
  value = (int)n;
  return true;
}

void SetResourceModule(HINSTANCE module) { g_resourceModule = module; }

HINSTANCE ResourceModule() {
  return g_resourceModule ? g_resourceModule : GetModuleHandleA(nullptr);
}

std::string LoadResString(UINT id) {
  char buf[1024];
  int len = LoadStringA(ResourceModule(), id, buf, sizeof buf);
  return std::string(buf, len > 0 ? len : 0);
}

int CaughtExceptionCount() { return g_caughtExceptions; }

void AssignHelpContexts(HWND dialog, int templateId) {
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    int id = GetDlgCtrlID(c);
    // Ids outside 1 to 65535, such as -1, are left out, and a context set earlier stays. Control
    // 1001 of template 130 gets 130 * 65536 + 1001 = 8520681.
    if (id > 0 && id <= 0xFFFF && !GetWindowContextHelpId(c))
      SetWindowContextHelpId(c, HelpContext(templateId, id));
  }
}

void DataExchange::Fail(int id, const std::string& message) {
  failed_ = true;
  // The message box takes the focus while it is open, so the control can be given it only
  // afterwards.
  dialog_.ReportInvalid(message);
  HWND control = dialog_.Item(id);
  if (control) {
    SetFocus(control);
    SendMessageA(control, EM_SETSEL, 0, -1);
  }
}

void DataExchange::Text(int id, std::string& value) {
  if (failed_) return;
  HWND control = dialog_.Item(id);
  if (saving_)
    value = WindowText(control);
  else
    SetWindowTextA(control, value.c_str());
}

void DataExchange::Int(int id, int& value, int min, int max) {
  if (failed_) return;
  if (!saving_) {
    SetDlgItemInt(dialog_.hwnd(), id, (UINT)value, TRUE);
    return;
  }
  // value changes only after the checks. Both limits are allowed: with 1 to 10, "10" passes and
  // "11" is refused.
  int parsed = 0;
  if (!ParseInt(WindowText(dialog_.Item(id)), parsed) || parsed < min || parsed > max) {
    char message[128];
    std::snprintf(message, sizeof message, "Enter a whole number from %d to %d.", min, max);
    Fail(id, message);
    return;
  }
  value = parsed;
}

void DataExchange::Check(int id, bool& value) {
  if (failed_) return;
  if (saving_)
    value = IsDlgButtonChecked(dialog_.hwnd(), id) == BST_CHECKED;
  else
    CheckDlgButton(dialog_.hwnd(), id, value ? BST_CHECKED : BST_UNCHECKED);
}

void DataExchange::Radio(int firstId, int lastId, int& value) {
  if (failed_) return;
  if (saving_) {
    // With ids 1001 to 1003 and 1002 checked, value becomes 1.
    value = -1;
    for (int id = firstId; id <= lastId; ++id)
      if (IsDlgButtonChecked(dialog_.hwnd(), id) == BST_CHECKED) {
        value = id - firstId;
        break;
      }
    return;
  }
  // Every button of the group is set, so a value of -1 matches none and clears them all.
  for (int id = firstId; id <= lastId; ++id)
    CheckDlgButton(dialog_.hwnd(), id, id - firstId == value ? BST_CHECKED : BST_UNCHECKED);
}

Dialog::~Dialog() {
  if (hwnd_) {
    // The derived part is gone: detach so that no message reaches it.
    SetWindowLongPtrA(hwnd_, DWLP_USER, 0);
    // With the window's pointer cleared, WM_NCDESTROY no longer reaches this object, so hwnd_ has
    // to be reset here.
    HWND hwnd = hwnd_;
    hwnd_ = nullptr;
    DestroyWindow(hwnd);
  }
}

INT_PTR Dialog::DoModal(HWND parent) {
  // Set before the call, since OnInit runs inside it and may already call EndModal.
  modal_ = true;
  INT_PTR result = memoryTemplate_
      ? DialogBoxIndirectParamA(ResourceModule(), memoryTemplate_, parent, StaticProc, (LPARAM)this)
      : DialogBoxParamA(ResourceModule(), MAKEINTRESOURCEA(templateId_), parent, StaticProc,
                        (LPARAM)this);
  modal_ = false;
  return result;
}

bool Dialog::Create(HWND parent) {
  modal_ = false;
  // StaticProc sets hwnd_ during this call, so OnInit can use it before the handle is returned
  // here.
  HWND hwnd = memoryTemplate_
      ? CreateDialogIndirectParamA(ResourceModule(), memoryTemplate_, parent, StaticProc,
                                   (LPARAM)this)
      : CreateDialogParamA(ResourceModule(), MAKEINTRESOURCEA(templateId_), parent, StaticProc,
                           (LPARAM)this);
  return hwnd != nullptr;
}

void Dialog::Destroy() {
  if (hwnd_) DestroyWindow(hwnd_);
}

void Dialog::EndModal(INT_PTR result) {
  // EndDialog is meant for modal dialogs only, so a modeless one ignores the call; its window goes
  // through Destroy.
  if (hwnd_ && modal_) EndDialog(hwnd_, result);
}

bool Dialog::UpdateData(bool save) {
  DataExchange dx(*this, save);
  DoDataExchange(dx);
  return !dx.failed();
}

bool Dialog::OnInit() {
  UpdateData(false);
  return true;
}

bool Dialog::OnCommand(int code, int id, HWND control) {
  // Enter and Esc arrive with a code of 0, which equals BN_CLICKED, and so take the same way as
  // the buttons.
  if (id == IDOK && code == BN_CLICKED) {
    OnOK();
    return true;
  }
  if (id == IDCANCEL && code == BN_CLICKED) {
    OnCancel();
    return true;
  }
  return false;
}

bool Dialog::OnNotify(int id, NMHDR* header, LRESULT& result) { return false; }

void Dialog::OnOK() {
  if (modal_ && UpdateData(true)) EndModal(IDOK);
}

void Dialog::OnCancel() {
  if (modal_) EndModal(IDCANCEL);
}

void Dialog::ReportInvalid(const std::string& message) {
  char caption[256] = "";
  GetWindowTextA(hwnd_, caption, sizeof caption);
  MessageBoxA(hwnd_, message.c_str(), caption, MB_OK | MB_ICONEXCLAMATION);
}

void Dialog::SetMsgResult(LRESULT result) { SetWindowLongPtrA(hwnd_, DWLP_MSGRESULT, result); }

INT_PTR Dialog::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      return OnInit() ? TRUE : FALSE;
    case WM_COMMAND:
      return OnCommand(HIWORD(wParam), LOWORD(wParam), (HWND)lParam) ? TRUE : FALSE;
    case WM_NOTIFY: {
      NMHDR* header = (NMHDR*)lParam;
      LRESULT result = 0;
      // When handled, the result must be stored before TRUE is returned, because TRUE makes user32
      // pass DWLP_MSGRESULT to the sender.
      if (!OnNotify((int)header->idFrom, header, result)) return FALSE;
      SetMsgResult(result);
      return TRUE;
    }
    case WM_TIMER:
      OnTimer(wParam);
      return TRUE;
    case WM_HELP:
      return OnHelp((const HELPINFO*)lParam) ? TRUE : FALSE;
    case WM_SIZE:
      OnSize((UINT)wParam, LOWORD(lParam), HIWORD(lParam));
      return FALSE;
    case WM_DESTROY:
      OnDestroy();
      return FALSE;
  }
  return FALSE;
}

INT_PTR CALLBACK Dialog::StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Dialog* self;
  if (msg == WM_INITDIALOG) {
    self = (Dialog*)lParam;
    self->hwnd_ = hwnd;
    SetWindowLongPtrA(hwnd, DWLP_USER, (LONG_PTR)self);
    if (self->templateId_) AssignHelpContexts(hwnd, self->templateId_);
  } else {
    // Messages sent before WM_INITDIALOG, such as WM_SETFONT, find no pointer yet and go
    // unhandled.
    self = (Dialog*)GetWindowLongPtrA(hwnd, DWLP_USER);
  }
  if (!self) return FALSE;

  INT_PTR result = FALSE;
  try {
    result = self->OnMessage(msg, wParam, lParam);
  } catch (...) {
    ++g_caughtExceptions;
    OutputDebugStringA("Trevix: exception in a dialog handler, message ignored\n");
    result = FALSE;
  }
  // WM_NCDESTROY is the window's last message. self is still used here after the handler, so no
  // handler may delete the object during it.
  if (msg == WM_NCDESTROY) {
    SetWindowLongPtrA(hwnd, DWLP_USER, 0);
    self->hwnd_ = nullptr;
  }
  return result;
}

}  // namespace framework
