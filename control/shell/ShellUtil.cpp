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
