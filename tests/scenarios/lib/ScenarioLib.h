// Helpers for scenario programs: programs of ours that find and drive the
// windows of other processes under Wine. ANSI Win32. Every wait is bounded
// polling (window-show events are not reliable under Wine).
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "SharedBlock.h"

namespace scn {

constexpr DWORD kPollMs = 50;

// `ms` as long as waits take on this test bed: the test bed passes a factor
// (TRV_WAIT_SCALE, above 1 where 32-bit Wine runs under emulation). Every
// wait helper here scales its timeout by itself.
DWORD Scaled(DWORD ms);

// Prints a line to stdout (flushed, so it interleaves with other processes).
void Log(const char* fmt, ...);
// Prints "FAIL: ..." and returns 1, for `return Fail(...)` from main.
int Fail(const char* fmt, ...);

// What a top-level window must match; unset fields match anything.
struct WindowQuery {
  const char* className = nullptr;  // exact, case-sensitive
  const char* title = nullptr;      // exact
  DWORD processId = 0;              // owning process
  DWORD notProcessId = 0;           // skip windows of this process (e.g. our own)
  bool visibleOnly = true;
};

HWND FindTopWindow(const WindowQuery& query);
// Polls until a matching window exists; null after timeoutMs.
HWND WaitForTopWindow(const WindowQuery& query, DWORD timeoutMs);
// Polls until the window is destroyed; false after timeoutMs.
bool WaitForWindowGone(HWND hwnd, DWORD timeoutMs);

std::string ClassOf(HWND hwnd);
std::string TextOf(HWND hwnd);
DWORD ProcessOf(HWND hwnd);

struct ChildControl {
  HWND hwnd;
  HWND parent;
  int id;
  std::string className;
};

// The dialog's child windows in Z order; with `directOnly` just its own
// children, else their descendants too.
std::vector<ChildControl> ListChildControls(HWND dialog, bool directOnly);
const ChildControl* FindControl(const std::vector<ChildControl>& controls, int id);

// A copy of the shared block "VelmarHook" as it is now; false when no
// process holds it.
bool ReadSharedBlock(trv::SharedBlock* out, const char* name = trv::kMappingName);

// Edits the live block through a writable view of our own, unmapped again
// when `edit` returns; false when no process holds the block.
template <typename Fn>
bool EditSharedBlock(Fn edit) {
  HANDLE mapping = OpenFileMappingA(FILE_MAP_WRITE, FALSE, trv::kMappingName);
  if (!mapping) return false;
  auto* b = static_cast<trv::SharedBlock*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, trv::kBlockSize));
  if (b) {
    edit(b);
    UnmapViewOfFile(b);
  }
  CloseHandle(mapping);
  return b != nullptr;
}

// Memory in another process, for messages whose lParam points to a buffer
// that the receiving window procedure fills in.
class RemoteBuffer {
 public:
  RemoteBuffer(DWORD processId, size_t size);
  ~RemoteBuffer();
  RemoteBuffer(const RemoteBuffer&) = delete;
  RemoteBuffer& operator=(const RemoteBuffer&) = delete;

  bool ok() const { return address_ != nullptr; }
  void* address() const { return address_; }
  size_t size() const { return size_; }
  bool Write(const void* data, size_t size);
  bool Read(void* data, size_t size) const;

 private:
  HANDLE process_ = nullptr;
  void* address_ = nullptr;
  size_t size_ = 0;
};

// Sends `msg` to a window of another process with lParam pointing to a copy
// of `buffer` in that process, then copies the buffer back. Returns false when
// the buffer cannot be placed or the window does not answer within timeoutMs.
bool SendWithRemoteBuffer(HWND hwnd, UINT msg, WPARAM wParam, void* buffer, size_t size,
                          DWORD timeoutMs, LRESULT* result);

// The folder a file dialog of another process shows (CDM_GETFOLDERPATH).
// Unicode dialogs answer in UTF-16, ANSI ones in the code page; either way
// the folder comes back as ANSI; `utf16` (optional) tells which it was.
// False when the dialog does not answer.
bool GetDialogFolder(HWND dialog, std::string* folder, bool* utf16 = nullptr,
                     DWORD timeoutMs = 5000);

struct Process {
  HANDLE handle = nullptr;
  DWORD id = 0;
};

// Starts `commandLine` in `folder` (null: ours).
bool StartProcess(const std::string& commandLine, const char* folder, Process* out);
// Waits for the process to end; false after timeoutMs.
bool WaitProcess(Process& process, DWORD timeoutMs, DWORD* exitCode);
void KillProcess(Process& process);
void CloseProcess(Process& process);

}  // namespace scn
