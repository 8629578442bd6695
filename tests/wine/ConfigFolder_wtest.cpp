// Choosing the configuration folder: override, CfgDir, default and fallbacks,
// and the folders passed over for the default.
#include <windows.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "ConfigFolder.h"
#include "Dialog.h"
#include "ScratchFolder.h"
#include "Shortcuts.h"
#include "wtest.h"

using wtest::Listing;

namespace {

bool IsFolder(const std::string& path) {
  DWORD a = GetFileAttributesA(path.c_str());
  // INVALID_FILE_ATTRIBUTES has all bits set, the directory bit too, so a missing path must be
  // ruled out first.
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// A fresh, empty folder under the temp folder.
std::string ScratchFolder(const char* name) {
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  // GetTempPath ends its result with a backslash, so the name follows directly.
  std::string path = std::string(temp) + "cfgtest-" + name;
  CreateDirectoryA(path.c_str(), nullptr);
  return path;
}

// Empties the folder from the deepest level up, since RemoveDirectory takes only empty folders. On
// a path that does not exist it does nothing.
void RemoveTree(const std::string& path) {
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA((path + "\\*").c_str(), &fd);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      std::string name = fd.cFileName;
      // Following these two entries would lead back into the same folder or up into its parent.
      if (name == "." || name == "..") continue;
      std::string child = path + "\\" + name;
      if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        RemoveTree(child);
      else
        DeleteFileA(child.c_str());
    } while (FindNextFileA(h, &fd));
    // Closed before the folder is removed, because an open search handle can keep it in place.
    FindClose(h);
  }
  RemoveDirectoryA(path.c_str());
}

// The note texts come from the program folder's resource library.
void UseResources() {
  // Loaded once and kept until the program ends, however many tests call this.
  static HMODULE res = LoadLibraryA("C:\\Trevalis\\TrvRes.dll");
  framework::SetResourceModule(res);
}

// Deletes the whole settings key, not just the value. The tests call it before they start and when
// done, so that no CfgDir left by one of them decides the outcome of another.
void ClearCfgDir() { RegDeleteKeyA(HKEY_CURRENT_USER, ProfileSettingsKey().c_str()); }

std::string SystemFolder(int csidl) {
  // Starts empty, so a lookup that writes nothing gives an empty string.
  char buf[MAX_PATH] = "";
  FindSHGetFolderPath()(nullptr, csidl, nullptr, 0, buf);
  return buf;
}

// A stand-in for SHGetFolderPathA whose answers the test sets.
std::string g_fakeDesktop;
HRESULT g_fakeAppDataResult = E_INVALIDARG;
// Has the signature of the real function, so it can be passed in its place. An empty g_fakeDesktop
// makes the desktop fail too, and each refusal leaves an empty path in `out`.
HRESULT WINAPI FakeGetFolderPath(HWND, int csidl, HANDLE, DWORD, LPSTR out) {
  out[0] = '\0';
  if (csidl == CSIDL_DESKTOPDIRECTORY) {
    if (g_fakeDesktop.empty()) return E_FAIL;
    lstrcpynA(out, g_fakeDesktop.c_str(), MAX_PATH);
    return S_OK;
  }
  return g_fakeAppDataResult;
}

}  // namespace

WTEST(ConfigFolder, RegistryValueRoundTrip) {
  WCHECK(FindSHGetFolderPath() != nullptr);
  // The key carries the name ConfigFolder_wtest, so clearing it touches a key that belongs to
  // these tests.
  WCHECK_STR(ProfileSettingsKey(), "Software\\Obrantic\\ConfigFolder_wtest\\Settings");
  ClearCfgDir();
  WCHECK_STR(ReadCfgDir(), "");
  WCHECK(WriteCfgDir("C:\\some where\\cfg"));
  WCHECK_STR(ReadCfgDir(), "C:\\some where\\cfg");
  ClearCfgDir();
}

WTEST(ConfigFolder, ExistingOverrideOrCfgDirIsUsed) {
  ClearCfgDir();
  std::string folder = ScratchFolder("override");
  // The trailing backslash is there to be dropped: the chosen path is expected without it.
  std::string override = folder + "\\";
  ConfigFolderChoice c = DetermineConfigFolder(override, FindSHGetFolderPath());
  WCHECK_STR(c.path.c_str(), folder.c_str());
  WCHECK(!c.created);

  // No override: CfgDir names the folder, and fills the override.
  WriteCfgDir(folder);
  std::string empty;
  c = DetermineConfigFolder(empty, FindSHGetFolderPath());
  WCHECK_STR(c.path.c_str(), folder.c_str());
  WCHECK_STR(empty.c_str(), folder.c_str());
  ClearCfgDir();
  RemoveTree(folder);
}

WTEST(ConfigFolder, MissingOverrideFallsBackToApplicationData) {
  ClearCfgDir();
  std::string appData = SystemFolder(CSIDL_APPDATA);
  WCHECK(!appData.empty());
  std::string expected = appData + "\\Obrantic\\trv";
  // Has to be gone first, as `created` is expected to be true only for a folder the call itself
  // makes. This is the account's own application data folder, not a scratch one.
  RemoveTree(appData + "\\Obrantic");

  std::string override = "C:\\no\\such\\folder";
  ConfigFolderChoice c = DetermineConfigFolder(override, FindSHGetFolderPath());
  WCHECK_STR(c.path.c_str(), expected.c_str());
  WCHECK(c.created);
  WCHECK(IsFolder(expected));

  // The next run finds it: not created again.
  std::string none;
  c = DetermineConfigFolder(none, FindSHGetFolderPath());
  WCHECK_STR(c.path.c_str(), expected.c_str());
  WCHECK(!c.created);
  RemoveTree(appData + "\\Obrantic");
}

WTEST(ConfigFolder, ExistingProfileFolderIsPreferred) {
  ClearCfgDir();
  std::string profile = SystemFolder(CSIDL_DESKTOPDIRECTORY);
  profile.resize(profile.find_last_of('\\'));
  std::string legacy = profile + "\\Application Data\\Obrantic\\trv";
  // Noted before anything is made, so that the cleanup removes Application Data as a whole only if
  // this test created it.
  bool hadLegacyRoot = IsFolder(profile + "\\Application Data");
  // CreateDirectory makes one level at a time, so each parent comes before its child.
  CreateDirectoryA((profile + "\\Application Data").c_str(), nullptr);
  CreateDirectoryA((profile + "\\Application Data\\Obrantic").c_str(), nullptr);
  CreateDirectoryA(legacy.c_str(), nullptr);

  std::string none;
  ConfigFolderChoice c = DetermineConfigFolder(none, FindSHGetFolderPath());
  WCHECK_STR(c.path.c_str(), legacy.c_str());
  WCHECK(!c.created);
  RemoveTree(hadLegacyRoot ? profile + "\\Application Data\\Obrantic" : profile + "\\Application Data");
}

WTEST(ConfigFolder, FallbacksWithoutApplicationData) {
  ClearCfgDir();
  std::string root = ScratchFolder("fallback");
  // The current folder belongs to the whole process and would carry over into later tests, so it
  // is put back at the end.
  char oldCurrent[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, oldCurrent);
  std::string current = root + "\\current";
  CreateDirectoryA(current.c_str(), nullptr);
  SetCurrentDirectoryA(current.c_str());

  struct Case {
    const char* what;
    bool useFake;
    std::string desktop;
    std::string expected;
  } cases[] = {
      {"application data refused: profile from the desktop", true, root + "\\profile\\Desktop",
       root + "\\profile\\Application Data\\Obrantic\\trv"},
      {"no desktop either: current folder", true, "", current + "\\Obrantic\\trv"},
      {"no SHGetFolderPathA: current folder", false, "", current + "\\Obrantic\\trv"},
  };
  // The profile gets neither a Desktop nor an Application Data folder: the desktop path only
  // serves to find its parent, and the levels below are left for the call to create.
  CreateDirectoryA((root + "\\profile").c_str(), nullptr);
  for (const Case& k : cases) {
    std::printf("  case: %s\n", k.what);
    g_fakeDesktop = k.desktop;
    std::string none;
    // A null pointer stands for a system without the function.
    ConfigFolderChoice c = DetermineConfigFolder(none, k.useFake ? FakeGetFolderPath : nullptr);
    WCHECK_STR(c.path.c_str(), k.expected.c_str());
    WCHECK(c.created);
    WCHECK(IsFolder(k.expected));
    // Removes the last level only. The third case expects the same path as the second, and
    // `created` could not be true again if that folder stayed.
    RemoveTree(k.expected);
  }
  // Must come before RemoveTree, since a folder that is the current one of a process cannot be
  // removed.
  SetCurrentDirectoryA(oldCurrent);
  RemoveTree(root);
}

namespace {

// One item for MakeEntries to create, with its path relative to the folder being filled.
struct FolderEntry {
  const char* name;
  const char* content;  // null: a folder
};

// Creates the entries in the order given, so a folder must stand before what lies in it, as Photos
// does before Photos\2019.
void MakeEntries(const std::string& folder, const std::vector<FolderEntry>& entries) {
  for (const FolderEntry& e : entries) {
    std::string path = folder + "\\" + e.name;
    if (!e.content) {
      CreateDirectoryA(path.c_str(), nullptr);
      continue;
    }
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    // Writes the text without its terminator, so the size on disk is the length of the string.
    WriteFile(h, e.content, lstrlenA(e.content), &written, nullptr);
    CloseHandle(h);
  }
}

// Passes for the program's own settings even with other entries beside it, unlike the "[paths]"
// text in the cases below.
const char kOurSettings[] =
    "nMaxRecent = 8\r\nnPixelsLeft = 2\r\nCurrentDir = \r\nDisplayButtons = 47\r\n";

// A shortcut the favourites store made, with its order number.
void MakeStoreShortcut(const std::string& folder, const char* name, const char* target) {
  CoInitialize(nullptr);
  trv::CreateShortcut(target, (folder + "\\" + name).c_str(), "ObranticVM 1");
}

// Holds settings.cfg open without sharing, as another program may.
struct SettingsHeld {
  HANDLE h = INVALID_HANDLE_VALUE;
  explicit SettingsHeld(const std::string& folder, bool hold) {
    if (hold)
      h = CreateFileA((folder + "\\settings.cfg").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                      0, nullptr);
  }
  ~SettingsHeld() {
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
};

}  // namespace

// -cf and CfgDir pass the folder switch's judgement before the favourites
// store may rename anything there: a folder is taken when it is empty, its
// settings.cfg reads as ours, or nothing in it would change (every entry has
// the store's form). A folder that fails is passed over for the default,
// nothing in it changes, and the box says why: the store would rename what
// it holds, or a save would replace another program's settings.cfg. A
// settings.cfg that cannot be read is no reason to take a folder.
WTEST(ConfigFolder, OnlyAFolderThatWouldNotChangeBecomesTheRoot) {
  UseResources();
  ClearCfgDir();
  std::string expectedDefault = SystemFolder(CSIDL_APPDATA) + "\\Obrantic\\trv";
  const FolderPassedOver taken = FolderPassedOver::kNone, refused = FolderPassedOver::kRefused,
                         foreign = FolderPassedOver::kForeignSettings;
  struct Case {
    const char* what;
    std::vector<FolderEntry> entries;
    bool held;  // settings.cfg held open by another program while the folder is judged
    FolderPassedOver why;
    bool storeShortcut = false;  // with a shortcut the store made, "Docs.lnk"
  } cases[] = {
      {"someone's documents",
       {{"Photos", nullptr}, {"Photos\\2019", nullptr}, {"Work", nullptr},
        {"letter.txt", "Dear"}, {"notes.QZ5", "x"}},
       false, refused},
      {"someone's documents beside a settings.cfg another program holds open",
       {{"settings.cfg", kOurSettings}, {"Photos", nullptr}, {"Photos\\2019", nullptr},
        {"Work", nullptr}},
       true, refused},
      {"one stray file", {{"readme.txt", "hello"}}, false, refused},
      {"a settings.cfg of someone else beside a folder",
       {{"settings.cfg", "[paths]\r\n"}, {"Work", nullptr}},
       false, refused},
      {"favourites with a folder of the user's inside a submenu",
       {{"Tools.QZ01", nullptr}, {"Tools.QZ01\\2019", nullptr}}, false, refused},
      {"a shortcut the store did not make", {{"Work.lnk", "L"}}, false, refused},
      {"another program's settings.cfg alone", {{"settings.cfg", "anything"}}, false, foreign},
      {"another program's settings.cfg beside favourites",
       {{"settings.cfg", "[paths]\r\n"}, {"Alpha.QZ00", "C:\\alpha"}}, false, foreign},
      {"empty", {}, false, taken},
      {"our settings.cfg alone", {{"settings.cfg", kOurSettings}}, false, taken},
      {"a configuration folder",
       {{"settings.cfg", kOurSettings}, {"0 Work.lnk", "L"}, {"1 Tools.QZff", nullptr}},
       false, taken},
      {"favourites without settings.cfg (a copied backup)",
       {{"Alpha.QZ00", "C:\\alpha"}, {"---.QZ01", "---"}, {"Tools.QZ02", nullptr},
        {"Tools.QZ02\\Inner.QZ00", "C:\\inner"}},
       false, taken, true},
      {"favourites beside a settings.cfg another program holds open",
       {{"settings.cfg", kOurSettings}, {"Alpha.QZ00", "C:\\alpha"}}, true, taken},
  };
  for (const Case& c : cases) {
    for (bool fromRegistry : {false, true}) {
      std::printf("  case: %s, from %s\n", c.what, fromRegistry ? "CfgDir" : "-cf");
      std::string folder = ScratchFolder("asked");
      MakeEntries(folder, c.entries);
      if (c.storeShortcut) MakeStoreShortcut(folder, "Docs.lnk", "C:\\windows");
      std::string before = Listing(folder);
      std::string override;
      if (fromRegistry)
        WriteCfgDir(folder);
      else
        override = folder;
      ConfigFolderChoice choice;
      {
        SettingsHeld hold(folder, c.held);
        choice = DetermineConfigFolder(override, FindSHGetFolderPath());
      }
      bool accepted = c.why == taken;
      WCHECK_STR(choice.path.c_str(), (accepted ? folder : expectedDefault).c_str());
      WCHECK_STR(choice.passedOver.c_str(), accepted ? "" : folder.c_str());
      WCHECK(choice.why == c.why);
      WCHECK_STR(Listing(folder), before.c_str());
      // The note names both folders; the box only comes for a refusal, and
      // names another program's file when that is the reason.
      std::string note = ConfigFolderNote(choice), box = ConfigFolderRefusal(choice);
      WCHECK_EQ(note.empty(), accepted);
      WCHECK_EQ(box.empty(), accepted);
      if (!accepted) {
        WCHECK(note.find(folder) != std::string::npos && note.find(choice.path) != std::string::npos);
        WCHECK(box.find(folder) != std::string::npos && box.find(choice.path) != std::string::npos);
      }
      WCHECK_EQ(box.find(folder + "\\settings.cfg") != std::string::npos, c.why == foreign);
      if (fromRegistry) WCHECK_STR(ReadCfgDir(), folder.c_str());
      ClearCfgDir();
      RemoveTree(folder);
    }
  }
  RemoveTree(SystemFolder(CSIDL_APPDATA) + "\\Obrantic");
}

// A configuration folder whose settings.cfg another program holds open is
// still ours: nothing else in it would change, and the settings load reports
// the file it cannot read.
WTEST(ConfigFolder, AHeldSettingsFileKeepsItsFolder) {
  ClearCfgDir();
  std::string folder = ScratchFolder("held");
  MakeEntries(folder, {{"settings.cfg", kOurSettings}, {"Work.QZ00", "C:\\work"}});
  HANDLE held = CreateFileA((folder + "\\settings.cfg").c_str(), GENERIC_READ, 0, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  WCHECK(held != INVALID_HANDLE_VALUE);
  std::string override = folder;
  ConfigFolderChoice choice = DetermineConfigFolder(override, FindSHGetFolderPath());
  CloseHandle(held);
  WCHECK_STR(choice.path.c_str(), folder.c_str());
  WCHECK(choice.why == FolderPassedOver::kNone);
  RemoveTree(folder);
}

// CfgDir naming a folder that is not there now (a share not mapped yet, a
// drive taken out) is kept for later runs; this run uses the default and says why.
WTEST(ConfigFolder, AnUnreachableFolderIsPassedOverForThisRun) {
  UseResources();
  ClearCfgDir();
  std::string expectedDefault = SystemFolder(CSIDL_APPDATA) + "\\Obrantic\\trv";
  const std::string gone = "\\\\nosuchserver\\share\\trv";
  for (bool fromRegistry : {true, false}) {
    std::string override;
    if (fromRegistry)
      WriteCfgDir(gone);
    else
      override = "Q:\\removed\\trv\\";
    // passedOver is expected without the trailing backslash that the override carries.
    std::string asked = fromRegistry ? gone : "Q:\\removed\\trv";
    ConfigFolderChoice choice = DetermineConfigFolder(override, FindSHGetFolderPath());
    WCHECK_STR(choice.path.c_str(), expectedDefault.c_str());
    WCHECK_STR(choice.passedOver.c_str(), asked.c_str());
    WCHECK(choice.why == FolderPassedOver::kUnreachable);
    std::string note = ConfigFolderNote(choice);
    WCHECK(note.find(asked) != std::string::npos && note.find(expectedDefault) != std::string::npos);
    // An unreachable folder is mentioned in the note alone; the box is kept for folders that were
    // refused.
    WCHECK(ConfigFolderRefusal(choice).empty());
    // The value must survive the run, so that the folder is used again once it can be reached.
    if (fromRegistry) WCHECK_STR(ReadCfgDir(), gone.c_str());
    ClearCfgDir();
  }
  RemoveTree(SystemFolder(CSIDL_APPDATA) + "\\Obrantic");
}
