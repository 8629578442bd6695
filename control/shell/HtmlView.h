// The system's HTML control (Internet Explorer's WebBrowser) in a child
// window, hosted by the AtlAxWin window class of the system's atl.dll, which
// Windows XP (and 2000, and 98 with Internet Explorer 5) carries. atl.dll is
// bound at run time from the system folder. Where there is no HTML engine
// (no mshtml, as in the Wine test bed) Create fails and the caller shows its
// page some other way. Needs OLE initialised on the thread.
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

struct IWebBrowser2;
struct IUnknown;

class HtmlView {
 public:
  HtmlView() = default;
  ~HtmlView();
  HtmlView(const HtmlView&) = delete;
  HtmlView& operator=(const HtmlView&) = delete;

  // False (and no window) when the system cannot show HTML.
  bool Create(HWND parent, int id, const RECT& rect);
  void Destroy();
  HWND hwnd() const { return host_; }

  bool Navigate(const std::string& url);

  // Once the current document has loaded, makes a click on each element
  // named in `ids` call onClick with that id. Polled: call it again after
  // every navigation (a timer does); a document is bound once. True when
  // the current document is bound.
  bool BindClicks(const std::vector<std::string>& ids,
                  const std::function<void(const std::string&)>& onClick);

 private:
  HWND host_ = nullptr;
  IWebBrowser2* browser_ = nullptr;
  IUnknown* boundDocument_ = nullptr;
};
