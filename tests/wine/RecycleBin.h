// What the Recycle Bin holds, seen through the shell (Wine keeps it in
// $XDG_DATA_HOME/Trash, private to each test bed run). COM must be initialised.
#pragma once
#include <windows.h>
#include <shlobj.h>

#include <functional>
#include <string>

namespace wtest {

inline std::string StrRetText(STRRET& str, LPCITEMIDLIST item) {
  char text[MAX_PATH] = "";
  switch (str.uType) {
    case STRRET_WSTR:
      WideCharToMultiByte(CP_ACP, 0, str.pOleStr, -1, text, MAX_PATH, nullptr, nullptr);
      CoTaskMemFree(str.pOleStr);
      break;
    case STRRET_CSTR:
      lstrcpynA(text, str.cStr, MAX_PATH);
      break;
    case STRRET_OFFSET:
      lstrcpynA(text, reinterpret_cast<const char*>(item) + str.uOffset, MAX_PATH);
      break;
  }
  return text;
}

// Whether the Recycle Bin holds an item whose name (seen through the shell)
// `matches` accepts.
inline bool InRecycleBinWhere(const std::function<bool(const std::string&)>& matches) {
  IShellFolder* desktop = nullptr;
  LPITEMIDLIST binId = nullptr;
  IShellFolder* bin = nullptr;
  IEnumIDList* items = nullptr;
  bool found = false;
  if (SUCCEEDED(SHGetDesktopFolder(&desktop)) &&
      SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_BITBUCKET, &binId)) &&
      SUCCEEDED(desktop->BindToObject(binId, nullptr, IID_IShellFolder,
                                      reinterpret_cast<void**>(&bin))) &&
      bin->EnumObjects(nullptr, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, &items) == S_OK) {
    LPITEMIDLIST item;
    while (!found && items->Next(1, &item, nullptr) == S_OK) {
      STRRET str;
      if (SUCCEEDED(bin->GetDisplayNameOf(item, SHGDN_INFOLDER, &str)))
        found = matches(StrRetText(str, item));
      CoTaskMemFree(item);
    }
  }
  if (items) items->Release();
  if (bin) bin->Release();
  if (binId) CoTaskMemFree(binId);
  if (desktop) desktop->Release();
  return found;
}

// Whether the Recycle Bin holds an item of that name.
inline bool InRecycleBin(const std::string& name) {
  return InRecycleBinWhere([&](const std::string& shown) { return shown == name; });
}

}  // namespace wtest
