#include "FileGate.h"

#include <shellapi.h>

#include <cstring>

namespace trv {
namespace gate {
namespace {

constexpr size_t kMaxPathChars = MAX_PATH - 1;
// A folder with more entries than this is not measured: the bin may not keep it.
constexpr int kMaxMeasuredEntries = 20000;

StepObserver& Observer() {
  static StepObserver observer;  // the UI thread only
  return observer;
}

bool Done(bool ok, const char* kind, const std::string& path) {
  if (ok && Observer()) Observer()(kind, path);
  return ok;
}

bool Fits(const std::string& path) { return !path.empty() && path.size() <= kMaxPathChars; }

bool Exists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// SHFileOperationA reads lists ended by two zero bytes.
bool ToDoubleZeroList(const std::string& path, char (&list)[MAX_PATH + 1]) {
  if (!Fits(path)) return false;
  std::memset(list, 0, sizeof list);
  std::memcpy(list, path.data(), path.size());
  return true;
}

bool ShellDelete(const std::string& path, bool toRecycleBin) {
  char from[MAX_PATH + 1];
  if (!ToDoubleZeroList(path, from)) return false;
  SHFILEOPSTRUCTA op = {};
  op.wFunc = FO_DELETE;
  op.pFrom = from;
  op.fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOERRORUI;
  if (toRecycleBin) op.fFlags |= FOF_ALLOWUNDO;
  // A cancel may return 0 and only set the aborted flag.
  return SHFileOperationA(&op) == 0 && !op.fAnyOperationsAborted;
}

DWORD ReadDword(HKEY key, const char* name, DWORD fallback, bool* present = nullptr) {
  DWORD value = 0, type = 0, size = sizeof value;
  bool got = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) ==
                 ERROR_SUCCESS &&
             type == REG_DWORD && size == sizeof value;
  if (present) *present = got;
  return got ? value : fallback;
}

bool HasValue(HKEY key, const char* name) {
  return RegQueryValueExA(key, name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

// The bin's settings for a drive: whether it deletes at once, and its size
// as a percentage of the drive. Windows keeps them under BitBucket (global
// values, or per drive when UseGlobalSettings is 0) and uses 0 and 10 when
// none are written. False when they are kept in a form we do not read (the
// binary PurgeInfo of Windows 9x).
bool BinSettings(char drive, bool* deletesAtOnce, DWORD* percent) {
  *deletesAtOnce = false;
  *percent = 10;
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE,
                    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\BitBucket", 0,
                    KEY_READ, &key) != ERROR_SUCCESS)
    return true;
  bool nukePresent = false;
  *deletesAtOnce = ReadDword(key, "NukeOnDelete", 0, &nukePresent) != 0;
  *percent = ReadDword(key, "Percent", 10);
  bool readable = nukePresent || !HasValue(key, "PurgeInfo");
  if (ReadDword(key, "UseGlobalSettings", 1) == 0) {
    char name[] = {drive, '\0'};
    HKEY driveKey = nullptr;
    if (RegOpenKeyExA(key, name, 0, KEY_READ, &driveKey) == ERROR_SUCCESS) {
      *deletesAtOnce = ReadDword(driveKey, "NukeOnDelete", *deletesAtOnce) != 0;
      *percent = ReadDword(driveKey, "Percent", *percent);
      RegCloseKey(driveKey);
    }
  }
  RegCloseKey(key);
  return readable;
}

// Bytes in what `pattern` matches (a file, a folder with what it holds, or a
// wildcard pattern); false when it cannot be measured.
bool MeasureSize(const std::string& pattern, ULONGLONG* bytes, int* entries) {
  WIN32_FIND_DATAA fd;
  HANDLE find = FindFirstFileA(pattern.c_str(), &fd);
  if (find == INVALID_HANDLE_VALUE) {
    DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_NO_MORE_FILES;
  }
  std::string folder = pattern.substr(0, pattern.find_last_of('\\') + 1);
  bool ok = true;
  do {
    std::string name = fd.cFileName;
    if (name == "." || name == "..") continue;
    if (++*entries > kMaxMeasuredEntries) {
      ok = false;
      break;
    }
    if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      std::string inner = folder + name + "\\*";
      ok = inner.size() <= kMaxPathChars && MeasureSize(inner, bytes, entries);
    } else {
      *bytes += (ULONGLONG(fd.nFileSizeHigh) << 32) | fd.nFileSizeLow;
    }
  } while (ok && FindNextFileA(find, &fd));
  FindClose(find);
  return ok;
}

typedef BOOL(WINAPI* GetDiskFreeSpaceExAFn)(LPCSTR, PULARGE_INTEGER, PULARGE_INTEGER,
                                            PULARGE_INTEGER);

bool DriveBytes(const char* root, ULONGLONG* total) {
  HMODULE kernel = GetModuleHandleA("kernel32.dll");
  auto ex = kernel ? reinterpret_cast<GetDiskFreeSpaceExAFn>(reinterpret_cast<void*>(
                         GetProcAddress(kernel, "GetDiskFreeSpaceExA")))
                   : nullptr;
  ULARGE_INTEGER available, all, free;
  if (ex && ex(root, &available, &all, &free)) {
    *total = all.QuadPart;
    return true;
  }
  DWORD sectorsPerCluster, bytesPerSector, freeClusters, clusters;
  if (!GetDiskFreeSpaceA(root, &sectorsPerCluster, &bytesPerSector, &freeClusters, &clusters))
    return false;
  *total = ULONGLONG(clusters) * sectorsPerCluster * bytesPerSector;
  return true;
}

typedef HRESULT(WINAPI* SHQueryRecycleBinAFn)(LPCSTR, SHQUERYRBINFO*);

// Whether the shell knows a Recycle Bin on the drive of `root`.
bool ShellHasBin(const char* root) {
  HMODULE shell = GetModuleHandleA("shell32.dll");
  if (!shell) shell = LoadLibraryA("shell32.dll");
  auto query = shell ? reinterpret_cast<SHQueryRecycleBinAFn>(reinterpret_cast<void*>(
                           GetProcAddress(shell, "SHQueryRecycleBinA")))
                     : nullptr;
  if (!query) return false;
  SHQUERYRBINFO info = {};
  info.cbSize = sizeof info;
  return SUCCEEDED(query(root, &info));
}

}  // namespace

void SetStepObserver(StepObserver observer) { Observer() = std::move(observer); }

bool WriteNewFile(const std::string& path, const std::string& bytes) {
  if (!Fits(path)) return false;
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  // A test's stop after "create" leaves the file closed, as an ended process would.
  struct Closer {
    HANDLE h;
    ~Closer() {
      if (h) CloseHandle(h);
    }
  } closer{h};
  Done(true, "create", path);
  DWORD written = 0;
  bool ok = WriteFile(h, bytes.data(), DWORD(bytes.size()), &written, nullptr) &&
            written == bytes.size();
  closer.h = nullptr;
  ok = CloseHandle(h) && ok;
  if (!ok) {
    DeleteOwnFile(path);
    return false;
  }
  return Done(true, "write", path);
}

bool MakeFolder(const std::string& path) {
  return Done(Fits(path) && CreateDirectoryA(path.c_str(), nullptr), "mkdir", path);
}

bool Rename(const std::string& from, const std::string& to) {
  // MoveFileA never goes over an existing file or folder.
  return Done(Fits(from) && Fits(to) && MoveFileA(from.c_str(), to.c_str()), "rename", to);
}

bool CopyToNew(const std::string& from, const std::string& to) {
  return Done(Fits(from) && Fits(to) && CopyFileA(from.c_str(), to.c_str(), TRUE), "copy", to);
}

bool Change(const char* kind, const std::string& path, const std::function<bool()>& act) {
  return Done(act(), kind, path);
}

MoveFileExAFn SystemMoveFileEx() {
  HMODULE kernel = GetModuleHandleA("kernel32.dll");
  return kernel ? reinterpret_cast<MoveFileExAFn>(
                      reinterpret_cast<void*>(GetProcAddress(kernel, "MoveFileExA")))
                : nullptr;
}

bool ReplaceWithFinished(const std::string& from, const std::string& to, const std::string& aside) {
  return ReplaceWithFinished(from, to, aside, SystemMoveFileEx());
}

bool ReplaceWithFinished(const std::string& from, const std::string& to, const std::string& aside,
                         MoveFileExAFn moveFileEx) {
  if (!Fits(from) || !Fits(to) || !Fits(aside)) return false;
  DWORD attributes = GetFileAttributesA(to.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) return false;
  if (moveFileEx) {
    if (moveFileEx(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      return Done(true, "replace", to);
    if (GetLastError() != ERROR_CALL_NOT_IMPLEMENTED) return false;
  }
  // Without a replacing move: aside, in, and only then is the old one let go.
  if (Exists(aside) && !DeleteOwnFile(aside)) return false;
  bool movedAside = attributes != INVALID_FILE_ATTRIBUTES && Rename(to, aside);
  if (attributes != INVALID_FILE_ATTRIBUTES && !movedAside) return false;
  if (Rename(from, to)) {
    if (movedAside) DeleteOwnFile(aside);
    return true;
  }
  if (movedAside) Rename(aside, to);
  return false;
}

bool DeleteOwnFile(const std::string& path) {
  return Done(Fits(path) && DeleteFileA(path.c_str()), "delete", path);
}

bool RemoveOwnEmptyFolder(const std::string& path) {
  return Done(Fits(path) && RemoveDirectoryA(path.c_str()), "rmdir", path);
}

BinAnswer RecycleBinKeeps(const std::string& path) {
  char full[MAX_PATH];
  char* name = nullptr;
  if (!Fits(path)) return BinAnswer::kNotKept;
  DWORD n = GetFullPathNameA(path.c_str(), MAX_PATH, full, &name);
  if (n == 0 || n >= MAX_PATH) return BinAnswer::kUnknown;
  // On shares and on removable, CD and RAM drives the shell deletes for good.
  if (full[0] == '\\' || full[1] != ':') return BinAnswer::kNotKept;
  char root[] = {full[0], ':', '\\', '\0'};
  if (GetDriveTypeA(root) != DRIVE_FIXED) return BinAnswer::kNotKept;
  if (!ShellHasBin(root)) return BinAnswer::kUnknown;
  bool deletesAtOnce = false;
  DWORD percent = 0;
  char drive = full[0];
  if (drive >= 'a' && drive <= 'z') drive = char(drive - 'a' + 'A');
  if (!BinSettings(drive, &deletesAtOnce, &percent))
    return BinAnswer::kUnknown;
  if (deletesAtOnce || percent == 0) return BinAnswer::kNotKept;
  ULONGLONG bytes = 0, driveBytes = 0;
  int entries = 0;
  std::string measured = full;
  while (measured.size() > 3 && measured.back() == '\\') measured.pop_back();
  if (!MeasureSize(measured, &bytes, &entries) || !DriveBytes(root, &driveBytes))
    return BinAnswer::kUnknown;
  if (percent > 100) percent = 100;
  return bytes <= driveBytes / 100 * percent ? BinAnswer::kKeeps : BinAnswer::kNotKept;
}

Removal RemoveAsked(const std::string& path, const ConfirmForGood& confirm) {
  if (RecycleBinKeeps(path) == BinAnswer::kKeeps)
    return Done(ShellDelete(path, true), "recycle", path) ? Removal::kRemoved : Removal::kFailed;
  if (!confirm || !confirm()) return Removal::kKept;
  return DeleteAgreed(path) ? Removal::kRemoved : Removal::kFailed;
}

Removal RemoveUnasked(const std::string& path) {
  if (RecycleBinKeeps(path) != BinAnswer::kKeeps) return Removal::kKept;
  return Done(ShellDelete(path, true), "recycle", path) ? Removal::kRemoved : Removal::kFailed;
}

bool DeleteAgreed(const std::string& path) { return Done(ShellDelete(path, false), "erase", path); }

bool MoveUserItem(const std::string& path, const std::string& intoFolder, const std::string& name) {
  std::string to = intoFolder;
  if (!to.empty() && to.back() != '\\') to += '\\';
  to += name;
  char from[MAX_PATH + 1], dest[MAX_PATH + 1];
  if (!ToDoubleZeroList(path, from) || !ToDoubleZeroList(to, dest) || Exists(to)) return false;
  SHFILEOPSTRUCTA op = {};
  op.wFunc = FO_MOVE;
  op.pFrom = from;
  op.pTo = dest;
  op.fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_NOCONFIRMMKDIR;
  bool ok = SHFileOperationA(&op) == 0 && !op.fAnyOperationsAborted;
  return Done(ok, "move", to);
}

}  // namespace gate
}  // namespace trv
