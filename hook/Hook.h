// Internal interface of the hook library: per-process state of this copy and
// the entry points of each feature file. Every feature runs on the thread that
// owns the window concerned; nothing here allocates or locks on the common path.
#pragma once
#include <windows.h>

#include "MutexM.h"
#include "SharedBlock.h"

// Hook handles shared by every copy (the 12-byte shared section, HookMain.cpp).
extern HHOOK g_hookCallWndRet;
extern HHOOK g_hookGetMsg;
extern HHOOK g_hookDebug;

// Per-process state, set at attach and never changed afterwards (HookMain.cpp).
extern HINSTANCE g_module;
extern trv::SharedBlock* g_block;   // null: this copy stays passive
extern bool g_win9x;
extern ATOM g_atom;                 // window property name, MAKEINTATOM(g_atom)
extern HANDLE g_mutexSlots;         // mutex M
extern HANDLE g_mutexMenu;          // mutex R
extern char g_exePath[280];         // host executable, lower-cased

// Whether the host draws with visual styles (IsAppThemed on XP and later);
// taken on first use, again after a style change (HookMain.cpp).
bool Themed();

// System-menu command ids added by the library.
constexpr UINT ID_SYS_SEPARATOR = 0xD20F;
constexpr UINT ID_SYS_TOPMOST = 0xD210;
constexpr UINT ID_SYS_ROLLUP = 0xD220;

// Block handles may come from a process of the other bitness (SharedBlock.h).
inline HWND SlotWindowOf(uint32_t handle) { return reinterpret_cast<HWND>(trv::WidenHandle(handle)); }
inline uint32_t HandleValue(HWND hwnd) { return trv::StoreHandle(reinterpret_cast<UINT_PTR>(hwnd)); }
inline trv::Rect32 ToRect32(const RECT& r) { return trv::Rect32{r.left, r.top, r.right, r.bottom}; }
inline HWND SlotWindow(const trv::WindowSlot* s) { return SlotWindowOf(s->hwnd); }

// A change of look (WM_THEMECHANGED, HookMain.cpp): the themed flag is taken
// again and the kept button images of the old look are dropped, so that the
// buttons are drawn in the new look at the next repaint.
void ThemeChanged();

// The exports (HookMain.cpp); their names and types for the library's users
// are in HookExports.h.
extern "C" {
void* WINAPI InstallMsgHooks(void* module, uint32_t unused);
void WINAPI ReleaseMsgHooks();
int WINAPI VMH_AddMenuItem(uint8_t* dest, const char* text, uint32_t id, int isPopup, int isLast);
LRESULT WINAPI CallWndRetProc(int code, WPARAM wParam, LPARAM lParam);
LRESULT WINAPI GetMsgProc(int code, WPARAM wParam, LPARAM lParam);
LRESULT WINAPI DebugProc(int code, WPARAM wParam, LPARAM lParam);
}

// Mutex M (g_mutexSlots), waited for as every wait on it (MutexM.h); false:
// not taken, the work is skipped. It guards slot allocation and the recent list.
bool TakeMutexM();
void ReleaseMutexM();

// Slots (Slots.cpp): allocation under mutex M, the per-process sweep.
// A slot filled for hwnd of the given kind, 1..128; 0 when none was free.
int AllocateSlot(HWND hwnd, int16_t kind);
void FreeSlot(trv::WindowSlot* slot, HWND hwnd);  // zeroes it, if it is still hwnd's
// Frees this process's slots. kRelease (ReleaseMsgHooks, hooks still in):
// the windows are unrolled and lose the added items and the property.
// kUnload (the library leaves a living process, under the loader lock): only
// the current thread's windows are restored so, the others only lose the
// property. kProcessEnd: the slots only.
enum class SweepMode { kRelease, kUnload, kProcessEnd };
void SweepProcessSlots(SweepMode mode);
// The window's slot from its property, or null: no property, -1, a number
// outside 1..128, or a slot that is not this window's.
trv::WindowSlot* SlotOfWindow(HWND hwnd);
trv::WindowSlot* SlotFromProperty(HWND hwnd, INT_PTR property);  // property already read
// Window kinds that take part at all, and those of the file-dialog family.
bool IsKnownKind(int16_t iClass);
bool IsFileDialogKind(int16_t iClass);

// Recognition (Recognition.cpp).
int16_t Classify(HWND hwnd);
bool IsCaptionedWindow(HWND hwnd, trv::WindowSlot* slotOrNull);
// Exceptions applied and the kind's controls checked; on success the slot is
// active and the buttons are drawn. msg: the message that completes it.
void CompleteRecognition(trv::WindowSlot* slot, UINT msg);

// The per-message path (Dispatch.cpp).
void OnWindowMessage(const CWPRETSTRUCT* msg);  // CallWndRetProc's work
// The messages OnWindowMessage acts on: what the NT 4 debug hook lets through.
bool IsWatchedMessage(UINT msg, WPARAM wParam, LPARAM lParam);
void HandleWindowMessage(trv::WindowSlot* slot, UINT msg, WPARAM wParam, LPARAM lParam);
// True when the window is known to carry the property -1 (examined, not
// ours); false says nothing: the property must be read.
bool IsKnownNotHandled(HWND hwnd);

// Message hook (MsgHook.cpp): true when the message was taken for a button.
bool OnQueuedMessage(MSG* msg);

// Navigation (Navigate.cpp): sends the window to target the way its kind
// understands. Every folder that reaches a window goes through here and is
// checked here: only the full path of an existing folder is typed or
// selected; anything else is refused with the warning beep. kFavorite: where
// the window has no box, the shell opens the target as it is (a favourite
// may be a file or a program); kFolder: a folder in every window.
enum class NavItem { kFolder, kFavorite };
void NavigateToFolder(trv::WindowSlot* slot, const char* target, NavItem item);
// True while this thread is inside NavigateToFolder.
bool IsNavigating();
// A box handle from a slot (hwndEdit, hwndEdit2), or null unless it is a
// control of the window: the slot lives in memory that any process can write.
HWND SlotBox(HWND window, uint32_t value);

// Title-bar buttons (Buttons.cpp).
void LayoutButtons(trv::WindowSlot* slot);
void PaintButtons(trv::WindowSlot* slot);
void DrawButton(HDC dc, trv::WindowSlot* slot, int index, bool pressed);
int ButtonMouse(trv::WindowSlot* slot, POINT pt, UINT msg, int hotKeyButton);
void FreeButtonCaches();  // the per-process icons and compose buffer, at detach

// Button pixels kept per process (ButtonPixels.cpp). An icon as a button
// shows it: size x size pixels at x, y; kept icons only (never one destroyed
// after the drawing, whose handle may come back for another icon).
struct PlacedIcon {
  HICON icon;
  int size, x, y;
};
// Whether kept pixels look the same on dc as drawing there does: 32 bits a
// pixel, as they are made, and not mirrored.
bool KeepsButtonPixels(HDC dc);
// A classic button's face and icon put back from its kept image; false when
// the caller must draw them.
bool PaintKeptClassicButton(HDC dc, const RECT& r, bool pressed, const PlacedIcon& icon);
// The icon laid over 32-bit bottom-up pixels of width x height at x, y; false,
// and nothing changed, when the caller must draw it.
bool LayKeptIcon(uint8_t* bits, int width, int height, int x, int y, const PlacedIcon& icon);
void ForgetClassicButtons();  // the system colours changed
void ForgetScreenDepth();     // the display changed
void FreeButtonPixels();      // at detach

// Themed parts kept per process (ThemedParts.cpp): kReady with the part's
// premultiplied image of width x height pixels (bottom-up rows), kMissing
// when the theme lacks the part, kUncached when the caller must draw it itself.
enum class PartImage { kReady, kMissing, kUncached };
PartImage ThemedPart(HWND hwnd, const wchar_t* themeClass, int part, int state, int width, int height,
                     const uint8_t** bits);
void ForgetThemedParts();  // the visual style changed
void FreeThemedParts();    // at detach

// Roll-up and stay-on-top (Rollup.cpp).
void RefreshSystemMenu(trv::WindowSlot* slot);
void ToggleTopmost(trv::WindowSlot* slot);
void ToggleRollup(trv::WindowSlot* slot);
void ReapplyRollRegion(trv::WindowSlot* slot);
void Unroll(trv::WindowSlot* slot);       // no-op unless rolled up
// Asks a rolled-up window of another thread to unroll itself (its hook
// does it), waiting a little for the slot to show it; the hooks must be in.
void AskToUnroll(trv::WindowSlot* slot, HWND hwnd);
// Every rolled-up window of another process that the block names
// (ReleaseMsgHooks, before the sweep of this process's own windows).
void UnrollEveryWindow();

// Folder menus (FolderMenu.cpp): shown for a pressed Favourites/Recent button.
// Called with mutex R held and busyCount raised; rcButton is in screen
// coordinates; byMouse: pressed with the mouse, not by a hot key.
void ShowFolderMenu(trv::WindowSlot* slot, int kind, const RECT& rcButtonScreen, bool byMouse);

// Recent folders (Recent.cpp).
constexpr int kFolderBufLen = 261;
// The folder the window shows (none: the process's current folder), ending
// with a backslash; empty where it cannot be known (a browse-for-folder
// dialog, a box that is not the window's, a window of another thread that
// does not answer in time). folder holds kFolderBufLen bytes.
void CurrentFolder(trv::WindowSlot* slotOrNull, char* folder);
// WM_DESTROY of a window whose slot is active: its folder goes to the front of the recent list.
void RecordRecentFolder(trv::WindowSlot* slot);

// File-dialog resizing and details view (Resize.cpp), after the dialog handled the message.
void ApplyDetailsView(trv::WindowSlot* slot);   // WM_INITDIALOG, and at the end of each navigation
void ResizeFileDialog(trv::WindowSlot* slot);   // WM_INITDIALOG, after ApplyDetailsView, unless SF_BROWSE
void ClickSortColumn(HWND view, HWND list);
void SizeColumnsAfterCommand(trv::WindowSlot* slot, WPARAM wParam);  // WM_COMMAND
// Posted to a file dialog's list as WM_NULL's wParam and lParam, by the two
// above; the message hook then calls SizeColumnsOnRequest on the list's thread.
constexpr uint32_t kSizeColumnsMagic = 0xF0B17259;
void SizeColumnsOnRequest(HWND list);

// The rectangle and work area of the monitor that holds most of the window
// (Monitor.cpp); false where the system has no monitor functions.
bool WindowMonitor(HWND hwnd, trv::Rect32* monitor, trv::Rect32* work);

// GetLayout of a DC; 0 (left to right) where gdi32 lacks it (Windows 95 and
// NT 4.0, which mirror nothing). Monitor.cpp.
DWORD DcLayout(HDC dc);
