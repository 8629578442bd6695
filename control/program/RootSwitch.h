// Switching the favourites root (the configuration folder) from the
// favourites page: choosing the folder, judging what it holds, and copying
// the current favourites into an empty one.
#pragma once
#include <windows.h>

#include <string>

namespace trv {

// The framework's folder chooser, starting at `start`. The chosen path
// without a trailing backslash, or empty when the user cancelled or chose a
// folder without a file-system path.
std::string BrowseForRoot(HWND owner, const std::string& title, const std::string& start);

// What taking a folder as the configuration folder would do to it. The
// favourites store renames, recycles and rewrites what does not have its
// form, and a settings save replaces settings.cfg; so a folder is taken only
// where neither changes anything of someone else's. A file that cannot be
// read is never a reason to take one.
enum class RootCandidate {
  kEmpty,                // nothing in it
  kSettingsOnly,         // our settings.cfg alone
  kConfigFolder,         // its settings.cfg reads as ours
  kFavoritesOnly,        // every entry has the store's form; no settings.cfg, or one that
                         // cannot be read now (the settings load reports it; no save goes over it)
  kForeignSettingsOnly,  // another program's settings.cfg alone
  kForeignSettings,      // another program's settings.cfg; everything else has the store's form
  kRefused,              // the store would rename, move or replace something in it
};
RootCandidate ClassifyRootCandidate(const std::string& folder);
// kEmpty, kSettingsOnly, kConfigFolder, kFavoritesOnly: taken as it is.
bool TakenAsItIs(RootCandidate candidate);
// Another program's settings.cfg there: taken only on the user's yes to
// replacing that file.
bool HoldsForeignSettings(RootCandidate candidate);

// Whether `folder` holds a settings.cfg that can be read and is not ours.
bool SettingsFileForeign(const std::string& folder);

// Marks a copy of the favourites that has not finished: a folder holding it
// is refused (its name has no store form) until the copy is complete.
extern const char kUnfinishedCopyName[];

// Copies the favourites of `source` (every entry but settings.cfg and its
// temporaries) into `destination`, an empty folder or one holding only a
// settings.cfg. The copy is marked unfinished while it runs, and a folder
// with that mark is refused as a root: a copy cut short is never taken for
// a store. Nothing is copied over anything. On a failure what was copied is
// removed again, the mark too: false.
bool CopyFavorites(const std::string& source, const std::string& destination);

}  // namespace trv
