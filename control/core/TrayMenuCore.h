// The tray icon's favourites menu: which command ids the recent folders get,
// what a chosen id stands for, and how a favourite's target is handed to the
// shell. OS-free.
//
// Favourite ids are offsets into the compiled path table: any 16-bit value
// from 10 up may occur (the template keeps ids below 0x10000). So the recent
// items get no fixed range; they take a run of ids that the loaded menu does
// not use, and an id selects a recent entry only within that run and below
// the number of entries the menu showed.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace trv {

constexpr uint32_t kRecentIdPreferred = 0xFF00;
constexpr uint32_t kLastMenuId = 0xFFFF;

// First of `count` consecutive ids within 10..0xFFFF that are not in usedIds:
// kRecentIdPreferred when that run is free, else the highest free run.
// 0 when count is not 1..32 or no run is free.
uint32_t ChooseRecentIdBase(std::vector<uint32_t> usedIds, int count);

// How many recent entries the menu may list: nRecent within 0..32 and not
// above nMaxRecent (itself within 0..32).
int RecentEntryCount(int nRecent, int nMaxRecent);

struct TrayCommand {
  enum Kind { kNone, kFixed, kFavorite, kRecent } kind = kNone;
  // kFixed: the command 1..9; kFavorite: the offset in the path table;
  // kRecent: the entry's index in the list as shown.
  uint32_t value = 0;
};

// 0 is a dismissed menu; recentBase/recentCount as the menu was built
// (recentCount 0: no recent items).
TrayCommand ClassifyTrayCommand(uint32_t id, uint32_t recentBase, int recentCount);

// The string at `offset` of the path table that starts at `tableOffset` in
// the region. False unless it lies wholly in the region, is terminated there
// and holds 1..259 characters; offsets below 10 are the table's filler.
bool ReadPathTableString(const uint8_t* region, size_t size, int32_t tableOffset,
                         uint32_t offset, std::string* out);

struct ShellCommand {
  std::string file;
  std::string parameters;
  bool folder = false;  // the target ends with a backslash
};

// A favourite's target for the shell: a folder when it ends with a
// backslash; a quoted program when it begins with a double quote that is
// closed later (the file is the quoted text without its quotes, the
// parameters begin one character after the closing quote); otherwise the
// whole text is the file.
ShellCommand ParseShellTarget(const std::string& target);

}  // namespace trv
