/*
 * Takes the program from its command line to its exit code. Run loads the resources, then opens
 * the named memory block that all instances share; from there it either passes the command line to
 * a control window already running or creates its own and pumps messages. The window handle kept
 * in the block is how a later start finds this one, so it is set once the window exists and
 * cleared at shutdown. ShutDown works through the dialog and the block before it lets go of
 * either.
 */
#include "VelmarApp.h"

#include <ole2.h>

#include <cstdio>
#include <cstring>

#include "ConfigFolder.h"
#include "Dialog.h"
#include "FavoriteTransfer.h"
#include "IconFile.h"
#include "TrevixDlg.h"
#include "resource_ids.h"

namespace {

const DWORD kQuitWaitMs = 1000;

void ShowFixedMessage(const char* text) {
  MessageBoxA(nullptr, text, ApplicationName().c_str(), MB_OK);
}

// Only the first argument is compared, so options do not combine: "-cf folder -v" counts as -cf
// and the window starts hidden.
bool IsArg(int argc, char** argv, const char* option) {
  return argc >= 2 && std::strcmp(argv[1], option) == 0;
}

// The executable's path, lower-cased, with ".chm" for its extension.
std::string HelpFileFor(const std::string& exePath) {
  std::string path = exePath;
  CharLowerBuffA(&path[0], (DWORD)path.size());
  size_t dot = path.rfind('.');
  size_t slash = path.find_last_of('\\');
  // A dot counts as the start of an extension only behind the last backslash: "c:\my.dir\prog"
  // keeps its folder and becomes "c:\my.dir\prog.chm".
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) path.resize(dot);
  return path + ".chm";
}

// The window hwndControl names when it is a live control window: the handle
// of one that was killed may have gone to another program's window since.
HWND RunningControlWindow(const trv::SharedBlock* block) {
  HWND w = (HWND)(UINT_PTR)block->hwndControl;
  return w && IsWindow(w) && GetPropA(w, trv::kControlWindowProp) == (HANDLE)(UINT_PTR)trv::kControlWindowMark
             ? w
             : nullptr;
}

}  // namespace

CVelmarApp& TheApp() {
  static CVelmarApp app;
  return app;
}

void BroadcastFrameRepaint() {
  DWORD_PTR result;
  SendMessageTimeoutA(HWND_BROADCAST, WM_NCPAINT, 1, 0, SMTO_ABORTIFHUNG, 1000, &result);
}

// Every process that registers this string gets the same message number, which is how the shell's
// broadcast after recreating the taskbar can be recognised.
CVelmarApp::CVelmarApp() { taskbarCreatedMessage = RegisterWindowMessageA("TaskbarCreated"); }

bool CVelmarApp::LoadResources(int* exitCode) {
  resourceLibrary = LoadLibraryA("TrvRes.dll");
  if (!resourceLibrary) {
    DWORD error = GetLastError();
    char text[128];
    std::snprintf(text, sizeof text, "TrvRes.dll not found (err %lu, 0x%lX), exiting.", error,
                  error);
    ShowFixedMessage(text);
    *exitCode = 1;
    return false;
  }
  // Has to come before the first LoadResString below and before any dialog is created from a
  // template.
  framework::SetResourceModule(resourceLibrary);

  OSVERSIONINFOA version = {};
  version.dwOSVersionInfoSize = sizeof version;
  GetVersionExA(&version);
  if (version.dwMajorVersion > 5) {
    ShowFixedMessage(
        "Sorry, Trevalis can only be used under Windows XP or older versions of Windows."
        "This program will now exit.");
    *exitCode = 1;
    return false;
  }

  char exePath[MAX_PATH + 1] = "";
  // The buffer is zeroed and one byte longer than the size passed, so a path cut off at MAX_PATH
  // still ends in a zero.
  GetModuleFileNameA(nullptr, exePath, MAX_PATH);
  programFolder = exePath;
  programFolder.resize(programFolder.find_last_of('\\') + 1);
  helpFilePath = HelpFileFor(exePath);

  if (FAILED(OleInitialize(nullptr))) {
    std::string text = framework::LoadResString(IDS_OLE_INIT_FAILED);
    MessageBoxA(nullptr, text.c_str(), ApplicationName().c_str(), MB_OK);
    *exitCode = 1;
    return false;
  }
  return true;
}

bool CVelmarApp::OpenBlock(bool* existed, int* exitCode) {
  mapping_ = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, trv::kBlockSize,
                                trv::kMappingName);
  // Read at once, because the next API call may overwrite it. A mapping that already exists is
  // opened successfully too, and only this code tells the two cases apart.
  DWORD error = GetLastError();
  if (!mapping_) {
    char text[96];
    std::snprintf(text, sizeof text, "CreateFileMapping() failed, error no. %lu", error);
    ShowFixedMessage(text);
    *exitCode = 1;
    return false;
  }
  *existed = error == ERROR_ALREADY_EXISTS;
  block = (trv::SharedBlock*)MapViewOfFile(mapping_, FILE_MAP_WRITE, 0, 0, trv::kBlockSize);
  if (!block) {
    char text[96];
    std::snprintf(text, sizeof text, "MapViewOfFile() failed, error no. %lu", GetLastError());
    ShowFixedMessage(text);
    CloseBlock();
    *exitCode = 1;
    return false;
  }
  return true;
}

void CVelmarApp::CloseBlock() {
  if (mapping_) CloseHandle(mapping_);
  mapping_ = nullptr;
  block = nullptr;  // the view stays mapped until the process ends
}

// Another control program runs: pass the command line on to it. Returns the
// exit code: 1 for a path too long to pass.
int CVelmarApp::HandOver(int argc, char** argv) {
  HWND running = RunningControlWindow(block);
  if (!running) return 0;  // it ended meanwhile
  if (IsArg(argc, argv, "-quit")) {
    // WM_QUIT ends the other program's GetMessageA loop, and it then runs its own ShutDown.
    // Nothing reports back, so the first wait gives it time to remove its hooks before frames are
    // repainted.
    PostMessageA(running, WM_QUIT, 0, 0);
    Sleep(kQuitWaitMs);
    BroadcastFrameRepaint();
    Sleep(kQuitWaitMs);
  } else if (argc >= 3 && std::strcmp(argv[1], "-a") == 0) {
    if (!trv::WriteAddTransfer(block->szTransfer, sizeof block->szTransfer,
                               block->szFavAddLabel, sizeof block->szFavAddLabel, argv[2]))
      return 1;
    // Posted only after the path is in the block, since the receiver has nothing but this number
    // to go by.
    PostMessageA(running, WM_COMMAND, trv::CMD_FROM_HOOK, 9);
  } else {
    PostMessageA(running, WM_COMMAND, trv::CMD_FROM_HOOK, 1);
  }
  return 0;
}

void CVelmarApp::LoadButtonIcons() {
  trv::ReadIconFile((programFolder + "favorite.ico").c_str(),
                    block->buttonImages[trv::IMG_FAVORITES], trv::kImageAreaSize);
  trv::ReadIconFile((programFolder + "recent.ico").c_str(), block->buttonImages[trv::IMG_RECENT],
                    trv::kImageAreaSize);
}

int CVelmarApp::Run(int argc, char** argv, int showCmd) {
  int exitCode = 0;
  if (!LoadResources(&exitCode)) return exitCode;
  bool existed = false;
  if (!OpenBlock(&existed, &exitCode)) return exitCode;

  bool quit = IsArg(argc, argv, "-quit");
  if (existed) {
    // An existing block alone does not prove that a control program runs, so the window is checked
    // as well.
    if (RunningControlWindow(block)) {
      exitCode = HandOver(argc, argv);
      CloseBlock();
      return exitCode;
    }
    if (quit) {
      CloseBlock();
      return 0;
    }
    // A control program died while others held the block: take its content over.
  } else {
    if (quit) {
      BroadcastFrameRepaint();  // buttons left over from a program that died
      Sleep(kQuitWaitMs);
      CloseBlock();
      return 0;
    }
    trv::InitNewBlock(block);
    LoadButtonIcons();
    if (argc >= 3 && std::strcmp(argv[1], "-cf") == 0) configOverride = argv[2];
  }
  return RunControlWindow(IsArg(argc, argv, "-v"), showCmd);
}

int CVelmarApp::RunControlWindow(bool visible, int showCmd) {
  CTrevixDlg* dialog = new CTrevixDlg;
  // Set before Create, so that code running during creation can already reach the dialog through
  // TheApp().
  controlWindow = dialog;
  if (!dialog->Create(nullptr)) {
    char text[96];
    std::snprintf(text, sizeof text, "The control window could not be created (error %lu).",
                  GetLastError());
    ShowFixedMessage(text);
    controlWindow = nullptr;
    delete dialog;
    CloseBlock();
    return 1;
  }
  ShowWindow(dialog->hwnd(), visible ? showCmd : SW_HIDE);
  block->hwndControl = (uint32_t)(UINT_PTR)dialog->hwnd();

  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    // IsDialogMessageA handles keys such as Tab and dispatches what it accepts itself; dispatching
    // again would deliver the message twice.
    if (!IsDialogMessageA(dialog->hwnd(), &msg)) DispatchMessageA(&msg);
  }
  ShutDown();
  return 0;
}

void CVelmarApp::ShutDown() {
  controlWindow->SaveSettings();
  if (block) block->hwndControl = 0;
  // ToggleHooks would install hooks that are not there, so it is called only when they are. It
  // needs the dialog, which therefore goes later.
  if (hooks.installed()) controlWindow->ToggleHooks();
  controlWindow->Destroy();
  CloseBlock();
  BroadcastFrameRepaint();
  delete controlWindow;
  controlWindow = nullptr;
  OleUninitialize();
}
