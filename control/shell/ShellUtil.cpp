/*
 * Answers questions about paths and wraps the shell's delete, move and drop formats. DeleteForGood
 * and RecycleOrMove both build double-zero lists and count a cancelled operation as a failure.
 * ProbePath and RecycleBinTakes look at the drive as well as the path.
 */
#include "ShellUtil.h"

#include <shellapi.h>
#include <shlobj.h>

#include <climits>
#include <cstring>
#include <string>

#include "RecentImport.h"

namespace trv {
namespace {

constexpr size_t kMaxPathChars = MAX_PATH - 1;

// SHFileOperationA reads lists ended by two zero bytes.
bool ToDoubleZeroList(const char* path, char (&list)[MAX_PATH + 1]) {
  size_t n = std::strlen(path);
  // With at most 259 characters in 261 zeroed bytes, at least two zeros remain at the end.
  if (n == 0 || n > kMaxPathChars) return false;
  std::memset(list, 0, sizeof list);
  std::memcpy(list, path, n);
  return true;
}

}  // namespace

BOOL IsFolder(const char* path) {
  // FindFirstFileA would expand a wildcard and describe the first match instead of the path
  // itself.
  if (!path || !*path || std::strpbrk(path, "*?")) return 0;
  WIN32_FIND_DATAA fd;
  HANDLE find = FindFirstFileA(path, &fd);
  if (find != INVALID_HANDLE_VALUE) {
    FindClose(find);
    return fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
  }
  // A drive root or a path with a trailing backslash has no entry of its own.
  DWORD attributes = GetFileAttributesA(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

BOOL RecycleBinTakes(const char* path) {
  char full[MAX_PATH];
  char* name = nullptr;
  if (!path || !*path) return 0;
  // A relative path is judged by the drive it resolves to: "docs" in "D:\work" becomes
  // "D:\work\docs", and "D:\" is tested.
  DWORD n = GetFullPathNameA(path, MAX_PATH, full, &name);
  if (n == 0 || n >= MAX_PATH) return 0;
  if (full[0] == '\\' || full[1] != ':') return 0;  // a share, or no drive letter
  char root[] = {full[0], ':', '\\', '\0'};
  return GetDriveTypeA(root) == DRIVE_FIXED;
}

BOOL DeleteForGood(const char* path) {
  char from[MAX_PATH + 1];
  if (!path || !ToDoubleZeroList(path, from)) return 0;
  SHFILEOPSTRUCTA op = {};
  op.wFunc = FO_DELETE;
  op.pFrom = from;
  // Without FOF_ALLOWUNDO the shell bypasses the Recycle Bin.
  op.fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOERRORUI;
  return SHFileOperationA(&op) == 0 && !op.fAnyOperationsAborted;
}

PathState ProbePath(const char* path, DWORD* attributes) {
  if (attributes) *attributes = INVALID_FILE_ATTRIBUTES;
  if (!path || !*path) return PathState::kUnknown;
  DWORD found = GetFileAttributesA(path);
  if (found != INVALID_FILE_ATTRIBUTES) {
    if (attributes) *attributes = found;
    return PathState::kThere;
  }
  DWORD error = GetLastError();
  // Other errors, such as a denied access, do not prove that the path is missing.
  if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) return PathState::kUnknown;
  std::string root = PathRoot(path);
  if (root.empty()) return PathState::kUnknown;
  // A missing drive can give the same errors as a missing file, so the root must answer too:
  // "E:\old" is kGone only while "E:\" is there.
  DWORD rootAttributes = GetFileAttributesA(root.c_str());
  bool rootThere = rootAttributes != INVALID_FILE_ATTRIBUTES &&
                   (rootAttributes & FILE_ATTRIBUTE_DIRECTORY);
  return rootThere ? PathState::kGone : PathState::kUnknown;
}

BOOL RecycleOrMove(const char* path, const char* destination) {
  char from[MAX_PATH + 1];
  char to[MAX_PATH + 1];
  if (!path || !ToDoubleZeroList(path, from)) return 0;
  if (destination && !ToDoubleZeroList(destination, to)) return 0;

  SHFILEOPSTRUCTA op = {};
  op.hwnd = nullptr;
  op.wFunc = destination ? FO_MOVE : FO_DELETE;
  op.pFrom = from;
  op.pTo = destination ? to : nullptr;
  // FOF_ALLOWUNDO is what turns FO_DELETE into a move to the Recycle Bin.
  op.fFlags = FOF_SIMPLEPROGRESS | FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_RENAMEONCOLLISION;
  op.lpszProgressTitle = "";
  // A cancel may return 0 and only set the aborted flag.
  return SHFileOperationA(&op) == 0 && !op.fAnyOperationsAborted;
}

HGLOBAL MakeDropFiles(int count, const char* const* names) {
  // Keeps the size below within an int: 260 bytes for each name, plus 20 for the header and 1 for
  // the final zero.
  if (count < 1 || !names || count > (INT_MAX - 21) / MAX_PATH) return nullptr;
  for (int i = 0; i < count; ++i)
    if (!names[i] || std::strlen(names[i]) > kMaxPathChars) return nullptr;

  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE,
                              count * MAX_PATH + sizeof(DROPFILES) + 1);
  if (!block) return nullptr;
  auto* header = static_cast<DROPFILES*>(GlobalLock(block));
  if (!header) {
    GlobalFree(block);
    return nullptr;
  }
  header->pFiles = sizeof(DROPFILES);
  header->fWide = FALSE;
  char* p = reinterpret_cast<char*>(header) + sizeof(DROPFILES);
  for (int i = 0; i < count; ++i) {
    size_t n = std::strlen(names[i]);
    // Names are packed back to back with their terminators: "a" and "bc" become a, 0, b, c, 0, and
    // one more zero ends the list.
    std::memcpy(p, names[i], n + 1);
    p += n + 1;
  }
  *p = '\0';
  GlobalUnlock(block);
  return block;
}

}  // namespace trv
