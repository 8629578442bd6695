// The shared state block: one named, pagefile-backed mapping of exactly
// 192388 bytes that the control program and every copy of the hook library
// map. It is a cross-process memory format: every field sits at a fixed
// offset, integers are little-endian, strings are zero-terminated ANSI and
// window handles are stored as 32-bit values. OS-free: no windows.h here.
#pragma once
#include <cstddef>
#include <cstdint>

namespace trv {

// Names shared by all processes.
constexpr const char kMappingName[] = "VelmarHook";
constexpr const char kMutexSlots[] = "MTrVHookProp-389483jfsdkkjf259kei";  // mutex M
constexpr const char kMutexMenu[] = "RTrVHookProp-389483jfsdkkjf259kei";   // mutex R
constexpr const char kPropAtom[] = "TrVHookProp-389483jfsdkkjf259kei";
// The control window carries this property with kControlWindowMark as its
// value: hwndControl may be stale or junk, and only a window that has it is
// sent commands, brought forward or handed a command line.
constexpr const char kControlWindowProp[] = "TrVControlWindow-389483jfsdkkjf259kei";
constexpr uint32_t kControlWindowMark = 0xF0B17257;
// Owned by the running control program for the whole life of its process,
// so that a new start can tell one that is still ending (hwndControl is
// already 0, the hooks are not yet released) from one that is gone: the
// mutex is then free or abandoned.
constexpr const char kControlProgramMutex[] = "TrVControlProgram-389483jfsdkkjf259kei";
constexpr uint32_t kMutexWaitMs = 1000;

constexpr uint32_t kBlockSize = 192388;
constexpr int kMaxRecentDirs = 32;
constexpr int kDirLen = 260;          // recent entry and every path buffer
constexpr int kMaxExceptions = 64;
constexpr int kExceptionLen = 264;
constexpr int kSlotCount = 128;       // slots are numbered 1..128
constexpr int kImageAreaCount = 6;
constexpr int kImageAreaSize = 2048;
constexpr int kTransferSize = 2048;
constexpr int kFavMenuSize = 131072;
constexpr int kFirstFavoriteId = 10;  // ids 0..9 are fixed commands
constexpr const char kPathTableFiller[] = "0123456789";

// DisplayButtons bits.
constexpr uint32_t DB_TOPMOST = 0x0001;
constexpr uint32_t DB_FAV_FILEDLG = 0x0002;
constexpr uint32_t DB_REC_FILEDLG = 0x0004;
constexpr uint32_t DB_FAV_EXPLORER = 0x0008;
constexpr uint32_t DB_REC_EXPLORER = 0x0010;
constexpr uint32_t DB_ROLLUP = 0x0020;
constexpr uint32_t DB_EXPLORE_VERB = 0x8000;
constexpr uint32_t DB_HOOKS_NEEDED = 0x7fff;  // any of these set: hooks installed
constexpr uint32_t DB_MENU_BUTTONS = 0x7ffe;  // Favourites, Recent or roll-up in use
constexpr uint32_t DB_DEFAULT = 0x2f;

// DetailesView bits.
constexpr uint32_t DV_DETAILS = 0x01;
constexpr uint32_t DV_SIZE_COLUMNS = 0x02;
constexpr uint32_t DV_REVERSE_SORT = 0x04;
constexpr uint32_t DV_SORT_COLUMN_MASK = 0xf0;
constexpr int DV_SORT_COLUMN_SHIFT = 4;

// Window kinds (WindowSlot::iClass).
enum WindowKind : int16_t {
  KIND_NONE = 0,
  KIND_FILEDLG = 1,
  KIND_OFFICE97 = 2,
  KIND_OFFICE2000 = 3,
  KIND_TFILEDLG = 4,
  KIND_EXPLORER = 5,
  KIND_COREL = 7,
  KIND_OFFICEXP = 8,
  KIND_WINRAR = 9,
  KIND_DLG5013 = 10,
  KIND_PLAIN = -1,
  KIND_EXCLUDED = 9999,
};

// Slot flags (WindowSlot::dwFlags).
constexpr uint32_t SF_BROWSE = 0x01;
constexpr uint32_t SF_NO_TOPMOST = 0x02;
constexpr uint32_t SF_KEEP_WIDTH = 0x04;
constexpr uint32_t SF_KEEP_HEIGHT = 0x08;
constexpr uint32_t SF_NO_FAVREC = 0x10;
constexpr uint32_t SF_NO_ROLLUP = 0x20;
constexpr uint32_t SF_NO_RESIZE = 0x80;

// Exception entry flags (the two hex digits of an entry).
constexpr uint32_t EX_IGNORE = 0x01;
constexpr uint32_t EX_NO_TOPMOST = 0x02;
constexpr uint32_t EX_RESIZE_HEIGHT = 0x04;
constexpr uint32_t EX_RESIZE_WIDTH = 0x08;
constexpr uint32_t EX_NO_FAVREC = 0x10;
constexpr uint32_t EX_NO_ROLLUP = 0x20;

// Button kinds (WindowSlot::btnKind) and image areas.
enum ButtonKind : uint8_t {
  BTN_NONE = 0,
  BTN_FAVORITES = 1,
  BTN_RECENT = 2,
  BTN_TOPMOST = 3,
  BTN_ROLLUP = 4,
};
enum ButtonImage : uint8_t {
  IMG_FAVORITES = 0,
  IMG_RECENT = 1,
  IMG_TOPMOST_OFF = 2,
  IMG_TOPMOST_ON = 3,
  IMG_ROLLUP = 4,
  IMG_ROLLED = 5,
  IMG_NONE = 255,
};

// Messages between the deliverables.
constexpr unsigned CMD_FROM_HOOK = 1014;       // WM_COMMAND id, lParam = fixed command 1..9
constexpr unsigned CMD_RECENT_FROM_WIN = 1241; // WM_COMMAND, sent before the recent menu
constexpr uint32_t UNROLL_MAGIC = 0xF0B17253;  // WM_NULL wParam/lParam: unroll
constexpr uint32_t NAV_MAGIC = 0xF0B17255;     // WM_NULL wParam/lParam: click-to-navigate

#pragma pack(push, 1)

struct Rect32 {
  int32_t left, top, right, bottom;
};

struct WindowSlot {
  int32_t active;
  Rect32 rcButton[4];
  Rect32 rcWindow;
  uint8_t btnKind[4];
  uint8_t btnImage[4];
  uint8_t btnHot[4];
  int16_t nPressed;
  int16_t iClass;
  int32_t nRightMargin;
  uint32_t dwPressTick;
  uint32_t dwProcessId;
  uint32_t dwFlags;
  int32_t nRolledHeight;
  uint32_t reserved;
  uint32_t hwndEdit;
  uint32_t hwndEdit2;
  uint32_t hwnd;  // 0 free, 1 being taken
};

struct SharedBlock {
  uint32_t dwBlockSize;
  int32_t busyCount;
  uint8_t reserved8[8];
  uint32_t hwndControl;
  int32_t nPixelsLeft;
  int32_t nMaxPixelsLeft;
  uint32_t DisplayButtons;
  uint8_t reserved32;
  uint8_t RecentPath;
  uint8_t bNoXpStyle;
  uint8_t bRecAddNum;
  uint8_t bSwitchYZ;
  uint8_t RecentSort;
  uint8_t SysTopmost;
  uint8_t SysRollup;
  uint8_t RecentFromWin;
  uint8_t reserved41[3];
  uint32_t DetailesView;
  int32_t nWantClickDir;
  uint32_t hwndLastDialog;
  uint16_t wFavKey;
  uint16_t wFavMod;
  uint16_t wRecKey;
  uint16_t wRecMod;
  char szFavAddLabel[16];
  char szFavKnownLabel[16];
  char szTopmostItem[64];
  char szRollupItem[64];
  char szTransfer[kTransferSize];
  int16_t nRecent;
  int16_t nMaxRecent;
  int16_t ResizeFlags;
  int16_t ResizeWidth;
  int16_t ResizeHeight;
  uint8_t reserved2282[2];
  int32_t xScreenRight;
  int32_t yScreenBottom;
  int32_t cxDialogMax;
  int32_t cyDialogMax;
  char recentDirs[kMaxRecentDirs][kDirLen];
  int32_t favPoolOffset;
  uint8_t favMenu[kFavMenuSize];
  WindowSlot slots[kSlotCount];  // slots[n - 1] is slot n
  uint8_t buttonImages[kImageAreaCount][kImageAreaSize];
  uint8_t reserved171392[4096];
  int32_t nExceptions;
  char exceptions[kMaxExceptions][kExceptionLen];
};

#pragma pack(pop)

static_assert(sizeof(WindowSlot) == 136, "WindowSlot is 136 bytes");
static_assert(offsetof(WindowSlot, rcButton) == 4, "");
static_assert(offsetof(WindowSlot, rcWindow) == 68, "");
static_assert(offsetof(WindowSlot, btnKind) == 84, "");
static_assert(offsetof(WindowSlot, btnImage) == 88, "");
static_assert(offsetof(WindowSlot, btnHot) == 92, "");
static_assert(offsetof(WindowSlot, nPressed) == 96, "");
static_assert(offsetof(WindowSlot, iClass) == 98, "");
static_assert(offsetof(WindowSlot, nRightMargin) == 100, "");
static_assert(offsetof(WindowSlot, dwPressTick) == 104, "");
static_assert(offsetof(WindowSlot, dwProcessId) == 108, "");
static_assert(offsetof(WindowSlot, dwFlags) == 112, "");
static_assert(offsetof(WindowSlot, nRolledHeight) == 116, "");
static_assert(offsetof(WindowSlot, hwndEdit) == 124, "");
static_assert(offsetof(WindowSlot, hwndEdit2) == 128, "");
static_assert(offsetof(WindowSlot, hwnd) == 132, "");

static_assert(offsetof(SharedBlock, busyCount) == 4, "");
static_assert(offsetof(SharedBlock, hwndControl) == 16, "");
static_assert(offsetof(SharedBlock, nPixelsLeft) == 20, "");
static_assert(offsetof(SharedBlock, nMaxPixelsLeft) == 24, "");
static_assert(offsetof(SharedBlock, DisplayButtons) == 28, "");
static_assert(offsetof(SharedBlock, RecentPath) == 33, "");
static_assert(offsetof(SharedBlock, bNoXpStyle) == 34, "");
static_assert(offsetof(SharedBlock, bRecAddNum) == 35, "");
static_assert(offsetof(SharedBlock, bSwitchYZ) == 36, "");
static_assert(offsetof(SharedBlock, RecentSort) == 37, "");
static_assert(offsetof(SharedBlock, SysTopmost) == 38, "");
static_assert(offsetof(SharedBlock, SysRollup) == 39, "");
static_assert(offsetof(SharedBlock, RecentFromWin) == 40, "");
static_assert(offsetof(SharedBlock, DetailesView) == 44, "");
static_assert(offsetof(SharedBlock, nWantClickDir) == 48, "");
static_assert(offsetof(SharedBlock, hwndLastDialog) == 52, "");
static_assert(offsetof(SharedBlock, wFavKey) == 56, "");
static_assert(offsetof(SharedBlock, wFavMod) == 58, "");
static_assert(offsetof(SharedBlock, wRecKey) == 60, "");
static_assert(offsetof(SharedBlock, wRecMod) == 62, "");
static_assert(offsetof(SharedBlock, szFavAddLabel) == 64, "");
static_assert(offsetof(SharedBlock, szFavKnownLabel) == 80, "");
static_assert(offsetof(SharedBlock, szTopmostItem) == 96, "");
static_assert(offsetof(SharedBlock, szRollupItem) == 160, "");
static_assert(offsetof(SharedBlock, szTransfer) == 224, "");
static_assert(offsetof(SharedBlock, nRecent) == 2272, "");
static_assert(offsetof(SharedBlock, nMaxRecent) == 2274, "");
static_assert(offsetof(SharedBlock, ResizeFlags) == 2276, "");
static_assert(offsetof(SharedBlock, ResizeWidth) == 2278, "");
static_assert(offsetof(SharedBlock, ResizeHeight) == 2280, "");
static_assert(offsetof(SharedBlock, xScreenRight) == 2284, "");
static_assert(offsetof(SharedBlock, yScreenBottom) == 2288, "");
static_assert(offsetof(SharedBlock, cxDialogMax) == 2292, "");
static_assert(offsetof(SharedBlock, cyDialogMax) == 2296, "");
static_assert(offsetof(SharedBlock, recentDirs) == 2300, "");
static_assert(offsetof(SharedBlock, favPoolOffset) == 10620, "");
static_assert(offsetof(SharedBlock, favMenu) == 10624, "");
static_assert(offsetof(SharedBlock, slots) == 141696, "");
static_assert(offsetof(SharedBlock, slots) == 141560 + 136 * 1, "slot n at 141560 + 136 n");
static_assert(offsetof(SharedBlock, buttonImages) == 159104, "");
static_assert(offsetof(SharedBlock, nExceptions) == 175488, "");
static_assert(offsetof(SharedBlock, exceptions) == 175492, "");
static_assert(offsetof(SharedBlock, exceptions) + 63 * kExceptionLen == 192124, "");
static_assert(sizeof(SharedBlock) == kBlockSize, "the block is 192388 bytes");

// Slot n (1..128), or null for a number outside that range: slot numbers
// come from window properties and may be junk.
inline WindowSlot* SlotAt(SharedBlock* b, int n) {
  return (b && n >= 1 && n <= kSlotCount) ? &b->slots[n - 1] : nullptr;
}

// Handles cross the block and the private messages in 32 bits, between
// processes of both bitnesses: a 64-bit process stores a handle's low half
// and widens a stored one by sign extension, as Windows documents for
// handles shared between 32- and 64-bit processes. uintptr_t is the
// process's own handle width.
constexpr uint32_t StoreHandle(uintptr_t handle) { return static_cast<uint32_t>(handle); }
constexpr uintptr_t WidenHandle(uint32_t stored) {
  return static_cast<uintptr_t>(static_cast<intptr_t>(static_cast<int32_t>(stored)));
}

// A WM_NULL carrying one of the private values in both parameters. They are
// compared on their low 32 bits: a 32-bit sender's lParam reaches a 64-bit
// window sign-extended, its wParam zero-extended.
constexpr bool IsPrivateMessage(uint64_t wParam, uint64_t lParam, uint32_t magic) {
  return static_cast<uint32_t>(wParam) == magic && static_cast<uint32_t>(lParam) == magic;
}

// A freshly created block: all zero but the size stamp.
void InitNewBlock(SharedBlock* b);

}  // namespace trv
