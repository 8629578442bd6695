// The header panel: the strip at the left of the control window that shows
// an information page. The page is "info\info.htm" in the program folder when
// one is installed there, else the HTML resource built into the resource
// library. Where no HTML engine is installed the panel shows the same page
// as plain text. The page's elements "ButtonOK" and "ButtonCancel" (and the
// plain view's hide button) hide the panel through the control window's
// header toggle, so that the window's width and the toggle's caption follow.
//
// Owned by the control window (allocate with new or make_unique; the window
// goes with its parent).
#pragma once
#include <windows.h>

#include <memory>
#include <string>

#include "Dialog.h"
#include "HtmlText.h"

class HtmlView;

class HeaderDlg : public framework::Dialog {
 public:
  // `programFolder` ends in a backslash; "info\info.htm" is looked for there.
  explicit HeaderDlg(std::string programFolder);
  ~HeaderDlg() override;

  // Loads the page into the panel, once. The HTML engine is costly to start,
  // so the control window calls this when it is first shown, not at start-up.
  void LoadPage();
  // The installed page's path, or empty when the built-in page is shown.
  const std::string& InstalledPage() const { return installedPage_; }
  // True when the HTML view shows the page, false for the plain-text view.
  bool ShowsHtml() const { return view_ != nullptr; }

 protected:
  INT_PTR OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  bool OnCommand(int code, int id, HWND control) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnTimer(UINT_PTR id) override;
  void OnDestroy() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  bool ShowHtml(const std::string& url);
  void ShowPlainText();
  std::string PageHtml() const;
  void LayOutPlainText(int cx, int cy);
  void HideThroughParent();

  std::string programFolder_;
  std::string installedPage_;
  bool pageLoaded_ = false;
  std::unique_ptr<HtmlView> view_;
  HFONT titleFont_ = nullptr;
};

// Creates the panel as a child of the control window, at (4, 4) at the
// bottom of the z-order, and shows it; null when it could not be created.
std::unique_ptr<HeaderDlg> CreateHeaderPanel(HWND parent, const std::string& programFolder);
