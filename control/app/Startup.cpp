#include "Startup.h"

#include <ole2.h>

#include <cstdio>
#include <cstring>

#include "ConfigFolder.h"
#include "Dialog.h"
#include "FavoriteTransfer.h"
#include "IconFile.h"
#include "TrevixDlg.h"
#include "VelmarApp.h"
#include "resource_ids.h"

namespace {

const DWORD kQuitWaitMs = 1000;
// How long a start waits for a previous control program that is still
// ending: its release waits up to 5 s for a menu in progress, then unrolls
// windows. Past it the start goes on all the same (see Run).
const DWORD kPredecessorWaitMs = 15000;
const DWORD kPredecessorPollMs = 100;

void ShowFixedMessage(const char* text) {
  MessageBoxA(nullptr, text, ApplicationName().c_str(), MB_OK);
}

bool IsArg(int argc, char** argv, const char* option) {
  return argc >= 2 && std::strcmp(argv[1], option) == 0;
}

// The executable's path, lower-cased, with ".chm" for its extension.
std::string HelpFileFor(const std::string& exePath) {
  std::string path = exePath;
  CharLowerBuffA(&path[0], (DWORD)path.size());
  size_t dot = path.rfind('.');
  size_t slash = path.find_last_of('\\');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) path.resize(dot);
  return path + ".chm";
}

// The window hwndControl names when it is a live control window: the handle
// of one that was killed may have gone to another program's window since.
HWND RunningControlWindow(const trv::SharedBlock* block) {
  HWND w = (HWND)trv::WidenHandle(block->hwndControl);
  return w && IsWindow(w) && GetPropA(w, trv::kControlWindowProp) == (HANDLE)(UINT_PTR)trv::kControlWindowMark
             ? w
             : nullptr;
}

}  // namespace

// One run of the program: the steps, and the mapping of the shared block.
class ProgramRun {
 public:
  // The application object is held by reference and must outlive the run.
  explicit ProgramRun(CVelmarApp& app) : app_(app) {}
  int Run(int argc, char** argv, int showCmd);

 private:
  // Each returns false when the program is to end here; *exitCode tells how.
  bool LoadResources(int* exitCode);
  bool OpenBlock(bool* existed, int* exitCode);
  int HandOver(int argc, char** argv);
  enum class Predecessor { kGone, kRunning, kStillEnding };
  Predecessor WaitForPredecessor();
  void LoadButtonIcons();
  int RunControlWindow(bool visible, int showCmd);
  void ShutDown();
  void CloseBlock();

  CVelmarApp& app_;
  HANDLE mapping_ = nullptr;
  HANDLE programMutex_ = nullptr;  // owned until the process ends, never closed
};

bool ProgramRun::LoadResources(int* exitCode) {
  app_.resourceLibrary = LoadLibraryA("TrvRes.dll");
  if (!app_.resourceLibrary) {
    DWORD error = GetLastError();
    char text[128];
    std::snprintf(text, sizeof text, "TrvRes.dll not found (err %lu, 0x%lX), exiting.", error,
                  error);
    // A fixed English text, because the library that would supply the strings is the one that
    // failed to load.
    ShowFixedMessage(text);
    *exitCode = 1;
    return false;
  }
  framework::SetResourceModule(app_.resourceLibrary);

  OSVERSIONINFOA version = {};
  version.dwOSVersionInfoSize = sizeof version;
  GetVersionExA(&version);
  // Windows XP reports major version 5 and Vista 6, so Vista and everything later ends here with
  // exit code 1.
  if (version.dwMajorVersion > 5) {
    ShowFixedMessage(
        "Sorry, Trevalis can only be used under Windows XP or older versions of Windows."
        "This program will now exit.");
    *exitCode = 1;
    return false;
  }

  char exePath[MAX_PATH + 1] = "";
  GetModuleFileNameA(nullptr, exePath, MAX_PATH);
  app_.programFolder = exePath;
  // Keeps the last backslash, so "C:\Apps\prog.exe" gives "C:\Apps\" and file names can be
  // appended directly.
  app_.programFolder.resize(app_.programFolder.find_last_of('\\') + 1);
  app_.helpFilePath = HelpFileFor(exePath);

  // Balanced by OleUninitialize at the end of ShutDown.
  if (FAILED(OleInitialize(nullptr))) {
    std::string text = framework::LoadResString(IDS_OLE_INIT_FAILED);
    MessageBoxA(nullptr, text.c_str(), ApplicationName().c_str(), MB_OK);
    *exitCode = 1;
    return false;
  }
  return true;
}

bool ProgramRun::OpenBlock(bool* existed, int* exitCode) {
  mapping_ = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, trv::kBlockSize,
                                trv::kMappingName);
  DWORD error = GetLastError();
  if (!mapping_) {
    char text[96];
    std::snprintf(text, sizeof text, "CreateFileMapping() failed, error no. %lu", error);
    ShowFixedMessage(text);
    *exitCode = 1;
    return false;
  }
  *existed = error == ERROR_ALREADY_EXISTS;
  app_.block = (trv::SharedBlock*)MapViewOfFile(mapping_, FILE_MAP_WRITE, 0, 0, trv::kBlockSize);
  if (!app_.block) {
    char text[96];
    std::snprintf(text, sizeof text, "MapViewOfFile() failed, error no. %lu", GetLastError());
    ShowFixedMessage(text);
    CloseBlock();
    *exitCode = 1;
    return false;
  }
  return true;
}

void ProgramRun::CloseBlock() {
  // The test and the resets below make a second call harmless.
  if (mapping_) CloseHandle(mapping_);
  mapping_ = nullptr;
  app_.block = nullptr;  // the view stays mapped until the process ends
}

// Another control program runs: pass the command line on to it. Returns the
// exit code: 1 for a path too long to pass.
int ProgramRun::HandOver(int argc, char** argv) {
  HWND running = RunningControlWindow(app_.block);
  if (!running) return 0;  // it ended meanwhile
  if (IsArg(argc, argv, "-quit")) {
    PostMessageA(running, WM_QUIT, 0, 0);
    Sleep(kQuitWaitMs);
    BroadcastFrameRepaint();
    Sleep(kQuitWaitMs);
  } else if (argc >= 3 && std::strcmp(argv[1], "-a") == 0) {
    trv::SharedBlock* b = app_.block;
    // When the path does not fit, nothing is posted and the running program does not hear of this
    // start.
    if (!trv::WriteAddTransfer(b->szTransfer, sizeof b->szTransfer, b->szFavAddLabel,
                               sizeof b->szFavAddLabel, argv[2]))
      return 1;
    PostMessageA(running, WM_COMMAND, trv::CMD_FROM_HOOK, 9);
  } else {
    // Every other command line ends up here, including an empty one and "-a" without a path.
    PostMessageA(running, WM_COMMAND, trv::CMD_FROM_HOOK, 1);
  }
  return 0;
}

void ProgramRun::LoadButtonIcons() {
  trv::ReadIconFile((app_.programFolder + "favorite.ico").c_str(),
                    app_.block->buttonImages[trv::IMG_FAVORITES], trv::kImageAreaSize);
  trv::ReadIconFile((app_.programFolder + "recent.ico").c_str(),
                    app_.block->buttonImages[trv::IMG_RECENT], trv::kImageAreaSize);
}

// Waits, bounded, until no other control program's process is left: one
// that has begun to end has already cleared hwndControl, but it still holds
// its hooks and its release is yet to come. kRunning: a live control window
// appeared meanwhile (two starts at once), which gets the command line.
ProgramRun::Predecessor ProgramRun::WaitForPredecessor() {
  programMutex_ = CreateMutexA(nullptr, FALSE, trv::kControlProgramMutex);
  if (!programMutex_) return Predecessor::kStillEnding;  // cannot tell
  DWORD start = GetTickCount();
  for (;;) {
    DWORD wait = WaitForSingleObject(programMutex_, kPredecessorPollMs);
    if (wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED) return Predecessor::kGone;
    if (RunningControlWindow(app_.block)) return Predecessor::kRunning;
    if (wait != WAIT_TIMEOUT || GetTickCount() - start >= kPredecessorWaitMs) return Predecessor::kStillEnding;
  }
}

int ProgramRun::Run(int argc, char** argv, int showCmd) {
  int exitCode = 0;
  if (!LoadResources(&exitCode)) return exitCode;
  bool existed = false;
  if (!OpenBlock(&existed, &exitCode)) return exitCode;

  bool quit = IsArg(argc, argv, "-quit");
  if (existed && RunningControlWindow(app_.block)) {
    exitCode = HandOver(argc, argv);
    CloseBlock();
    return exitCode;
  }
  if (quit) {
    if (!existed) {
      BroadcastFrameRepaint();  // buttons left over from a program that died
      Sleep(kQuitWaitMs);
    }
    CloseBlock();
    return 0;
  }

  Predecessor predecessor = WaitForPredecessor();
  if (predecessor == Predecessor::kRunning) {
    exitCode = HandOver(argc, argv);
    CloseBlock();
    return exitCode;
  }
  if (existed) {
    // A control program ended or died while others held the block: take its
    // content over. With its process gone the busy count is reset: a count
    // left by a host that died with its menu open would hold every later
    // release up (a menu still open somewhere only makes the next release
    // wait less). A predecessor still ending past the wait keeps the count
    // it waits for; our install then takes the hooks over, and its release
    // takes off only the hooks it set itself.
    if (predecessor == Predecessor::kGone)
      InterlockedExchange(reinterpret_cast<volatile LONG*>(&app_.block->busyCount), 0);
  } else {
    trv::InitNewBlock(app_.block);
    LoadButtonIcons();
    if (argc >= 3 && std::strcmp(argv[1], "-cf") == 0) app_.configOverride = argv[2];
  }
  return RunControlWindow(IsArg(argc, argv, "-v"), showCmd);
}

int ProgramRun::RunControlWindow(bool visible, int showCmd) {
  CTrevixDlg* dialog = new CTrevixDlg;
  app_.controlWindow = dialog;
  if (!dialog->Create(nullptr)) {
    char text[96];
    std::snprintf(text, sizeof text, "The control window could not be created (error %lu).",
                  GetLastError());
    ShowFixedMessage(text);
    app_.controlWindow = nullptr;
    delete dialog;
    CloseBlock();
    return 1;
  }
  ShowWindow(dialog->hwnd(), visible ? showCmd : SW_HIDE);
  // From here on later starts can find this window and hand their command lines to it.
  app_.block->hwndControl = (uint32_t)(UINT_PTR)dialog->hwnd();

  MSG msg;
  // GetMessageA returns 0 for WM_QUIT and -1 on an error; comparing with 0 ends the loop for both,
  // where a plain truth test would go on after an error.
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (!IsDialogMessageA(dialog->hwnd(), &msg)) DispatchMessageA(&msg);
  }
  ShutDown();
  return 0;
}

void ProgramRun::ShutDown() {
  // Comes first, while the window and its controls still exist.
  app_.controlWindow->SaveSettings();
  // Cleared before the window is destroyed, so that a start during shutdown does not post its
  // request to a window about to vanish.
  if (app_.block) app_.block->hwndControl = 0;
  if (app_.hooks.installed()) app_.controlWindow->ToggleHooks();
  app_.controlWindow->Destroy();
  CloseBlock();
  // Sent after the hooks are removed, so that the repainted frames come out without the added
  // buttons.
  BroadcastFrameRepaint();
  delete app_.controlWindow;
  app_.controlWindow = nullptr;
  OleUninitialize();
}

int RunProgram(int argc, char** argv, int showCmd) {
  // ProgramRun has no destructor that closes the mapping, so each way out of Run after a
  // successful OpenBlock calls CloseBlock itself; a new early return must do the same.
  return ProgramRun(TheApp()).Run(argc, argv, showCmd);
}
