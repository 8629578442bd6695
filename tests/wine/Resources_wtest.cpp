// TrvRes.dll, the hook library's button icons and the program folder's
// button pictures: every number the control program asks for resolves to a
// resource of the right kind, texts fit where they are copied, pictures load
// at the sizes they are drawn at.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "resource_ids.h"
#include "wtest.h"

namespace {

bool FileExists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string ExeFolder() {
  char path[MAX_PATH] = "";
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string s = path;
  return s.substr(0, s.find_last_of('\\') + 1);
}

// A file of the program folder: the test prefix's installation first, then
// next to this program, then the cross build's dist folder.
std::string ProgramFile(const char* name) {
  const std::string candidates[] = {
      std::string("C:\\Trevalis\\") + name,
      ExeFolder() + name,
      ExeFolder() + "..\\..\\dist\\Trevalis\\" + name,
  };
  for (const std::string& path : candidates)
    if (FileExists(path)) return path;
  return candidates[0];
}

HMODULE Library(const char* name) {
  HMODULE module = LoadLibraryExA(ProgramFile(name).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!module) std::printf("  cannot load %s\n", ProgramFile(name).c_str());
  return module;
}

HMODULE TrvRes() {
  static HMODULE module = Library("TrvRes.dll");
  return module;
}

HMODULE HookLibrary() {
  static HMODULE module = Library("TrevixH.dll");
  return module;
}

std::string String(UINT id) {
  char text[1024] = "";
  int n = LoadStringA(TrvRes(), id, text, sizeof text);
  return std::string(text, n > 0 ? n : 0);
}

// One image of an icon group resource: the directory entry as the module keeps it.
struct GroupEntry {
  int width, height, colours, bitsPerPixel;
};

std::vector<GroupEntry> GroupEntries(HMODULE module, UINT id) {
  std::vector<GroupEntry> entries;
  HRSRC res = FindResourceA(module, MAKEINTRESOURCEA(id), RT_GROUP_ICON);
  if (!res) return entries;
  const BYTE* data = static_cast<const BYTE*>(LockResource(LoadResource(module, res)));
  DWORD size = SizeofResource(module, res);
  if (!data || size < 6) return entries;
  int count = data[4] | data[5] << 8;
  for (int i = 0; i < count && 6 + 14 * (i + 1) <= int(size); ++i) {
    const BYTE* e = data + 6 + 14 * i;
    entries.push_back({e[0] ? e[0] : 256, e[1] ? e[1] : 256, e[2], e[6] | e[7] << 8});
  }
  return entries;
}

bool HasImage(const std::vector<GroupEntry>& entries, int size, int bitsPerPixel) {
  for (const GroupEntry& e : entries)
    if (e.width == size && e.height == size && e.bitsPerPixel == bitsPerPixel) return true;
  return false;
}

// Loads an icon at size x size and reports the size it really has.
int LoadedIconSize(HMODULE module, UINT id, int size) {
  HICON icon = static_cast<HICON>(
      LoadImageA(module, MAKEINTRESOURCEA(id), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
  if (!icon) return 0;
  ICONINFO info = {};
  int result = 0;
  if (GetIconInfo(icon, &info)) {
    BITMAP bm = {};
    GetObjectA(info.hbmMask, sizeof bm, &bm);
    result = bm.bmWidth;
    if (info.hbmColor) DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
  }
  DestroyIcon(icon);
  return result;
}

uint32_t Read16(const std::string& b, size_t at) {
  return uint8_t(b[at]) | uint8_t(b[at + 1]) << 8;
}

uint32_t Read32(const std::string& b, size_t at) {
  return Read16(b, at) | Read16(b, at + 2) << 16;
}

std::string ReadWholeFile(const std::string& path) {
  std::string bytes;
  HANDLE f = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return bytes;
  DWORD size = GetFileSize(f, nullptr), got = 0;
  bytes.resize(size);
  if (!ReadFile(f, &bytes[0], size, &got, nullptr) || got != size) bytes.clear();
  CloseHandle(f);
  return bytes;
}

}  // namespace

WTEST(Resources, LibrariesLoad) {
  WCHECK(TrvRes() != nullptr);
  WCHECK(HookLibrary() != nullptr);
}

WTEST(Resources, EveryStringIsPresentAndFitsItsField) {
  struct Case {
    UINT id;
    size_t field;  // bytes with terminator; 0: no fixed field
  };
  const Case cases[] = {
      {IDS_ABOUT_ITEM, 0}, {IDS_FILTER_PROGRAMS, 0}, {IDS_FILTER_LIBRARIES, 0},
      {IDS_FILTER_ALL_FILES, 0}, {IDS_SYS_TOPMOST, 64}, {IDS_SYS_ROLLUP, 64},
      {IDS_MOVE_FAILED, 0}, {IDS_RENAME_FAILED, 0}, {IDS_OLE_INIT_FAILED, 0},
      {IDS_CFG_REFUSED, 0}, {IDS_CFG_NOTE_UNREACHABLE, 0}, {IDS_CFG_NOTE_REFUSED, 0},
      {IDS_SETTINGS_UNREADABLE, 0}, {IDS_SETTINGS_READ_LATE, 0}, {IDS_SETTINGS_NOT_SAVED, 0},
      {IDS_FAVMENU_ORGANIZE, 0}, {IDS_DESC_FOLDER, 0}, {IDS_DESC_UNREADABLE, 0},
      {IDS_CONFIRM_EXIT, 0}, {IDS_DESC_FILE, 0}, {IDS_DESC_SUBMENU, 0}, {IDS_DESC_TEXT, 0},
      {IDS_DESC_SEPARATOR, 0}, {IDS_NEW_SUBMENU, 0}, {IDS_KIND_FOLDER, 0}, {IDS_KIND_FILE, 0},
      {IDS_KIND_MISSING, 0}, {IDS_CONFIRM_DELETE_ALL, 0}, {IDS_STATUS_DELETED, 0},
      {IDS_STATUS_READY, 0}, {IDS_STATUS_EDITING, 0}, {IDS_STATUS_ADDED, 0},
      {IDS_STATUS_NOT_ADDED, 0}, {IDS_BROWSE_TARGET, 0}, {IDS_HOOK_LIBRARY_FAILED, 0},
      {IDS_CONFIRM_PERMANENT_DELETE, 0}, {IDS_CONFIRM_DELETE_ALL_PERMANENT, 0},
      {IDS_STATUS_DELETED_PERMANENTLY, 0}, {IDS_STATUS_NOT_DELETED, 0}, {IDS_ADD_FAILED, 0},
      {IDS_EDIT_FAILED, 0}, {IDS_DELETE_FAILED, 0}, {IDS_STATUS_CHANGED, 0},
      {IDS_STATUS_NOT_CHANGED, 0}, {IDS_STORE_FILE_REFUSED, 0}, {IDS_STORE_NO_FREE_NAME, 0},
      {IDS_STORE_LEVEL_FULL, 0}, {IDS_STORE_PATH_TOO_LONG, 0}, {IDS_STORE_BAD_REQUEST, 0},
      {IDS_STATUS_SETTINGS_TAB, 0}, {IDS_STATUS_OPTIONS_TAB, 0}, {IDS_STATUS_KEYS_TAB, 0},
      {IDS_STATUS_EXCEPTIONS_TAB, 0},
      {IDS_FAV_ADD_LABEL, 16}, {IDS_FAV_KNOWN_LABEL, 16}, {IDS_RECENT_SUBMENU, 0},
      {IDS_ROOT_BROWSE, 0}, {IDS_ROOT_COPY_QUESTION, 0}, {IDS_ROOT_REFUSED, 0},
      {IDS_ABOUT_HELP_LINK, 0},
  };
  for (const Case& c : cases) {
    std::string text = String(c.id);
    if (text.empty() || (c.field && text.size() + 1 > c.field))
      std::printf("  string %u: \"%s\"\n", c.id, text.c_str());
    WCHECK(!text.empty());
    if (c.field) WCHECK(text.size() + 1 <= c.field);
  }
}

// The configuration-folder texts name the folder asked for (%1) and the one in use (%2).
WTEST(Resources, FolderTextsNameBothFolders) {
  for (UINT id : {IDS_CFG_REFUSED, IDS_CFG_NOTE_UNREACHABLE, IDS_CFG_NOTE_REFUSED}) {
    std::string text = String(id);
    WCHECK(text.find("%1") != std::string::npos && text.find("%2") != std::string::npos);
  }
}

WTEST(Resources, StringsSuitTheirUse) {
  // The control program tells an add request from a remove request by the
  // add label at the start of the transfer text.
  std::string add = String(IDS_FAV_ADD_LABEL), known = String(IDS_FAV_KNOWN_LABEL);
  WCHECK(known.compare(0, add.size(), add) != 0);
  // The exceptions page's filter turns every '#' into a separator.
  for (UINT id : {IDS_FILTER_PROGRAMS, IDS_FILTER_LIBRARIES, IDS_FILTER_ALL_FILES})
    WCHECK(String(id).find('#') == std::string::npos);
  // A new submenu is a folder named after this text.
  WCHECK(String(IDS_NEW_SUBMENU).find_first_of("\\/:*?\"<>|") == std::string::npos);
}

WTEST(Resources, TrayMenuOffersShowAndQuit) {
  HMENU menu = LoadMenuA(TrvRes(), MAKEINTRESOURCEA(IDM_TRAY));
  WCHECK(menu != nullptr);
  if (!menu) return;
  HMENU popup = GetSubMenu(menu, 0);
  WCHECK(popup != nullptr);
  if (popup) {
    WCHECK(GetMenuState(popup, ID_TRAY_SHOW, MF_BYCOMMAND) != UINT(-1));
    WCHECK(GetMenuState(popup, ID_TRAY_QUIT, MF_BYCOMMAND) != UINT(-1));
    // The last item becomes the default one: showing the window.
    WCHECK_EQ(GetMenuItemID(popup, GetMenuItemCount(popup) - 1), UINT(ID_TRAY_SHOW));
  }
  DestroyMenu(menu);
}

WTEST(Resources, ApplicationIconsLoadAtWindowAndTraySizes) {
  for (UINT id : {IDI_APP, IDI_APP_IDLE}) {
    std::vector<GroupEntry> entries = GroupEntries(TrvRes(), id);
    WCHECK(HasImage(entries, 16, 4) && HasImage(entries, 32, 4));
    WCHECK(HasImage(entries, 16, 32) && HasImage(entries, 32, 32));
    WCHECK_EQ(LoadedIconSize(TrvRes(), id, 16), 16);
    WCHECK_EQ(LoadedIconSize(TrvRes(), id, 32), 32);
    // Drawn for the small and large icon sizes of 120 and 144 DPI, not stretched.
    for (int size : {20, 24, 40}) WCHECK(HasImage(entries, size, 32));
  }
}

WTEST(Resources, TreeImagesHaveTwelvePixelPictures) {
  for (UINT id : {IDI_TREE_FOLDER, IDI_TREE_FILE, IDI_TREE_SUBMENU, IDI_TREE_TEXT, IDI_TREE_SEPARATOR}) {
    std::vector<GroupEntry> entries = GroupEntries(TrvRes(), id);
    WCHECK(HasImage(entries, 12, 4) && HasImage(entries, 16, 4) && HasImage(entries, 32, 4));
    WCHECK_EQ(LoadedIconSize(TrvRes(), id, 12), 12);
  }
}

WTEST(Resources, LinkCursorIsAHandWithItsHotSpotInside) {
  HCURSOR cursor = static_cast<HCURSOR>(
      LoadImageA(TrvRes(), MAKEINTRESOURCEA(IDC_LINK_HAND), IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE));
  WCHECK(cursor != nullptr);
  if (!cursor) return;
  ICONINFO info = {};
  WCHECK(GetIconInfo(cursor, &info));
  WCHECK(!info.fIcon);
  WCHECK(info.xHotspot < 32 && info.yHotspot < 32);
  if (info.hbmColor) DeleteObject(info.hbmColor);
  if (info.hbmMask) DeleteObject(info.hbmMask);
  DestroyCursor(cursor);
}

WTEST(Resources, HookLibraryButtonIconsAtEveryButtonSize) {
  for (UINT id = 1000; id <= 1005; ++id) {
    std::vector<GroupEntry> entries = GroupEntries(HookLibrary(), id);
    for (int size : {12, 16, 18}) {
      WCHECK(HasImage(entries, size, 4));
      WCHECK_EQ(LoadedIconSize(HookLibrary(), id, size), size);
    }
    if (id <= 1003) WCHECK(HasImage(entries, 32, 4));
    for (const GroupEntry& e : entries) WCHECK_EQ(e.colours, 16);
  }
}

// The control program copies these files as icon groups in resource form into
// 2048-byte areas of the shared block and derives each image's bit count from
// its colour count; the hook library then picks the image nearest in height.
WTEST(Resources, ButtonPictureFilesFitTheirSharedArea) {
  for (const char* name : {"favorite.ico", "recent.ico"}) {
    std::string file = ReadWholeFile(ProgramFile(name));
    WCHECK(file.size() >= 6);
    if (file.size() < 6) continue;
    WCHECK_EQ(Read16(file, 0), 0u);
    WCHECK_EQ(Read16(file, 2), 1u);
    uint32_t count = Read16(file, 4);
    WCHECK(count > 0 && 6 + 16 * count <= file.size());
    if (count == 0 || 6 + 16 * count > file.size()) continue;
    size_t groupSize = 6 + 14 * count;
    const int kButtonSizes[3] = {12, 16, 18};
    bool sizes[3] = {};
    for (uint32_t i = 0; i < count; ++i) {
      size_t e = 6 + 16 * i;
      int width = uint8_t(file[e]), height = uint8_t(file[e + 1]), colours = uint8_t(file[e + 2]);
      uint32_t bytes = Read32(file, e + 8), offset = Read32(file, e + 12);
      WCHECK(offset + bytes <= file.size() && bytes >= 40);
      if (offset + bytes > file.size() || bytes < 40) continue;
      groupSize += bytes;
      WCHECK_EQ(Read32(file, offset + 4), uint32_t(width));
      int derivedBits = colours <= 2 ? 1 : colours <= 16 ? 4 : 8;
      WCHECK_EQ(Read16(file, offset + 14), uint32_t(derivedBits));
      HICON icon = CreateIconFromResourceEx(
          reinterpret_cast<BYTE*>(&file[offset]), bytes, TRUE, 0x30000, width, height, LR_DEFAULTCOLOR);
      WCHECK(icon != nullptr);
      if (icon) DestroyIcon(icon);
      for (int k = 0; k < 3; ++k)
        if (height == kButtonSizes[k]) sizes[k] = true;
    }
    std::printf("  %s: %u images, %u bytes as a resource group\n", name, count, unsigned(groupSize));
    WCHECK(groupSize <= 2048);
    WCHECK(sizes[0] && sizes[1] && sizes[2]);
  }
}

WTEST(Resources, VersionDescriptions) {
  struct Case {
    const char* file;
    const char* description;
  };
  for (const Case& c : {Case{"TrvRes.dll", "Trevalis resources"}, Case{"TrevixH.dll", "Trevalis hook library"}}) {
    std::string path = ProgramFile(c.file);
    DWORD ignored = 0, size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
    WCHECK(size > 0);
    if (!size) continue;
    std::vector<char> info(size);
    char* value = nullptr;
    UINT length = 0;
    WCHECK(GetFileVersionInfoA(path.c_str(), 0, size, info.data()) &&
           VerQueryValueA(info.data(), "\\StringFileInfo\\040904b0\\FileDescription",
                          reinterpret_cast<void**>(&value), &length));
    WCHECK_STR(value, c.description);
  }
}
