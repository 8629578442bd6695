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
#include <functional>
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

// A run that could not read its file at the load works on the defaults; a
// later read of the file keeps what was changed meanwhile. For each setting
// the block keeps its value where it differs from `atLoad` (the block as
// the failed load left it) and takes the file's (`file`: a block loaded from
// it) elsewhere. A hot key and its modifiers count as one setting, the
// exceptions list as one. Labels, screen fields and the recent part stay.
void KeepChangedSettings(SharedBlock* b, const SharedBlock& atLoad, const SharedBlock& file);
// The recent part likewise: nMaxRecent as a setting; the folders that
// `live` holds and `atLoad` did not (used in this run) come first, then the
// file's, each folder once (letter case aside), as many as the maximum.
void KeepChangedRecent(RecentPart* live, const RecentPart& atLoad, const RecentPart& file);

// The platform's file steps of a save; each is one step on disk.
struct SettingsFileSteps {
  // Creates `path`, which must not exist yet, holding `bytes`, opened for
  // this writer alone. False when the name is taken or the file could not be
  // written whole (it is then gone again).
  std::function<bool(const std::string& path, const std::string& bytes)> writeNew;
  // Makes the finished file `temp` durable and puts it in place of `path`;
  // where the system cannot replace in one step the old file waits under
  // `aside` until the new one is in. False leaves `path` as it was.
  std::function<bool(const std::string& temp, const std::string& path, const std::string& aside)>
      replace;
  // Deletes a temporary of this save.
  std::function<bool(const std::string& path)> removeOwn;
  // The writing process: it names the temporaries, so that no two writers
  // ever share one.
  unsigned long writer = 0;
};

// Writes folder's settings.cfg from the block and the page check states.
// The new file is written beside the old one under a name of this writer's
// own (OwnTempPath) and `replace` puts it in place only once it is
// complete, so a failure keeps the old file as it was. False on any
// failure; the new file is then removed. The recent part comes from
// `recent` when given (a copy taken under mutex M), else from the block.
bool SaveSettings(const SharedBlock* b, const char* folder, const PageChecks& checks,
                  const std::string& currentDir, const SettingsFileSteps& steps,
                  const RecentPart* recent = nullptr);

// The text a save writes (LF line ends; text mode makes them CR LF on Windows).
std::string SettingsText(const SharedBlock* b, const PageChecks& checks,
                         const std::string& currentDir, const RecentPart* recent = nullptr);

// "<folder>/settings.cfg.<writer>-<n>.tmp": the n-th temporary of a writer.
std::string OwnTempPath(const char* folder, unsigned long writer, unsigned n);
// True when `name` (a file name, no folder) has the form OwnTempPath gives;
// *writer receives the writer's number.
bool IsOwnTempName(const std::string& name, unsigned long* writer);
// folder's settings.cfg.old: where a save without a replacing move keeps the
// old file until the new one is in.
std::string AsidePath(const char* folder);

// True when folder's settings.cfg looks like one of ours: at least four lines
// begin with "nMaxRecent =", "nPixelsLeft =", "CurrentDir =" or "DisplayButtons =".
bool IsConfigFolder(const char* folder);

// folder + separator + "settings.cfg".
std::string SettingsPath(const char* folder);

}  // namespace trv
