#include "ScenarioLib.h"

#include "WaitScale.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace scn {

void Log(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::vprintf(fmt, args);
  va_end(args);
  std::printf("\n");
  std::fflush(stdout);
}

// Returns 1 so that a main function can report and leave with a failing exit code in one
// statement.
int Fail(const char* fmt, ...) {
  std::printf("FAIL: ");
  va_list args;
  va_start(args, fmt);
  std::vprintf(fmt, args);
  va_end(args);
  std::printf("\n");
  std::fflush(stdout);
  return 1;
}

DWORD Scaled(DWORD ms) { return testbed::Scaled(ms); }

std::string ClassOf(HWND hwnd) {
  char name[256] = "";
  GetClassNameA(hwnd, name, sizeof name);
  return name;
}

// For another process's window this reads the stored caption without sending a message, so a hung
// program cannot block it. Text beyond 1023 bytes is cut.
std::string TextOf(HWND hwnd) {
  char text[1024] = "";
  GetWindowTextA(hwnd, text, sizeof text);
  return text;
}

DWORD ProcessOf(HWND hwnd) {
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  return pid;
}

namespace {

// A zero or null field in the query places no condition on the window.
bool Matches(HWND hwnd, const WindowQuery& q) {
  if (q.visibleOnly && !IsWindowVisible(hwnd)) return false;
  DWORD pid = ProcessOf(hwnd);
  if (q.processId && pid != q.processId) return false;
  if (q.notProcessId && pid == q.notProcessId) return false;
  if (q.className && ClassOf(hwnd) != q.className) return false;
  if (q.title && TextOf(hwnd) != q.title) return false;
  return true;
}

struct FindState {
  const WindowQuery* query;
  HWND found;
};

// Returning FALSE ends the enumeration, so the first match wins.
BOOL CALLBACK FindProc(HWND hwnd, LPARAM lParam) {
  FindState* state = reinterpret_cast<FindState*>(lParam);
  if (!Matches(hwnd, *state->query)) return TRUE;
  state->found = hwnd;
  return FALSE;
}

struct ListState {
  HWND dialog;
  bool directOnly;
  std::vector<ChildControl>* out;
};

// The enumeration also visits children of children; comparing the parent is what keeps those out
// when directOnly is set.
BOOL CALLBACK ListProc(HWND hwnd, LPARAM lParam) {
  ListState* state = reinterpret_cast<ListState*>(lParam);
  HWND parent = GetParent(hwnd);
  if (!state->directOnly || parent == state->dialog)
    state->out->push_back({hwnd, parent, GetDlgCtrlID(hwnd), ClassOf(hwnd)});
  return TRUE;
}

// UTF-16 answers to ANSI messages start with a drive letter or a backslash
// followed by a zero byte; ANSI answers never have one there.
bool LooksUtf16(const char* bytes, size_t size) {
  // "C:" is 43 00 3A 00 in UTF-16 but 43 3A in ANSI, so the second byte decides. A leading zero
  // means an empty answer, which is not taken for UTF-16.
  return size >= 4 && bytes[0] != 0 && bytes[1] == 0;
}

}  // namespace

HWND FindTopWindow(const WindowQuery& query) {
  FindState state = {&query, nullptr};
  EnumWindows(FindProc, reinterpret_cast<LPARAM>(&state));
  return state.found;
}

HWND WaitForTopWindow(const WindowQuery& query, DWORD timeoutMs) {
  timeoutMs = Scaled(timeoutMs);
  DWORD start = GetTickCount();
  for (;;) {
    if (HWND hwnd = FindTopWindow(query)) return hwnd;
    if (GetTickCount() - start >= timeoutMs) return nullptr;
    Sleep(kPollMs);
  }
}

bool WaitForWindowGone(HWND hwnd, DWORD timeoutMs) {
  timeoutMs = Scaled(timeoutMs);
  DWORD start = GetTickCount();
  while (IsWindow(hwnd)) {
    if (GetTickCount() - start >= timeoutMs) return false;
    Sleep(kPollMs);
  }
  return true;
}

std::vector<ChildControl> ListChildControls(HWND dialog, bool directOnly) {
  std::vector<ChildControl> controls;
  ListState state = {dialog, directOnly, &controls};
  EnumChildWindows(dialog, ListProc, reinterpret_cast<LPARAM>(&state));
  return controls;
}

// The result points into the caller's vector, so it is valid only while that vector lives
// unchanged. With duplicate ids the first one is returned.
const ChildControl* FindControl(const std::vector<ChildControl>& controls, int id) {
  for (const ChildControl& c : controls)
    if (c.id == id) return &c;
  return nullptr;
}

bool ReadSharedBlock(trv::SharedBlock* out, const char* name) {
  HANDLE mapping = OpenFileMappingA(FILE_MAP_READ, FALSE, name);
  if (!mapping) return false;
  const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, sizeof(trv::SharedBlock));
  bool ok = view != nullptr;
  if (ok) {
    std::memcpy(out, view, sizeof(trv::SharedBlock));
    UnmapViewOfFile(view);
  }
  CloseHandle(mapping);
  return ok;
}

RemoteBuffer::RemoteBuffer(DWORD processId, size_t size) : size_(size) {
  process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE,
                         processId);
  if (process_)
    address_ = VirtualAllocEx(process_, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
}

RemoteBuffer::~RemoteBuffer() {
  // The memory must go before the handle that gives access to it; MEM_RELEASE requires a size of
  // 0.
  if (address_) VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
  if (process_) CloseHandle(process_);
}

bool RemoteBuffer::Write(const void* data, size_t size) {
  SIZE_T done = 0;
  return ok() && size <= size_ && WriteProcessMemory(process_, address_, data, size, &done) &&
         done == size;
}

bool RemoteBuffer::Read(void* data, size_t size) const {
  SIZE_T done = 0;
  return ok() && size <= size_ && ReadProcessMemory(process_, address_, data, size, &done) &&
         done == size;
}

bool SendWithRemoteBuffer(HWND hwnd, UINT msg, WPARAM wParam, void* buffer, size_t size,
                          DWORD timeoutMs, LRESULT* result) {
  RemoteBuffer remote(ProcessOf(hwnd), size);
  if (!remote.Write(buffer, size)) return false;
  DWORD_PTR answer = 0;
  if (!SendMessageTimeoutA(hwnd, msg, wParam, reinterpret_cast<LPARAM>(remote.address()),
                           SMTO_ABORTIFHUNG, Scaled(timeoutMs), &answer))
    return false;
  if (result) *result = static_cast<LRESULT>(answer);
  return remote.Read(buffer, size);
}

bool GetDialogFolder(HWND dialog, std::string* folder, bool* utf16, DWORD timeoutMs) {
  // Room for MAX_PATH UTF-16 characters; wParam counts characters.
  char buffer[2 * MAX_PATH + 2] = {};
  LRESULT length = 0;
  if (!SendWithRemoteBuffer(dialog, CDM_GETFOLDERPATH, MAX_PATH, buffer, sizeof buffer,
                            timeoutMs, &length) ||
      length <= 0)
    return false;
  bool wide = LooksUtf16(buffer, sizeof buffer);
  if (utf16) *utf16 = wide;
  if (wide) {
    char ansi[MAX_PATH * 2] = "";
    // The 522-byte buffer starts zeroed and 260 characters fill at most 520 bytes, so the
    // terminator that -1 relies on is there.
    WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<const wchar_t*>(buffer), -1, ansi,
                        sizeof ansi, nullptr, nullptr);
    *folder = ansi;
  } else {
    buffer[sizeof buffer - 1] = 0;
    *folder = buffer;
  }
  return true;
}

bool StartProcess(const std::string& commandLine, const char* folder, Process* out) {
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  // CreateProcess wants a writable command line, hence the terminated copy.
  std::vector<char> line(commandLine.begin(), commandLine.end());
  line.push_back(0);
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, folder, &si, &pi))
    return false;
  CloseHandle(pi.hThread);
  out->handle = pi.hProcess;
  out->id = pi.dwProcessId;
  return true;
}

bool WaitProcess(Process& process, DWORD timeoutMs, DWORD* exitCode) {
  if (WaitForSingleObject(process.handle, Scaled(timeoutMs)) != WAIT_OBJECT_0) return false;
  if (exitCode) GetExitCodeProcess(process.handle, exitCode);
  return true;
}

// Termination is only requested here; the handle still needs CloseProcess.
void KillProcess(Process& process) {
  if (process.handle) TerminateProcess(process.handle, 1);
}

void CloseProcess(Process& process) {
  if (process.handle) CloseHandle(process.handle);
  process = Process();
}

}  // namespace scn
