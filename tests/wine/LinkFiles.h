// Shortcut files as other programs make them, with arguments, working
// folder and icon, and what a shortcut holds. COM must be initialised.
#pragma once
#include <windows.h>
#include <shlobj.h>

#include <string>

#include "Shortcuts.h"

namespace wtest {

// One shell-link object with its IPersistFile on `path`.
class LinkObject {
 public:
  // IPersistFile takes wide names, so the path is converted first. If creating the object fails,
  // both pointers are null; if only the second interface is refused, `link` stays usable. A
  // non-null `file` therefore implies a non-null `link`, which is why callers test only `file` or
  // the result of Load.
  explicit LinkObject(const std::string& path) {
    MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, name_, MAX_PATH);
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_IShellLinkA, reinterpret_cast<void**>(&link))) &&
        FAILED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))))
      file = nullptr;
  }
  ~LinkObject() {
    if (file) file->Release();
    if (link) link->Release();
  }
  // A copy would release the same two interfaces a second time.
  LinkObject(const LinkObject&) = delete;
  LinkObject& operator=(const LinkObject&) = delete;

  bool Load() { return file && SUCCEEDED(file->Load(name_, STGM_READ)); }
  bool Save() { return file && SUCCEEDED(file->Save(name_, TRUE)); }

  // Callers use both pointers directly, but the references belong to this object and must not be
  // released outside it.
  IShellLinkA* link = nullptr;
  IPersistFile* file = nullptr;

 private:
  WCHAR name_[MAX_PATH];
};

inline std::string MakeRichLink(const std::string& path, const std::string& target,
                                const std::string& arguments, const std::string& workingDir,
                                const std::string& icon, const char* description) {
  LinkObject l(path);
  if (!l.file) return path;
  l.link->SetPath(target.c_str());
  l.link->SetArguments(arguments.c_str());
  l.link->SetWorkingDirectory(workingDir.c_str());
  // The icon index is always 2, so LinkDetails ends in ",2" for a shortcut saved here.
  l.link->SetIconLocation(icon.c_str(), 2);
  if (description) l.link->SetDescription(description);
  l.Save();
  return path;
}

// "target|arguments|working folder|icon,index".
inline std::string LinkDetails(const std::string& path) {
  char target[MAX_PATH] = "", arguments[MAX_PATH] = "", workingDir[MAX_PATH] = "";
  char icon[MAX_PATH] = "";
  int index = -1;
  trv::ReadShortcut(nullptr, path.c_str(), nullptr, target, nullptr, FALSE, workingDir,
                    arguments);
  // The icon needs a second object, as the call above fetches only target, working folder and
  // arguments. If loading fails, the icon stays empty and the index -1, so the result ends in
  // "|,-1".
  LinkObject l(path);
  if (l.Load()) l.link->GetIconLocation(icon, MAX_PATH, &index);
  return std::string(target) + "|" + arguments + "|" + workingDir + "|" + icon + "," +
         std::to_string(index);
}

}  // namespace wtest
