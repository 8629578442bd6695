/*
 * Hosts the WebBrowser control in a child window and reports clicks on chosen page elements.
 * Create checks for an HTML engine, binds atl.dll, makes the host window and fetches the browser
 * interface that Navigate and BindClicks depend on. Navigate only starts a load, so BindClicks has
 * to be repeated until the document is complete. A click then runs from the engine through
 * ClickHandler::Invoke to the caller's function. The view owns a reference to the browser and one
 * to the last bound document, and Destroy gives up both before the window goes.
 */
#include "HtmlView.h"

#include "ComObject.h"

#include <exdisp.h>
#include <mshtml.h>
#include <ole2.h>

namespace {

typedef BOOL(WINAPI* AtlAxWinInitProc)();
typedef HRESULT(WINAPI* AtlAxGetControlProc)(HWND, IUnknown**);

// Stays null until BindAtl has succeeded completely; Create calls through it only after that.
AtlAxGetControlProc g_getControl = nullptr;

// mshtml's HTML document (not in every import library's uuid set).
const CLSID kHtmlDocument = {0x25336920, 0x03f9, 0x11cf, {0x8f, 0xd0, 0x00, 0xaa, 0x00, 0x68, 0x6f, 0x13}};

// atl.dll from the system folder only, registered once per process.
bool BindAtl() {
  static bool tried = false;
  if (tried) return g_getControl != nullptr;
  // Set before the work, so a failed attempt is remembered and not repeated.
  tried = true;
  char path[MAX_PATH];
  UINT n = GetSystemDirectoryA(path, MAX_PATH);
  const char name[] = "\\atl.dll";
  // sizeof name counts the terminator: 9 bytes, so a system folder of up to 251 characters still
  // fits the 260-byte buffer.
  if (n == 0 || n + sizeof name > MAX_PATH) return false;
  lstrcatA(path, name);
  HMODULE atl = LoadLibraryA(path);
  if (!atl) return false;
  AtlAxWinInitProc init = (AtlAxWinInitProc)GetProcAddress(atl, "AtlAxWinInit");
  AtlAxGetControlProc getControl = (AtlAxGetControlProc)GetProcAddress(atl, "AtlAxGetControl");
  if (!init || !getControl || !init()) return false;
  // The library is not freed, because this pointer leads into it.
  g_getControl = getControl;
  return true;
}

// Whether an HTML engine is installed: the WebBrowser control itself may
// exist without one, and would then stay blank.
bool HtmlEngineInstalled() {
  IUnknown* document = nullptr;
  HRESULT hr = CoCreateInstance(kHtmlDocument, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                (void**)&document);
  if (FAILED(hr) || !document) return false;
  document->Release();
  return true;
}

// The caller frees the result with SysFreeString. The count n includes the terminator: "abc" gives
// 4, and SysAllocStringLen(nullptr, 3) adds room for the terminator itself, so the second
// conversion fits.
BSTR ToBstr(const std::string& text) {
  int n = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
  if (n <= 0) return nullptr;
  BSTR s = SysAllocStringLen(nullptr, n - 1);
  if (s) MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, s, n);
  return s;
}

// The handler object of an element's onclick property: the document calls
// Invoke with DISPID_VALUE on a click.
class ClickHandler final : public ComObject<IDispatch, &IID_IDispatch> {
 public:
  explicit ClickHandler(std::function<void()> onClick) : onClick_(std::move(onClick)) {}

  STDMETHODIMP GetTypeInfoCount(UINT* count) override {
    if (count) *count = 0;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return E_NOTIMPL;
  }
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*,
                      UINT*) override {
    // An empty result leaves the element's default action, such as following a link, uncancelled.
    if (result) VariantInit(result);
    if (id != DISPID_VALUE) return DISP_E_MEMBERNOTFOUND;
    try {
      onClick_();
    } catch (...) {
      // Nothing may unwind into the HTML engine.
    }
    return S_OK;
  }

 private:
  ~ClickHandler() override = default;
  std::function<void()> onClick_;
};

bool SetOnClick(IHTMLDocument3* document, const std::string& id, std::function<void()> onClick) {
  BSTR name = ToBstr(id);
  if (!name) return false;
  IHTMLElement* element = nullptr;
  HRESULT hr = document->getElementById(name, &element);
  SysFreeString(name);
  if (FAILED(hr) || !element) return false;
  ClickHandler* handler = new ClickHandler(std::move(onClick));
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_DISPATCH;
  value.pdispVal = handler;
  hr = element->put_onclick(value);
  // Drops this function's own reference; an element that accepted the handler holds another.
  handler->Release();
  element->Release();
  return SUCCEEDED(hr);
}

}  // namespace

HtmlView::~HtmlView() { Destroy(); }

bool HtmlView::Create(HWND parent, int id, const RECT& rect) {
  Destroy();
  // The engine is tested first, so atl.dll is not loaded where there is nothing to show.
  if (!HtmlEngineInstalled() || !BindAtl()) return false;
  // AtlAxWin takes the window text as the name of the control to create inside it.
  host_ = CreateWindowExA(0, "AtlAxWin", "Shell.Explorer.2",
                          WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP, rect.left, rect.top,
                          rect.right - rect.left, rect.bottom - rect.top, parent,
                          (HMENU)(INT_PTR)id, GetModuleHandleA(nullptr), nullptr);
  if (!host_) return false;
  IUnknown* control = nullptr;
  if (SUCCEEDED(g_getControl(host_, &control)) && control) {
    control->QueryInterface(IID_IWebBrowser2, (void**)&browser_);
    control->Release();
  }
  // Covers both a missing control and one without IWebBrowser2; the host window must not outlive
  // the failure.
  if (!browser_) {
    Destroy();
    return false;
  }
  browser_->put_RegisterAsDropTarget(VARIANT_FALSE);
  return true;
}

// Each pointer is nulled after its release, so a repeated call, or one on a half-built view, does
// nothing more.
void HtmlView::Destroy() {
  if (boundDocument_) boundDocument_->Release();
  boundDocument_ = nullptr;
  if (browser_) {
    browser_->Stop();
    browser_->Release();
  }
  browser_ = nullptr;
  if (host_) DestroyWindow(host_);
  host_ = nullptr;
}

bool HtmlView::Navigate(const std::string& url) {
  if (!browser_) return false;
  BSTR address = ToBstr(url);
  if (!address) return false;
  HRESULT hr = browser_->Navigate(address, nullptr, nullptr, nullptr, nullptr);
  SysFreeString(address);
  return SUCCEEDED(hr);
}

bool HtmlView::BindClicks(const std::vector<std::string>& ids,
                          const std::function<void(const std::string&)>& onClick) {
  if (!browser_) return false;
  READYSTATE state = READYSTATE_UNINITIALIZED;
  if (FAILED(browser_->get_ReadyState(&state)) || state != READYSTATE_COMPLETE) return false;
  IDispatch* dispatch = nullptr;
  if (FAILED(browser_->get_Document(&dispatch)) || !dispatch) return false;
  // COM guarantees a stable address only for IUnknown, so documents are compared through that
  // interface.
  IUnknown* identity = nullptr;
  dispatch->QueryInterface(IID_IUnknown, (void**)&identity);
  bool bound = identity && identity == boundDocument_;
  if (!bound && identity) {
    IHTMLDocument3* document = nullptr;
    if (SUCCEEDED(dispatch->QueryInterface(IID_IHTMLDocument3, (void**)&document)) && document) {
      // Each handler keeps its own copy of onClick and id. An id without an element is passed
      // over, and the document still counts as bound.
      for (const std::string& id : ids) SetOnClick(document, id, [onClick, id] { onClick(id); });
      document->Release();
      if (boundDocument_) boundDocument_->Release();
      // The reference moves into the member. Holding it keeps the old document's address from
      // being reused by a new one, which would then look already bound.
      boundDocument_ = identity;
      identity = nullptr;
      bound = true;
    }
  }
  if (identity) identity->Release();
  dispatch->Release();
  return bound;
}
