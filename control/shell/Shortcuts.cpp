#include "Shortcuts.h"

#include <shlobj.h>

#include <cstdio>
#include <cstring>

#include "FileGate.h"

namespace trv {
namespace {

constexpr int kPathBuf = MAX_PATH;

// The box carries the application's title: the executable's base name.
void ShowMessageBox(HWND owner, const char* text) {
  char caption[kPathBuf] = "";
  char module[kPathBuf];
  DWORD n = GetModuleFileNameA(nullptr, module, kPathBuf);
  // A truncated path returns the full buffer size, and the caption then stays empty. Otherwise
  // "C:\Apps\demo.exe" gives "demo".
  if (n > 0 && n < kPathBuf) {
    const char* base = std::strrchr(module, '\\');
    base = base ? base + 1 : module;
    lstrcpynA(caption, base, kPathBuf);
    if (char* dot = std::strrchr(caption, '.')) *dot = '\0';
  }
  // Without an owner there is no window to disable, so MB_TASKMODAL blocks the thread's top-level
  // windows instead.
  MessageBoxA(owner, text, caption, MB_OK | (owner ? 0 : MB_TASKMODAL));
}

// Never null, because SetShortcutMessageFn puts the box back when given null; Report can call it
// unchecked.
ShortcutMessageFn g_showMessage = ShowMessageBox;

void Report(HWND owner, const char* text) { g_showMessage(owner, text); }

// One shell-link object with its IPersistFile, released on every way out.
class ShellLink {
 public:
  ShellLink() = default;
  ShellLink(const ShellLink&) = delete;
  ShellLink& operator=(const ShellLink&) = delete;
  ~ShellLink() {
    if (file) file->Release();
    if (link) link->Release();
  }

  // Both pointers are usable only after success. If just the second step fails, link stays set and
  // the destructor releases it.
  HRESULT Create() {
    HRESULT hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_IShellLinkA, reinterpret_cast<void**>(&link));
    if (FAILED(hr)) {
      link = nullptr;
      return hr;
    }
    hr = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
    if (FAILED(hr)) file = nullptr;
    return hr;
  }

  IShellLinkA* link = nullptr;
  IPersistFile* file = nullptr;
};

// The wide file name IPersistFile wants; fails for a name of 260 characters or more.
HRESULT WideName(const char* name, WCHAR (&wide)[kPathBuf]) {
  if (!name || !*name) return E_INVALIDARG;
  // The length -1 converts the terminator too, so a name that does not fit with it fails here and
  // is not cut short.
  if (!MultiByteToWideChar(CP_ACP, 0, name, -1, wide, kPathBuf))
    return HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
  return S_OK;
}

// Clears an optional 260-byte output.
void Clear(char* out) {
  if (out) out[0] = '\0';
}

// The shell's getters do not always terminate a truncated text.
void Terminate(char* out) { out[kPathBuf - 1] = '\0'; }

// The shell writes the file: one step of the file gate.
HRESULT SaveLink(IPersistFile* file, const WCHAR* wideName, const char* path) {
  HRESULT hr = E_FAIL;
  gate::Change("shortcut", path, [&] {
    hr = file->Save(wideName, TRUE);
    return SUCCEEDED(hr);
  });
  return hr;
}

}  // namespace

// Callers can hand the returned function back later to undo a temporary replacement.
ShortcutMessageFn SetShortcutMessageFn(ShortcutMessageFn fn) {
  ShortcutMessageFn previous = g_showMessage;
  g_showMessage = fn ? fn : ShowMessageBox;
  return previous;
}

HRESULT CreateShortcut(const char* target, const char* linkFile, const char* description) {
  if (!target) return E_POINTER;
  if (!*target) return E_INVALIDARG;
  if (std::strlen(target) >= kPathBuf) return HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
  WCHAR wideName[kPathBuf];
  HRESULT hr = WideName(linkFile, wideName);
  if (FAILED(hr)) return hr;

  ShellLink sl;
  hr = sl.Create();
  if (FAILED(hr)) return hr;

  hr = sl.link->SetPath(target);
  if (FAILED(hr)) {
    // A shortcut without its target is worth nothing: report, keep no file.
    Report(nullptr, "SetPath failed!");
    return hr;
  }
  if (description) {
    hr = sl.link->SetDescription(description);
    if (FAILED(hr)) Report(nullptr, "SetDescription failed!");
  }
  return SaveLink(sl.file, wideName, linkFile);
}

HRESULT ReadShortcut(HWND owner, const char* linkFile, WIN32_FIND_DATAA* findData,
                     char* target, char* description, BOOL resolve,
                     char* workingDir, char* arguments, int* showCmd) {
  // Emptied before anything can fail, so an early return leaves no stale target behind.
  Clear(target);
  if (findData) ZeroMemory(findData, sizeof *findData);
  WCHAR wideName[kPathBuf];
  HRESULT hr = WideName(linkFile, wideName);
  if (FAILED(hr)) return hr;

  ShellLink sl;
  hr = sl.Create();
  if (FAILED(hr)) return hr;

  hr = sl.file->Load(wideName, STGM_READ);
  // Success codes other than S_OK end the call as well, so a caller must compare with S_OK to know
  // that the file was read.
  if (hr != S_OK) return hr;
  if (resolve) {
    hr = sl.link->Resolve(owner, SLR_NO_UI | SLR_UPDATE);
    if (FAILED(hr)) return hr;
  }

  // From here on the first failure is the result; later steps still fill
  // their outputs.
  HRESULT result = S_OK;
  // Keeps the first failure, but lets a later status replace a success: S_OK then S_FALSE gives
  // S_FALSE, while E_FAIL then S_OK stays E_FAIL.
  auto step = [&result](HRESULT status) {
    if (SUCCEEDED(result)) result = status;
  };

  char path[kPathBuf] = "";
  // Always read into a local buffer, so a failure is noticed even when the caller wants no target;
  // findData is filled by the same call.
  hr = sl.link->GetPath(path, kPathBuf, findData, 0);
  step(hr);
  if (FAILED(hr)) {
    Report(owner, "GetPath failed!");
    path[0] = '\0';  // whatever the object left there is not the target
  }
  Terminate(path);
  if (target) lstrcpynA(target, path, kPathBuf);

  if (description) {
    description[0] = '\0';
    hr = sl.link->GetDescription(description, kPathBuf);
    Terminate(description);
    step(hr);
    if (FAILED(hr)) Report(owner, "GetDescription failed!");
  }
  if (workingDir) {
    workingDir[0] = '\0';
    step(sl.link->GetWorkingDirectory(workingDir, kPathBuf));
    Terminate(workingDir);
  }
  if (arguments) {
    arguments[0] = '\0';
    step(sl.link->GetArguments(arguments, kPathBuf));
    Terminate(arguments);
  }
  if (showCmd) {
    *showCmd = SW_SHOWNORMAL;
    step(sl.link->GetShowCmd(showCmd));
  }
  return result;
}

HRESULT CopyShortcut(const char* linkFile, const char* target, const char* saveAs) {
  if (!target) return E_POINTER;
  if (!*target) return E_INVALIDARG;
  if (std::strlen(target) >= kPathBuf) return HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
  WCHAR wideName[kPathBuf], wideCopy[kPathBuf];
  HRESULT hr = WideName(linkFile, wideName);
  if (SUCCEEDED(hr)) hr = WideName(saveAs, wideCopy);
  if (FAILED(hr)) return hr;

  ShellLink sl;
  hr = sl.Create();
  if (FAILED(hr)) return hr;
  hr = sl.file->Load(wideName, STGM_READ);
  if (hr != S_OK) return FAILED(hr) ? hr : E_FAIL;
  hr = sl.link->SetPath(target);
  if (FAILED(hr)) {
    Report(nullptr, "SetPath failed!");
    return hr;
  }
  return SaveLink(sl.file, wideCopy, saveAs);
}

HRESULT MarkShortcut(const char* linkFile, int number) {
  WCHAR wideName[kPathBuf];
  HRESULT hr = WideName(linkFile, wideName);
  if (FAILED(hr)) return hr;

  ShellLink sl;
  hr = sl.Create();
  if (FAILED(hr)) return hr;

  hr = sl.file->Load(wideName, STGM_READ);
  if (FAILED(hr)) return hr;

  char description[32];
  std::snprintf(description, sizeof description, "%s %d", kShortcutMarker, number);
  hr = sl.link->SetDescription(description);
  if (FAILED(hr)) {
    Report(nullptr, "SetDescription failed!");
    return hr;
  }
  HRESULT saved = SaveLink(sl.file, wideName, linkFile);
  return FAILED(saved) ? saved : hr;
}

}  // namespace trv
