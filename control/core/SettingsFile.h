// settings.cfg: every user setting, the recent list and the exceptions list,
// kept as text in the configuration folder. OS-free: the Win32 side supplies
// the string resources, the screen metrics, the environment and the step
// that puts a saved file in place of the old one.
//
// Format, one item per line (CR LF on Windows; LF and CR alone load too):
//   key = value          one line per setting, in a fixed order
//   --- Recent ---       then one recent folder per line, most recent first
//   --- Recent ---
//   --- Exceptions ---   then one exception entry per line ("1c someapp";
//   --- Exceptions ---   the old form "v notepad" loads as "04 notepad")
// Values are decimal integers except CurrentDir, which takes the rest of the
// line. Keys missing from the file keep a default or the block's old value.
#pragma once
#include <string>

#include "SharedBlock.h"

namespace trv {

// What the control program learns from the system before a load.
struct SettingsEnv {
  std::string favAddLabel;    // string resource 32821
  std::string favKnownLabel;  // string resource 32822
  std::string topmostItem;    // string resource 1006
  std::string rollupItem;     // string resource 1007
  int cxScreen = 0;           // SM_CXSCREEN
  int cyScreen = 0;           // SM_CYSCREEN
  // SM_XVIRTUALSCREEN, SM_YVIRTUALSCREEN, SM_CXVIRTUALSCREEN,
  // SM_CYVIRTUALSCREEN as GetSystemMetrics gives them: a system without
  // virtual-screen metrics answers 0, and then the primary screen stands in.
  int xVirtual = 0;
  int yVirtual = 0;
  int cxVirtual = 0;
  int cyVirtual = 0;
  bool switchYZ = false;      // the variable TRV_SWITCH_YZ exists (any value)
};

// Check boxes of the control window that the file holds but the block does not.
struct PageChecks {
  bool trayIcon = true;       // settings page
  bool recentPath = false;    // hot-key page, the rest
  bool recentSort = false;
  bool recentFromWin = false;
  bool sysTopmost = false;
  bool sysRollup = false;
};

// What a load found.
enum class SettingsLoad {
  kRead,        // the file was read
  kNoFile,      // there is no such file (or no block): a fresh start
  kUnreadable,  // the file is there but could not be opened or read through
};

// Fills the block's setting fields from folder's settings.cfg: defaults
// first, then the file's values; fields without a default keep what the
// block held. A missing or unreadable file leaves the defaults. *trayIcon
// receives the tray-icon check state (checked unless the file says 0);
// *currentDir is replaced only when the file names one. The caller refreshes
// its pages from the block afterwards. Null block: nothing happens.
SettingsLoad LoadSettings(SharedBlock* b, const char* folder, const SettingsEnv& env,
                          bool* trayIcon, std::string* currentDir);

// The recent part of the block as a load reads it. Hosts change the list at
// any time: the block takes the part in one step, under mutex M.
struct RecentPart {
  int16_t nMaxRecent = 0;
  int16_t nRecent = 0;
  char recentDirs[kMaxRecentDirs][kDirLen] = {};
};

// The same load with the recent part kept apart: nMaxRecent, nRecent and
// recentDirs of the block are left alone and *recent receives them. The
// load above is this and PutRecentPart, for a block no other process uses.
SettingsLoad LoadSettings(SharedBlock* b, const char* folder, const SettingsEnv& env,
                          bool* trayIcon, std::string* currentDir, RecentPart* recent);

// Copies the part into the block, or the block's into the part: entries
// 0..nRecent-1 (nRecent clamped to 0..32), nRecent, nMaxRecent.
void PutRecentPart(SharedBlock* b, const RecentPart& part);
void TakeRecentPart(const SharedBlock* b, RecentPart* part);

// The platform's last step of a save: makes the finished file `temp` durable
// and puts it in place of `path`. False leaves `path` as it was.
typedef bool (*ReplaceFileFn)(const std::string& temp, const std::string& path);

// Writes folder's settings.cfg from the block and the page check states.
// The new file is written beside the old one (settings.cfg.tmp) and
// `replace` puts it in place only once it is complete, so a failure keeps
// the old file as it was. False on any failure; the new file is then removed.
// The recent part comes from `recent` when given (a copy taken under mutex
// M), else from the block.
bool SaveSettings(const SharedBlock* b, const char* folder, const PageChecks& checks,
                  const std::string& currentDir, ReplaceFileFn replace,
                  const RecentPart* recent = nullptr);

// True when folder's settings.cfg looks like one of ours: at least four lines
// begin with "nMaxRecent =", "nPixelsLeft =", "CurrentDir =" or "DisplayButtons =".
bool IsConfigFolder(const char* folder);

// folder + separator + "settings.cfg".
std::string SettingsPath(const char* folder);

}  // namespace trv
