// The control window's settings load and save on real files: a save does
// not look like a change of the favourites, a settings.cfg that could not
// be read is never saved over, and a folder asked for that is not there
// leaves CfgDir alone.
#include <windows.h>
#include <shlobj.h>

#include <string>

#include "FavPageFixture.h"
#include "Settings_win.h"

using namespace favpage;

namespace {

constexpr DWORD kQuietMs = 1500;  // well past the watcher's pause

void PumpFor(DWORD ms) { PumpUntil(nullptr, ms); }

// Another program holding settings.cfg open without sharing it.
struct Holder {
  HANDLE h = INVALID_HANDLE_VALUE;
  void Hold(const std::string& path) {
    h = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  }
  void Release() {
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    h = INVALID_HANDLE_VALUE;
  }
  ~Holder() { Release(); }
};

std::string Settings(int pixelsLeft) {
  return "nMaxRecent = 7\r\nnPixelsLeft = " + std::to_string(pixelsLeft) +
         "\r\nCurrentDir = C:\\\r\nDisplayButtons = 0\r\n";
}

void Show(ControlWindow& w) {
  SendMessageA(w.dlg.hwnd(), WM_COMMAND, trv::CMD_FROM_HOOK, 1);
  PumpFor(0);
}

void Hide(ControlWindow& w) {
  SendMessageA(w.dlg.hwnd(), WM_COMMAND, IDC_HIDE_BUTTON, 0);
  PumpFor(0);
}

}  // namespace

// settings.cfg lies in the favourites root, and every hide saves it.
WTEST(ControlSettings, OwnSavesCauseNoReload) {
  ControlWindow w;
  WCHECK(w.tree().Watching());
  for (int i = 0; i < 3; ++i) {
    Show(w);
    Hide(w);
  }
  SendMessageA(w.dlg.hwnd(), WM_QUERYENDSESSION, 0, 0);
  PumpFor(kQuietMs);
  WCHECK_EQ(w.tree().outsideReloads(), 0);
  WCHECK(w.tree().Watching());
  // A change by another program is still seen.
  w.cfg.MakeFile("Elsewhere.QZ00", "C:\\elsewhere");
  WCHECK(PumpUntil([&] { return w.tree().outsideReloads() >= 1; }, kReloadLimitMs));
  WCHECK(w.Find("Elsewhere") != nullptr);
}

// A settings.cfg that another program held while it was loaded keeps the
// user's settings: nothing is saved over it until a load succeeds. Showing
// the window tries again at once. (The load at start-up is the same.)
WTEST(ControlSettings, AFileThatCouldNotBeReadIsNeverSavedOver) {
  ControlWindow w([](ControlWindow& c) { c.cfg.MakeFile("settings.cfg", Settings(7)); });
  std::string cfg = w.cfg.Path("settings.cfg");
  WCHECK(!w.dlg.SettingsUnreadable());
  Holder holder;
  holder.Hold(cfg);
  WCHECK(holder.h != INVALID_HANDLE_VALUE);
  w.dlg.LoadSettings();
  WCHECK(w.dlg.SettingsUnreadable());
  WCHECK_EQ(w.block->nPixelsLeft, 2);  // the defaults stand in

  // Still held: hiding, the end of the session and the program's end do not save.
  Hide(w);
  SendMessageA(w.dlg.hwnd(), WM_QUERYENDSESSION, 0, 0);
  WCHECK(!w.dlg.SaveSettings());
  holder.Release();
  WCHECK_STR(wtest::ReadWhole(cfg), Settings(7));
  holder.Hold(cfg);

  // Still held when the window shows: the status line says so, what was set
  // meanwhile stays, nothing is saved.
  w.block->nPixelsLeft = 5;
  Show(w);
  WCHECK(w.dlg.SettingsUnreadable());
  WCHECK_STR(w.Status(), S(IDS_SETTINGS_UNREADABLE));
  SendMessageA(w.dlg.hwnd(), WM_COMMAND, trv::CMD_FROM_HOOK, 3);  // another tab
  PumpFor(0);
  WCHECK_STR(w.Status(), S(IDS_SETTINGS_UNREADABLE));
  WCHECK_EQ(w.block->nPixelsLeft, 5);
  Hide(w);
  holder.Release();
  WCHECK_STR(wtest::ReadWhole(cfg), Settings(7));

  // Readable at the next show: loaded, what was set meanwhile kept, and
  // saved from then on.
  Show(w);
  WCHECK(!w.dlg.SettingsUnreadable());
  WCHECK_EQ(w.block->nPixelsLeft, 5);
  WCHECK_EQ(w.block->nMaxRecent, 7);
  WCHECK_STR(w.Status(), S(IDS_SETTINGS_READ_LATE));
  w.block->nPixelsLeft = 9;
  Hide(w);
  WCHECK(wtest::ReadWhole(cfg).find("\r\nnPixelsLeft = 9\r\n") != std::string::npos);
}

// A run that started with settings.cfg held reads it once it is free,
// without its window being shown: what was changed in this run stays, the
// rest comes from the file, and saves write from then on. The hooks follow
// the buttons of both loads: the defaults' that stand in, then the file's.
WTEST(ControlSettings, AFileHeldAtTheLoadIsReadOnceFree) {
  ControlWindow w([](ControlWindow& c) {
    c.cfg.MakeFile("settings.cfg", Settings(7) + "ResizeWidth = 150\r\n--- Recent ---\r\n"
                                   "C:\\from the file\\\r\n--- Recent ---\r\n");
  });
  std::string cfg = w.cfg.Path("settings.cfg");
  Holder holder;
  holder.Hold(cfg);
  w.dlg.LoadSettings();
  WCHECK(w.dlg.SettingsUnreadable());
  WCHECK(TheApp().hooks.installed());
  // Changed in this run while the file is held: a setting, a recent folder.
  w.block->nPixelsLeft = 5;
  w.block->nRecent = 1;
  lstrcpyA(w.block->recentDirs[0], "C:\\this run\\");
  PumpFor(2500);
  WCHECK(w.dlg.SettingsUnreadable());
  holder.Release();

  WCHECK(PumpUntil([&] { return !w.dlg.SettingsUnreadable(); }, 10000));
  WCHECK(!IsWindowVisible(w.dlg.hwnd()));
  WCHECK_EQ(w.block->nPixelsLeft, 5);
  WCHECK_EQ(w.block->nMaxRecent, 7);
  WCHECK_EQ(w.block->ResizeWidth, 150);
  WCHECK_EQ(w.block->DisplayButtons, 0u);
  WCHECK(!TheApp().hooks.installed());
  WCHECK_EQ(w.block->nRecent, 2);
  WCHECK_STR(w.block->recentDirs[0], "C:\\this run\\");
  WCHECK_STR(w.block->recentDirs[1], "C:\\from the file\\");
  WCHECK(w.dlg.SaveSettings());
  std::string text = wtest::ReadWhole(cfg);
  WCHECK(text.find("\r\nnPixelsLeft = 5\r\n") != std::string::npos);
  WCHECK(text.find("\r\nResizeWidth = 150\r\n") != std::string::npos);
  WCHECK(text.find("C:\\this run\\\r\nC:\\from the file\\\r\n") != std::string::npos);
}

// A save that fails says so in the status line instead of passing for done.
WTEST(ControlSettings, AFailedSaveIsReported) {
  ControlWindow w;
  std::string cfg = w.cfg.Path("settings.cfg");
  SetFileAttributesA(cfg.c_str(), FILE_ATTRIBUTE_READONLY);
  WCHECK(!w.dlg.SaveSettings());
  WCHECK_STR(w.Status(), S(IDS_SETTINGS_NOT_SAVED));
  SetFileAttributesA(cfg.c_str(), FILE_ATTRIBUTE_NORMAL);
  WCHECK(w.dlg.SaveSettings());
}

// CfgDir names a folder that is not there at start: the default folder
// serves this run, the status line and the About box say why, and CfgDir
// keeps the user's folder until the user chooses another.
WTEST(ControlSettings, AnUnreachableFolderStaysInCfgDir) {
  Setup();
  // The default folder, with settings that keep the hooks out of this process.
  char appData[MAX_PATH] = "";
  SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, 0, appData);
  const std::string standIn = std::string(appData) + "\\Obrantic\\trv";
  CreateDirectoryA((std::string(appData) + "\\Obrantic").c_str(), nullptr);
  CreateDirectoryA(standIn.c_str(), nullptr);
  HANDLE h = CreateFileA((standIn + "\\settings.cfg").c_str(), GENERIC_WRITE, 0, nullptr,
                         CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  WriteFile(h, Settings(3).data(), (DWORD)Settings(3).size(), &written, nullptr);
  CloseHandle(h);
  const std::string gone = "Q:\\removed\\trv";
  WriteCfgDir(gone);
  std::unique_ptr<trv::SharedBlock> block(new trv::SharedBlock());
  TheApp().block = block.get();
  TheApp().configOverride.clear();
  {
    CTrevixDlg dlg;
    WCHECK(dlg.Create(nullptr));
    std::string inUse = dlg.ConfigFolder();
    WCHECK_STR(inUse, standIn);
    WCHECK_EQ(block->nPixelsLeft, 3);
    std::string note = dlg.FolderNote();
    WCHECK(note.find(gone) != std::string::npos && note.find(inUse) != std::string::npos);
    WCHECK_STR(ItemText(dlg.hwnd(), IDC_STATUS_LINE), note);

    block->nPixelsLeft = 4;
    SendMessageA(dlg.hwnd(), WM_COMMAND, IDC_HIDE_BUTTON, 0);
    WCHECK(wtest::ReadWhole(inUse + "\\settings.cfg").find("nPixelsLeft = 4") != std::string::npos);
    WCHECK_STR(ReadCfgDir(), gone);

    // Choosing a folder is the user's word: CfgDir follows it.
    wtest::ScratchFolder chosen("chosen");
    dlg.SetConfigFolder(chosen.Root(), false);
    WCHECK(dlg.FolderNote().empty());
    WCHECK(dlg.SaveSettings());
    WCHECK_STR(ReadCfgDir(), chosen.Root());
    dlg.Destroy();
  }
  DeleteFileA((standIn + "\\settings.cfg").c_str());
  TheApp().block = nullptr;
  RegDeleteKeyA(HKEY_CURRENT_USER, ProfileSettingsKey().c_str());
}
