// A thin dialog framework: one class per dialog, one virtual OnMessage switch
// that cracks the common messages into typed handlers, and data exchange
// between members and controls.
//
// Templates come from the resource module (SetResourceModule, normally
// TrvRes.dll) by number, or from an in-memory DLGTEMPLATE.
//
// Ownership of modeless dialogs (pages, the control window): the owner keeps
// the object, as a member or through a pointer it deletes. The window may go
// first (DestroyWindow, or its parent's destruction): the object then stays
// valid with hwnd() == null. Deleting the object while its window still
// exists destroys the window, but detaches it first, so a derived class that
// needs its OnDestroy must call Destroy() before it is deleted.
//
// No C++ exception leaves a handler: the dialog procedure catches everything
// at the user32 boundary, counts it and answers the message as unhandled.
#pragma once
#include <windows.h>

#include <string>

namespace framework {

void SetResourceModule(HINSTANCE module);
HINSTANCE ResourceModule();

// The number rule of the data exchange: a whole decimal number with optional
// blanks around it that fits an int.
bool ParseInt(const std::string& text, int& value);

// String resource from the resource module; empty when missing.
std::string LoadResString(UINT id);

// Exceptions caught at the dialog procedure since the program started.
int CaughtExceptionCount();

// F1 on a control (WM_HELP) reports the control's help-context id, which
// keys its pop-up text in the help file: (template number << 16) | control
// id. A dialog made from a numbered template gives its controls these ids.
inline DWORD HelpContext(int templateId, int controlId) {
  return ((DWORD)templateId << 16) | (DWORD)(controlId & 0xFFFF);
}
void AssignHelpContexts(HWND dialog, int templateId);

// A child window's rectangle in its parent's client coordinates.
inline RECT ChildRect(HWND parent, HWND child) {
  RECT r;
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  return r;
}
inline int Width(const RECT& r) { return r.right - r.left; }
inline int Height(const RECT& r) { return r.bottom - r.top; }

class Dialog;

// One exchange pass, in the direction of `saving` (true: controls to members).
// After the first validation failure every later call does nothing.
class DataExchange {
 public:
  DataExchange(Dialog& dialog, bool saving) : dialog_(dialog), saving_(saving) {}
  bool saving() const { return saving_; }
  bool failed() const { return failed_; }

  void Text(int id, std::string& value);
  void Int(int id, int& value, int min, int max);
  void Check(int id, bool& value);
  // Radio group of consecutive ids first..last; value is the index of the
  // checked button, -1 for none.
  void Radio(int firstId, int lastId, int& value);

 private:
  void Fail(int id, const std::string& message);

  Dialog& dialog_;
  bool saving_;
  bool failed_ = false;
};

class Dialog {
 public:
  explicit Dialog(int templateId) : templateId_(templateId) {}
  explicit Dialog(const DLGTEMPLATE* memoryTemplate) : memoryTemplate_(memoryTemplate) {}
  virtual ~Dialog();
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;

  // Modal: returns the value given to EndModal, or -1 when the dialog could not be created.
  INT_PTR DoModal(HWND parent);
  // Modeless (top-level or child page): false when the window could not be created.
  bool Create(HWND parent);
  void Destroy();
  void EndModal(INT_PTR result);

  HWND hwnd() const { return hwnd_; }
  HWND Item(int id) const { return GetDlgItem(hwnd_, id); }
  bool IsModal() const { return modal_; }

  // Runs DoDataExchange; on a failed save the user has been told and the
  // offending control has the focus.
  bool UpdateData(bool save);

 protected:
  // The message switch. Overrides handle what they need and pass the rest on
  // to Dialog::OnMessage. The result is the dialog procedure's return value.
  virtual INT_PTR OnMessage(UINT msg, WPARAM wParam, LPARAM lParam);

  // Return false when the focus was set here.
  virtual bool OnInit();
  // Return true when the command was handled.
  virtual bool OnCommand(int code, int id, HWND control);
  // Return true when handled; `result` goes back through DWLP_MSGRESULT.
  virtual bool OnNotify(int id, NMHDR* header, LRESULT& result);
  virtual void OnTimer(UINT_PTR id) {}
  // F1 or the caption's help button (WM_HELP). Return true when the help
  // was shown; false passes it on to the parent window.
  virtual bool OnHelp(const HELPINFO* info) { return false; }
  virtual void OnSize(UINT type, int cx, int cy) {}
  virtual void OnDestroy() {}
  // Enter and Esc. A modal dialog saves its data and ends on OK and ends on Cancel.
  virtual void OnOK();
  virtual void OnCancel();

  virtual void DoDataExchange(DataExchange& dx) {}
  // Tells the user why a value was refused; a message box by default.
  virtual void ReportInvalid(const std::string& message);

  void SetMsgResult(LRESULT result);

 private:
  friend class DataExchange;
  static INT_PTR CALLBACK StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

  int templateId_ = 0;
  const DLGTEMPLATE* memoryTemplate_ = nullptr;
  HWND hwnd_ = nullptr;
  bool modal_ = false;
};

}  // namespace framework
