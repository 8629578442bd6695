// The dialog framework on real windows: data exchange, range validation,
// exceptions at the dialog procedure, modal and modeless lifetime, child pages.
#include <windows.h>
#include <commctrl.h>

#include <stdexcept>
#include <string>

#include "Dialog.h"
#include "MemoryTemplate.h"
#include "wtest.h"

using framework::Dialog;
using framework::MemoryTemplate;

namespace {

// Drives a dialog class through live windows and compares its members with what the controls show.
// FormDialog's DoDataExchange lists the fields once: UpdateData(false) writes members to controls,
// UpdateData(true) reads them back and returns false at the first invalid field. Tests act as the
// user by setting control text or sending messages. The radio ids must stay consecutive, because
// they are handled as a range; ID_THROW belongs to no control and is only sent as a command.
enum { ID_NAME = 100, ID_COUNT, ID_FLAG, ID_RADIO1, ID_RADIO2, ID_RADIO3, ID_THROW = 200 };

// The WS_CHILD bit picks one of two templates; each is built on the first call for its kind and
// then reused until the process ends.
MemoryTemplate& FormTemplate(DWORD style) {
  static MemoryTemplate* popup = nullptr;
  static MemoryTemplate* child = nullptr;
  // A reference to the static pointer, so the assignment below fills the chosen slot for later
  // calls.
  MemoryTemplate*& t = (style & WS_CHILD) ? child : popup;
  if (!t) {
    t = new MemoryTemplate(style, 200, 120, "Form");
    t->AddControl("EDIT", "", ID_NAME, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 5, 5, 100, 12);
    t->AddControl("EDIT", "", ID_COUNT, WS_BORDER | WS_TABSTOP, 5, 20, 100, 12);
    t->AddControl("BUTTON", "Flag", ID_FLAG, BS_AUTOCHECKBOX | WS_TABSTOP, 5, 35, 100, 10);
    // WS_GROUP on the first button starts the group within which the auto radio buttons clear one
    // another.
    t->AddControl("BUTTON", "One", ID_RADIO1, BS_AUTORADIOBUTTON | WS_GROUP, 5, 50, 60, 10);
    t->AddControl("BUTTON", "Two", ID_RADIO2, BS_AUTORADIOBUTTON, 5, 62, 60, 10);
    t->AddControl("BUTTON", "Three", ID_RADIO3, BS_AUTORADIOBUTTON, 5, 74, 60, 10);
    t->AddControl("BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 140, 100, 50, 14);
  }
  return *t;
}

struct FormDialog : Dialog {
  explicit FormDialog(DWORD style = WS_POPUP | WS_CAPTION) : Dialog(FormTemplate(style).get()) {}

  std::string name = "alpha";
  int count = 7;
  bool flag = true;
  // Zero-based position in the radio group: 1 means ID_RADIO2, and -1 means that no button is
  // checked.
  int choice = 1;
  std::string lastMessage;
  int reports = 0;
  int destroyed = 0;
  bool postOkAtInit = false;

  // The order of the calls matters: name comes before count, so a refused count leaves name
  // already read but flag and choice untouched.
  void DoDataExchange(framework::DataExchange& dx) override {
    dx.Text(ID_NAME, name);
    dx.Int(ID_COUNT, count, 0, 100);
    dx.Check(ID_FLAG, flag);
    dx.Radio(ID_RADIO1, ID_RADIO3, choice);
  }
  // Records the message and counts the call, so a test can check the wording and that one failure
  // gives exactly one report.
  void ReportInvalid(const std::string& message) override {
    lastMessage = message;
    ++reports;
  }
  bool OnInit() override {
    Dialog::OnInit();
    // Posted rather than sent, so OK waits in the queue until initialisation is over and the
    // message loop runs; DoModal then ends without a user.
    if (postOkAtInit) PostMessageA(hwnd(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    return true;
  }
  bool OnCommand(int code, int id, HWND control) override {
    if (id == ID_THROW) throw std::runtime_error("handler failed");
    return Dialog::OnCommand(code, id, control);
  }
  // Only NM_CLICK is answered; other notifications return false as not handled.
  bool OnNotify(int id, NMHDR* header, LRESULT& result) override {
    if (header->code != NM_CLICK) return false;
    result = 1234;
    return true;
  }
  void OnDestroy() override { ++destroyed; }
};

// Text beyond 255 characters is cut off, and a missing control gives an empty string.
std::string ItemText(HWND dlg, int id) {
  char buf[256] = "";
  GetDlgItemTextA(dlg, id, buf, sizeof buf);
  return buf;
}

}  // namespace

WTEST(Framework, DataExchangeRoundTrip) {
  FormDialog d;
  WCHECK(d.Create(nullptr));
  HWND h = d.hwnd();
  WCHECK(h != nullptr);
  // OnInit loaded the members into the controls.
  WCHECK_STR(ItemText(h, ID_NAME), "alpha");
  WCHECK_STR(ItemText(h, ID_COUNT), "7");
  WCHECK_EQ(IsDlgButtonChecked(h, ID_FLAG), (UINT)BST_CHECKED);
  WCHECK_EQ(IsDlgButtonChecked(h, ID_RADIO2), (UINT)BST_CHECKED);

  SetDlgItemTextA(h, ID_NAME, "beta gamma");
  // Blanks around the number are accepted and the upper limit is inclusive, so this reads as 100.
  SetDlgItemTextA(h, ID_COUNT, " 100 ");
  CheckDlgButton(h, ID_FLAG, BST_UNCHECKED);
  CheckRadioButton(h, ID_RADIO1, ID_RADIO3, ID_RADIO3);
  WCHECK(d.UpdateData(true));
  WCHECK_STR(d.name.c_str(), "beta gamma");
  WCHECK_EQ(d.count, 100);
  WCHECK(!d.flag);
  WCHECK_EQ(d.choice, 2);

  // With -1 all three buttons end up clear, and reading that state back must give -1 again, not 0.
  d.choice = -1;
  d.UpdateData(false);
  for (int id = ID_RADIO1; id <= ID_RADIO3; ++id)
    WCHECK_EQ(IsDlgButtonChecked(h, id), (UINT)BST_UNCHECKED);
  WCHECK(d.UpdateData(true));
  WCHECK_EQ(d.choice, -1);
  d.Destroy();
}

WTEST(Framework, IntegerOutsideRangeIsRefusedWithFocus) {
  FormDialog d;
  WCHECK(d.Create(nullptr));
  ShowWindow(d.hwnd(), SW_SHOW);
  SetForegroundWindow(d.hwnd());
  // One above and one below the range, no digits, empty, a trailing letter, a value too large for
  // a 32-bit int, and a blank between digits.
  const char* refused[] = {"101", "-1", "abc", "", "12x", "99999999999", "5 5"};
  for (const char* text : refused) {
    d.count = 7;
    d.name = "unchanged";
    SetDlgItemTextA(d.hwnd(), ID_NAME, "typed");
    SetDlgItemTextA(d.hwnd(), ID_COUNT, text);
    // Focus starts on the other edit, so finding it on ID_COUNT afterwards shows that the refusal
    // moved it.
    SetFocus(d.Item(ID_NAME));
    int before = d.reports;
    WCHECK(!d.UpdateData(true));
    WCHECK_EQ(d.reports, before + 1);
    WCHECK_STR(d.lastMessage.c_str(), "Enter a whole number from 0 to 100.");
    WCHECK(GetFocus() == d.Item(ID_COUNT));
    WCHECK_EQ(d.count, 7);
    // The exchange stops at the failure: later fields keep their old values,
    // earlier ones have been read.
    WCHECK_STR(d.name.c_str(), "typed");
  }
  // The lower limit is inclusive too.
  SetDlgItemTextA(d.hwnd(), ID_COUNT, "0");
  WCHECK(d.UpdateData(true));
  WCHECK_EQ(d.count, 0);
  d.Destroy();
}

WTEST(Framework, ExceptionInHandlerIsCaught) {
  FormDialog d;
  WCHECK(d.Create(nullptr));
  int before = framework::CaughtExceptionCount();
  // SendMessageA returns only after the handler has run, so the counter can be compared at once.
  LRESULT r = SendMessageA(d.hwnd(), WM_COMMAND, MAKEWPARAM(ID_THROW, BN_CLICKED), 0);
  WCHECK_EQ(r, 0);
  WCHECK_EQ(framework::CaughtExceptionCount(), before + 1);
  // The dialog keeps working.
  NMHDR n = {d.Item(ID_NAME), ID_NAME, (UINT)NM_CLICK};
  // A dialog procedure's return value normally says only whether a message was handled, so getting
  // 1234 here shows that OnNotify's result reaches the sender.
  WCHECK_EQ(SendMessageA(d.hwnd(), WM_NOTIFY, ID_NAME, (LPARAM)&n), 1234);
  d.Destroy();
}

WTEST(Framework, ModalSavesOnOk) {
  FormDialog d(WS_POPUP | WS_CAPTION | WS_VISIBLE);
  d.postOkAtInit = true;
  d.count = 42;
  WCHECK_EQ(d.DoModal(nullptr), (INT_PTR)IDOK);
  WCHECK(d.hwnd() == nullptr);
  WCHECK_EQ(d.count, 42);
  WCHECK_EQ(d.destroyed, 1);
}

WTEST(Framework, ModelessLifetime) {
  // Window destroyed first: the object stays, detached.
  FormDialog d;
  WCHECK(d.Create(nullptr));
  HWND h = d.hwnd();
  DestroyWindow(h);
  WCHECK(!IsWindow(h));
  WCHECK(d.hwnd() == nullptr);
  WCHECK_EQ(d.destroyed, 1);

  // Object deleted first: its window goes with it and nothing reaches the object.
  FormDialog* p = new FormDialog;
  WCHECK(p->Create(nullptr));
  h = p->hwnd();
  delete p;
  WCHECK(!IsWindow(h));
  // The handle no longer names a window, so the send fails and OnCommand, which would throw for
  // this id, is not run.
  SendMessageA(h, WM_COMMAND, MAKEWPARAM(ID_THROW, BN_CLICKED), 0);
}

WTEST(Framework, ChildPagesInTabControl) {
  MemoryTemplate host(WS_POPUP | WS_CAPTION, 220, 160, "Host");
  host.AddControl(WC_TABCONTROLA, "", 300, WS_CLIPSIBLINGS, 2, 2, 216, 150);
  struct Host : Dialog {
    using Dialog::Dialog;
    // The pages are members of the host, so the objects outlive their windows. DS_CONTROL makes a
    // dialog work as a child of another one, with Tab moving through its controls.
    FormDialog page1{WS_CHILD | DS_CONTROL};
    FormDialog page2{WS_CHILD | DS_CONTROL};
    bool OnInit() override {
      // The host's window exists by now and becomes the parent; the tab control is only a sibling
      // of the pages.
      page1.Create(hwnd());
      page2.Create(hwnd());
      return true;
    }
  } h(host.get());
  WCHECK(h.Create(nullptr));
  WCHECK(h.page1.hwnd() != nullptr);
  WCHECK(GetParent(h.page1.hwnd()) == h.hwnd());
  WCHECK(GetWindowLongA(h.page1.hwnd(), GWL_STYLE) & WS_CHILD);
  // Both pages use the same child template, so this checks that a change to one leaves the other's
  // window alone.
  h.page2.name = "second";
  h.page2.UpdateData(false);
  WCHECK_STR(ItemText(h.page2.hwnd(), ID_NAME), "second");
  WCHECK_STR(ItemText(h.page1.hwnd(), ID_NAME), "alpha");
  // Destroying the host takes the pages' windows; the page objects remain.
  h.Destroy();
  WCHECK(h.page1.hwnd() == nullptr);
  WCHECK_EQ(h.page1.destroyed, 1);
  WCHECK_EQ(h.page2.destroyed, 1);
}
