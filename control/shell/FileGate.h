// The one gate for every change on disk that could cost the user something:
// deleting, recycling, replacing and moving over. Nothing else in the control
// program calls DeleteFileA, RemoveDirectoryA, MoveFileExA, CopyFileA or
// SHFileOperationA (scripts/check-file-gate.sh fails the build's tests if
// anything does).
//
// Every file-system step of the favourites store and of the settings file is
// one call here. A step observer (tests only) sees each step after it changed
// the disk, so that a test can stop the program after any single step and
// look at what the next start makes of it.
//
// Paths are ANSI, at most 259 characters. UI thread; COM initialised there
// for the shell's operations.
#pragma once
#include <windows.h>

#include <functional>
#include <string>

namespace trv {
namespace gate {

// ---- Steps: each changes the disk once, and never over something that is there.

// Creates `path`, which must not exist yet, holding `bytes`; opened for this
// writer alone. A file that could not be written whole is removed again.
bool WriteNewFile(const std::string& path, const std::string& bytes);
// Creates a folder; false when it is there already (GetLastError says so).
bool MakeFolder(const std::string& path);
// Renames or moves a file or folder within a drive; never over an existing one.
bool Rename(const std::string& from, const std::string& to);
// Copies a file to a name that must not exist yet.
bool CopyToNew(const std::string& from, const std::string& to);
// A change made by someone else on our behalf (the shell saving a shortcut
// at `path`): `act` does it and says whether it worked.
bool Change(const char* kind, const std::string& path, const std::function<bool()>& act);

// Puts the finished file `from` (ours) in the place of `to`. With MoveFileExA
// one replacing move; where the system has none (Windows 9x) the old file is
// first renamed to `aside` (a name of ours: an older one there is ours too and
// goes), the new one takes its name and only then does `aside` go; should that
// fail the old file comes back. A read-only or locked `to` stays: false.
bool ReplaceWithFinished(const std::string& from, const std::string& to, const std::string& aside);
typedef BOOL(WINAPI* MoveFileExAFn)(LPCSTR from, LPCSTR to, DWORD flags);
// The same with a given MoveFileExA (null: the system has none), for tests.
bool ReplaceWithFinished(const std::string& from, const std::string& to, const std::string& aside,
                         MoveFileExAFn moveFileEx);
// kernel32's MoveFileExA; null on a system without it.
MoveFileExAFn SystemMoveFileEx();

// Deletes a file of our own making (a temporary, a backup of an edit, a
// file this operation wrote moments ago), never a user's.
bool DeleteOwnFile(const std::string& path);
// Removes an empty folder this operation created.
bool RemoveOwnEmptyFolder(const std::string& path);

// ---- Removing what is the user's.

// Whether the Recycle Bin will keep `path` (a file, or a folder with what it
// holds) so that it can be got back: a local fixed drive whose bin is on and
// large enough for the item. kUnknown when the shell or the sizes cannot tell.
enum class BinAnswer { kKeeps, kNotKept, kUnknown };
BinAnswer RecycleBinKeeps(const std::string& path);

// Asks whether `path`, which the Recycle Bin would not keep (or may not), may
// be deleted for good. Returns true on the user's yes.
using ConfirmForGood = std::function<bool()>;

enum class Removal {
  kRemoved,  // in the Recycle Bin, or deleted for good on the user's yes
  kKept,     // left in place: no bin and no yes (nothing asked where no one may be asked)
  kFailed,   // the file system or the shell refused
};
// What the user asked to remove: to the Recycle Bin where it keeps it; else
// deleted for good only when `confirm` says yes.
Removal RemoveAsked(const std::string& path, const ConfirmForGood& confirm);
// What the program removes on its own (a clean-up): only where the Recycle
// Bin keeps it; elsewhere it stays (kKept).
Removal RemoveUnasked(const std::string& path);
// What the user already agreed to lose for good (a question that said so).
bool DeleteAgreed(const std::string& path);

// Deletes a shortcut (a .lnk file) of Windows' recent documents whose
// target is surely gone, as Windows itself does: such a link holds nothing
// of the user's but a path that leads nowhere. False for anything else.
bool DeleteDeadRecentLink(const std::string& path);

// Moves a user's file or folder into the folder `intoFolder` under the name
// `name`, never over something that is there (false then).
bool MoveUserItem(const std::string& path, const std::string& intoFolder, const std::string& name);

// ---- For tests.

// Called after every step that changed the disk: the step's kind ("write",
// "rename", "delete", ...) and the path it changed. Null: none.
using StepObserver = std::function<void(const char* kind, const std::string& path)>;
void SetStepObserver(StepObserver observer);

}  // namespace gate
}  // namespace trv
