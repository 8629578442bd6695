// Names of the favourites store on disk. The store has no index file: the
// name of each file or folder carries the favourite's label, kind and order
// number within its level:
//
//   {stem}.lnk    kinds 0 (folder shortcut) and 1 (file shortcut); the number
//                 is in the shortcut's description, "ObranticVM <decimal>"
//   {stem}.QZhh   kind 2 (a folder: submenu), kind 3 (a file holding the
//                 target: text favourite), kind 4 (a file whose stem begins
//                 with "---": separator); hh = the number, two hex digits
//
// stem = EncodeItemName(label). A level holds at most 256 numbered items.
// OS-free.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace trv {

// Favourite kinds; also the index of the item's image in the tree.
enum FavKind : int {
  FAV_FOLDER = 0,     // folder shortcut
  FAV_FILE = 1,       // file or program shortcut
  FAV_SUBMENU = 2,    // sub-folder
  FAV_TEXT = 3,       // text favourite
  FAV_SEPARATOR = 4,  // separator file
};

constexpr int kMaxLevelItems = 256;          // numbers 00..ff
constexpr int kUnnumbered = 255;             // number of a folder the user made by hand
constexpr int kProvisionalBaseAtEnd = 240;   // new items at the end of the root
constexpr int kProvisionalBaseInSubmenu = 1; // new items as a submenu's first child
constexpr size_t kMaxPathChars = 259;        // a path without its terminator
constexpr size_t kTextTargetMax = 279;       // characters read from a text favourite
constexpr const char kSeparatorText[] = "---";

inline bool IsShortcutKind(int kind) { return kind == FAV_FOLDER || kind == FAV_FILE; }

// Replaces % * ? " \ / : by '%' and two upper-case hex digits.
std::string EncodeItemName(const std::string& label);
// Replaces every '%' followed by two hex digits (either case) by that
// character; "%00" stays as it is.
std::string DecodeItemName(const std::string& stem);

// ".QZ" and the number as two lower-case hex digits (0..255).
std::string NumberSuffix(int number);
// The item's name in its folder: {stem}.lnk or {stem}.QZhh.
std::string ItemFileName(const std::string& label, int kind, int number);

// A name that ends in ".QZ" and two hex digits (either case): its stem and
// number. Names shorter than five characters never match.
bool ParseNumberedName(const std::string& name, std::string* stem, int* number);
// A name the pattern "*.QZ??" finds: after its last '.' come "QZ" (any case)
// and at most two more characters.
bool MatchesNumberedPattern(const std::string& name);
// A name whose extension is ".lnk" (any case); *stem gets the name without it.
bool ParseShortcutName(const std::string& name, std::string* stem);

// A sub-folder whose last five characters do not begin with ".QZ" gets a number.
bool IsUnnumberedFolder(const std::string& name);
// The name tried for such a folder at attempt 0, 1, 2, ...: the name cut at the
// first '.' among its last five characters, then "" / " 1" / " 2" ... and ".QZff".
// The base is re-encoded so that its label leads back to it.
std::string NumberedFolderName(const std::string& name, int attempt);
// Attempts before a folder that cannot be renamed is left as it is.
constexpr int kFolderRenameAttempts = kMaxLevelItems;

// Order number of a shortcut from its description: the decimal digits after
// "ObranticVM "; 0 without the marker or digits. Clamped to 0..999999.
int OrderFromDescription(const char* description);

// Label for a new shortcut when {stem}.lnk is taken: "{name} n" at attempt n > 0.
std::string NumberedLabel(const std::string& name, int attempt);
constexpr int kShortcutNameAttempts = kMaxLevelItems;

// Target text of a text favourite from the file's first bytes: the first line,
// at most 279 characters, with every trailing character below 32 cut.
std::string TextFavoriteTarget(const char* bytes, size_t length);

// Whether a target came through the ANSI code page with characters it could
// not represent: they arrive as '?', which no file or folder name holds, so
// such a favourite would lead nowhere. Looked at: the whole target, or only
// the quoted program of a quoted program with parameters; a leading "\\?\"
// is no such character.
bool HasLostCharacters(const std::string& target);

// The order of provisional numbers for a new item: base+1 .. 255, then the
// numbers up to base, so that any free name is found.
std::vector<int> ProvisionalNumbers(int base);

// An edit replaces a file through two names of its own, unique to the edit
// (`id`): the new content is made as EditTempName and the old file waits as
// EditBackupName until the new one is in place. A reload that finds a backup
// puts it back when its file is missing (the edit was interrupted) and else
// discards it, like a temporary file left behind. The names match none of
// the store's own patterns.
//   EditTempName(0x1a2b)              "~trvedit-00001a2b.new"
//   EditBackupName("Docs.lnk", 0x1a2b) "Docs.lnk.~trvedit-00001a2b"
std::string EditTempName(uint32_t id);
std::string EditBackupName(const std::string& fileName, uint32_t id);
bool IsEditTempName(const std::string& name);
// A backup's name: *fileName gets the name of the file it keeps.
bool ParseEditBackupName(const std::string& name, std::string* fileName);

// Renumbering a level: every item takes its display position as its number.
// Items of kinds 2 to 4 are renamed {stem}.QZ{old} -> {stem}.QZ{new}; stems
// that differ only in letter case name the same file, and names may be taken
// by a sibling still waiting for its own rename, so the renames are ordered
// and a cycle goes through a free number first.
struct RenumberEntry {
  std::string stem;  // encoded label
  int kind;
  int number;        // current number
};
struct RenameStep {
  size_t entry;  // index into the level
  int from;
  int to;
};
// False when the level holds more than 256 items or no free number is left to
// break a cycle; then *steps is empty.
bool PlanRenumber(const std::vector<RenumberEntry>& level, std::vector<RenameStep>* steps);

}  // namespace trv
