/*
 * Wraps the shell's folder browser and comdlg32's Open dialog as blocking calls that return a bool
 * and write the caller's strings only on success. The folder browser gets its start folder through
 * a callback, and COM is initialised just around it; the Open dialog is reached through a function
 * pointer fetched at run time.
 */
#include "Choosers.h"

#include <commdlg.h>
#include <shlobj.h>

namespace framework {
namespace {

// Selects the start folder and shows the selected path as the status.
int CALLBACK BrowseCallback(HWND chooser, UINT msg, LPARAM lParam, LPARAM start) {
  if (msg == BFFM_INITIALIZED) {
    // TRUE says that start is a path string, not an item ID list; it points to ChooseFolder's
    // local buffer, which lives until the browser returns.
    SendMessageA(chooser, BFFM_SETSELECTIONA, TRUE, start);
  } else if (msg == BFFM_SELCHANGED) {
    char path[MAX_PATH] = "";
    if (!SHGetPathFromIDListA((LPCITEMIDLIST)lParam, path)) path[0] = '\0';
    SendMessageA(chooser, BFFM_SETSTATUSTEXTA, 0, (LPARAM)path);
  }
  return 0;
}

typedef BOOL(WINAPI* GetOpenFileNameAFn)(OPENFILENAMEA*);

GetOpenFileNameAFn OpenDialog() {
  static GetOpenFileNameAFn open = nullptr;  // the user-interface thread only
  // The library is never freed, as the kept pointer leads into it. A failure is not remembered, so
  // the next call tries again.
  if (!open) {
    if (HMODULE comdlg = LoadLibraryA("comdlg32.dll"))
      open = reinterpret_cast<GetOpenFileNameAFn>(
          reinterpret_cast<void*>(GetProcAddress(comdlg, "GetOpenFileNameA")));
  }
  return open;
}

}  // namespace

bool ChooseFolder(HWND owner, const std::string& title, const std::string& start,
                  std::string* path, std::string* displayName) {
  char startFolder[MAX_PATH] = "";
  if (!start.empty())
    lstrcpynA(startFolder, start.c_str(), MAX_PATH);
  else if (!GetCurrentDirectoryA(MAX_PATH, startFolder))
    startFolder[0] = '\0';

  HRESULT com = CoInitialize(nullptr);
  char name[MAX_PATH] = "";
  BROWSEINFOA info = {};
  info.hwndOwner = owner;
  info.pszDisplayName = name;
  info.lpszTitle = title.c_str();
  info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT | BIF_EDITBOX | BIF_NEWDIALOGSTYLE;
  info.lpfn = BrowseCallback;
  info.lParam = (LPARAM)startFolder;
  bool chosen = false;
  if (LPITEMIDLIST list = SHBrowseForFolderA(&info)) {
    char folder[MAX_PATH] = "";
    if (SHGetPathFromIDListA(list, folder) && folder[0]) {
      *path = folder;
      if (displayName) *displayName = name;
      chosen = true;
    }
    // The list belongs to the caller and must go back to the shell's allocator before COM is
    // closed.
    IMalloc* shellAllocator = nullptr;
    if (SUCCEEDED(SHGetMalloc(&shellAllocator))) {
      shellAllocator->Free(list);
      shellAllocator->Release();
    }
  }
  // S_FALSE, COM already initialised on this thread, counts as success and needs its balancing
  // call too; a failed CoInitialize must not get one.
  if (SUCCEEDED(com)) CoUninitialize();
  return chosen;
}

bool ChooseFileToOpen(HWND owner, const char* filter, std::string* path, std::string* fileName) {
  GetOpenFileNameAFn open = OpenDialog();
  if (!open) return false;
  // Must start empty: the dialog takes the buffer's content as the initial file name.
  char file[MAX_PATH] = "";
  char name[MAX_PATH] = "";
  OPENFILENAMEA ofn = {};
  static_assert(sizeof ofn == (sizeof(void*) == 8 ? 152 : 88), "the Open dialog of Windows 2000 and later");
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = filter;
  ofn.lpstrFile = file;
  ofn.nMaxFile = MAX_PATH;
  ofn.lpstrFileTitle = name;
  ofn.nMaxFileTitle = MAX_PATH;
  ofn.Flags = OFN_EXPLORER | OFN_ENABLESIZING | OFN_HIDEREADONLY;
  if (!open(&ofn)) return false;
  *path = file;
  if (fileName) *fileName = name;
  return true;
}

}  // namespace framework
