// A fresh folder for one test (under the temp folder unless given another),
// removed with all its content at the end (permanently, not into the Recycle
// Bin).
#pragma once
#include <windows.h>
#include <shellapi.h>

#include <string>

namespace wtest {

class ScratchFolder {
 public:
  // Under `base` (a folder path ending in a backslash), or the temp folder.
  explicit ScratchFolder(const char* tag, const std::string& base = "") {
    static int counter = 0;
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    root_ = (base.empty() ? std::string(temp) : base) + tag + "-" +
            std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++counter);
    CreateDirectoryA(root_.c_str(), nullptr);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder() {
    std::string list = root_ + '\0';
    SHFILEOPSTRUCTA op = {};
    op.wFunc = FO_DELETE;
    op.pFrom = list.c_str();
    op.fFlags = FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
    SHFileOperationA(&op);
  }

  const std::string& Root() const { return root_; }
  std::string Path(const std::string& name) const { return root_ + "\\" + name; }

  std::string MakeFolder(const std::string& name) const {
    std::string p = Path(name);
    CreateDirectoryA(p.c_str(), nullptr);
    return p;
  }
  std::string MakeFile(const std::string& name, const std::string& content = "x") const {
    std::string p = Path(name);
    HANDLE h = CreateFileA(p.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(h, content.data(), (DWORD)content.size(), &written, nullptr);
    CloseHandle(h);
    return p;
  }

 private:
  std::string root_;
};

inline bool Exists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

inline std::string ReadWhole(const std::string& path) {
  std::string out;
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                         nullptr);
  if (h == INVALID_HANDLE_VALUE) return out;
  char buf[4096];
  DWORD got = 0;
  while (ReadFile(h, buf, sizeof buf, &got, nullptr) && got > 0) out.append(buf, got);
  CloseHandle(h);
  return out;
}

// Every file and folder below `path` with the files' sizes, in one text
// ("name=size;" and "name\\{...}"); settings.cfg and its temporaries at the
// top left out when `favoritesOnly`.
inline std::string Listing(const std::string& path, bool favoritesOnly = false, bool top = true) {
  std::string out;
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA((path + "\\*").c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return out;
  do {
    std::string name = fd.cFileName;
    if (name == "." || name == "..") continue;
    if (top && favoritesOnly && name.compare(0, 12, "settings.cfg") == 0) continue;
    if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
      out += name + "\\{" + Listing(path + "\\" + name, favoritesOnly, false) + "}";
    else
      out += name + "=" + std::to_string(fd.nFileSizeLow) + ";";
  } while (FindNextFileA(h, &fd));
  FindClose(h);
  return out;
}

}  // namespace wtest
