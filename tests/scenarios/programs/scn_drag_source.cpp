// A drag source as the shell's file views are, and the shortcuts they drag:
//   drag <result file> <path>...   a window that, pressed with the left button,
//                                  drags the paths (CF_HDROP; copy, move and
//                                  link allowed) and, when the drop reports a
//                                  move, deletes them as such a source does.
//                                  Writes "ready x y" (the window's middle on
//                                  the screen) into <result file> once it is up,
//                                  then "effect N" when the drag has ended.
//   link <file> <target> <arguments> <working folder>
//                                  a shortcut as another program makes one
//   fields <file>                  prints "target|arguments|working folder"
#include <windows.h>
#include <ole2.h>
#include <shlobj.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ScenarioLib.h"

namespace {

std::vector<std::string> g_paths;
const char* g_result = "";

void WriteResult(const std::string& text) {
  HANDLE h = CreateFileA(g_result, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(h, text.data(), DWORD(text.size()), &written, nullptr);
  CloseHandle(h);
}

HGLOBAL DropFiles() {
  size_t size = sizeof(DROPFILES) + 1;
  for (const std::string& p : g_paths) size += p.size() + 1;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  if (!block) return nullptr;
  char* base = static_cast<char*>(GlobalLock(block));
  reinterpret_cast<DROPFILES*>(base)->pFiles = sizeof(DROPFILES);
  char* at = base + sizeof(DROPFILES);
  for (const std::string& p : g_paths) {
    std::memcpy(at, p.c_str(), p.size() + 1);
    at += p.size() + 1;
  }
  GlobalUnlock(block);
  return block;
}

bool IsDrop(const FORMATETC* f) {
  return f && f->cfFormat == CF_HDROP && (f->tymed & TYMED_HGLOBAL) &&
         f->dwAspect == DVASPECT_CONTENT;
}

// Lives on main's stack for the one drag.
class Files : public IDataObject {
 public:
  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDataObject)) {
      *out = this;
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP GetData(FORMATETC* f, STGMEDIUM* m) override {
    if (!IsDrop(f)) return DV_E_FORMATETC;
    m->tymed = TYMED_HGLOBAL;
    m->hGlobal = DropFiles();
    m->pUnkForRelease = nullptr;
    return m->hGlobal ? S_OK : E_OUTOFMEMORY;
  }
  STDMETHODIMP GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  STDMETHODIMP QueryGetData(FORMATETC* f) override { return IsDrop(f) ? S_OK : DV_E_FORMATETC; }
  STDMETHODIMP GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
    if (out) out->ptd = nullptr;
    return DATA_S_SAMEFORMATETC;
  }
  STDMETHODIMP SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  STDMETHODIMP EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
  STDMETHODIMP DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }
  STDMETHODIMP DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  STDMETHODIMP EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }
};

class Source : public IDropSource {
 public:
  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDropSource)) {
      *out = this;
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP QueryContinueDrag(BOOL escape, DWORD keys) override {
    if (escape) return DRAGDROP_S_CANCEL;
    return (keys & MK_LBUTTON) ? S_OK : DRAGDROP_S_DROP;
  }
  STDMETHODIMP GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
};

LRESULT CALLBACK SourceProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_LBUTTONDOWN) {
    Files data;
    Source source;
    DWORD effect = DROPEFFECT_NONE;
    HRESULT hr = DoDragDrop(&data, &source, DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK,
                            &effect);
    if (hr != DRAGDROP_S_DROP) effect = DROPEFFECT_NONE;
    // A move that the target did not do itself is the source's to finish.
    if (effect & DROPEFFECT_MOVE)
      for (const std::string& p : g_paths) DeleteFileA(p.c_str());
    WriteResult("effect " + std::to_string(effect) + "\n");
    DestroyWindow(hwnd);
    return 0;
  }
  if (msg == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

int Drag() {
  OleInitialize(nullptr);
  WNDCLASSA wc = {};
  wc.lpfnWndProc = SourceProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = "ScnDragSource";
  RegisterClassA(&wc);
  int w = 200, h = 100;
  int x = GetSystemMetrics(SM_CXSCREEN) - w - 20, y = GetSystemMetrics(SM_CYSCREEN) - h - 60;
  HWND window = CreateWindowExA(WS_EX_TOPMOST, "ScnDragSource", "drag source", WS_POPUP | WS_VISIBLE,
                                x, y, w, h, nullptr, nullptr, wc.hInstance, nullptr);
  if (!window) return scn::Fail("no window");
  UpdateWindow(window);
  WriteResult("ready " + std::to_string(x + w / 2) + " " + std::to_string(y + h / 2) + "\n");
  MSG msg;
  // Bounded: a scenario that never presses the window does not leave it behind.
  SetTimer(window, 1, scn::Scaled(120000), nullptr);
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (msg.message == WM_TIMER && msg.hwnd == window) DestroyWindow(window);
    DispatchMessageA(&msg);
  }
  OleUninitialize();
  return 0;
}

struct Link {
  IShellLinkA* link = nullptr;
  IPersistFile* file = nullptr;
  WCHAR name[MAX_PATH];
  explicit Link(const char* path) {
    MultiByteToWideChar(CP_ACP, 0, path, -1, name, MAX_PATH);
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                   reinterpret_cast<void**>(&link))))
      link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
  }
  ~Link() {
    if (file) file->Release();
    if (link) link->Release();
  }
};

int MakeLink(char** argv) {
  CoInitialize(nullptr);
  int rc = 1;
  {
    Link l(argv[2]);
    if (l.file) {
      l.link->SetPath(argv[3]);
      l.link->SetArguments(argv[4]);
      l.link->SetWorkingDirectory(argv[5]);
      l.link->SetDescription("the user's own shortcut");
      rc = SUCCEEDED(l.file->Save(l.name, TRUE)) ? 0 : scn::Fail("cannot save %s", argv[2]);
    }
  }
  CoUninitialize();
  return rc;
}

int Fields(const char* path) {
  CoInitialize(nullptr);
  int rc = 1;
  {
    Link l(path);
    char target[MAX_PATH] = "", arguments[MAX_PATH] = "", dir[MAX_PATH] = "";
    if (l.file && SUCCEEDED(l.file->Load(l.name, STGM_READ))) {
      l.link->GetPath(target, MAX_PATH, nullptr, 0);
      l.link->GetArguments(arguments, MAX_PATH);
      l.link->GetWorkingDirectory(dir, MAX_PATH);
      std::printf("%s|%s|%s\n", target, arguments, dir);
      rc = 0;
    } else {
      rc = scn::Fail("cannot read %s", path);
    }
  }
  CoUninitialize();
  return rc;
}

}  // namespace

int main(int argc, char** argv) {
  std::string cmd = argc > 1 ? argv[1] : "";
  if (cmd == "drag" && argc >= 4) {
    g_result = argv[2];
    for (int i = 3; i < argc; ++i) g_paths.push_back(argv[i]);
    return Drag();
  }
  if (cmd == "link" && argc == 6) return MakeLink(argv);
  if (cmd == "fields" && argc == 3) return Fields(argv[2]);
  return scn::Fail("usage: see the head of scn_drag_source.cpp");
}
