// Edits that must keep what the user had: a shortcut whose new target cannot
// be reached now, a shortcut that becomes a text favourite, a read-only
// favourite renamed.
#include <windows.h>
#include <shlobj.h>

#include <string>

#include "FavFixture.h"
#include "RecycleBin.h"
#include "ShellUtil.h"
#include "wtest.h"

using trv::StoreError;
using wtest::FavFixture;
using wtest::ReadWhole;

namespace {

const char kDetails[] = "|-v --x|C:\\|C:\\windows\\notepad.exe,2";

// A drive letter that no drive has: a target there cannot be told gone.
std::string AbsentDrive() {
  for (char c = 'Q'; c <= 'Y'; ++c) {
    std::string root = std::string(1, c) + ":\\";
    if (GetDriveTypeA(root.c_str()) == DRIVE_NO_ROOT_DIR) return root;
  }
  return "";
}

// Whether the Recycle Bin holds an item whose name begins with `prefix`.
bool InRecycleBinAs(const std::string& prefix) {
  return wtest::InRecycleBinWhere(
      [&](const std::string& name) { return name.compare(0, prefix.size(), prefix) == 0; });
}

}  // namespace

// Unknown is not missing: the shortcut stays a shortcut, every field kept.
WTEST(FavEdit, AShortcutToATargetOutOfReachStaysAShortcut) {
  std::string drive = AbsentDrive();
  WCHECK(!drive.empty());
  FavFixture f;
  f.RichLink("Rich.lnk", "C:\\windows", "-v --x", "C:\\", "C:\\windows\\notepad.exe",
             "ObranticVM 0");
  f.MakeFile("Typed.QZ01", "C:\\typed");
  WCHECK(f.store.Refresh());
  for (const std::string& target : {drive + "away\\docs", drive + "report.txt"}) {
    WCHECK(trv::ProbePath(target.c_str()) == trv::PathState::kUnknown);
    WCHECK(f.store.EditItem(f.Find("Rich"), "Rich", target));
    WCHECK_STR(f.Names().c_str(), "Rich.lnk|Typed.QZ01");
    WCHECK_STR(f.Details("Rich.lnk").c_str(), (target + kDetails).c_str());
    WCHECK(f.store.Refresh());
    WCHECK_STR(f.Dump().c_str(), "Rich/0#0 Typed/3#1");
  }
  // Renamed as well: still the same shortcut under its new name.
  WCHECK(f.store.EditItem(f.Find("Rich"), "Away", drive + "elsewhere"));
  WCHECK_STR(f.Names().c_str(), "Away.lnk|Typed.QZ01");
  WCHECK_STR(f.Details("Away.lnk").c_str(), (drive + "elsewhere" + kDetails).c_str());
  // A text favourite stays a text favourite.
  WCHECK(f.store.EditItem(f.Find("Typed"), "Typed", drive + "x"));
  WCHECK_STR(ReadWhole(f.Path("Typed.QZ01")).c_str(), (drive + "x").c_str());
}

// A target that is surely gone makes a text favourite; the shortcut, with
// what the text cannot hold, goes to the Recycle Bin, not for good.
WTEST(FavEdit, AShortcutThatBecomesATextGoesToTheRecycleBin) {
  FavFixture f;
  f.RichLink("Gone.lnk", "C:\\windows", "-v --x", "C:\\", "C:\\windows\\notepad.exe",
             "ObranticVM 0");
  WCHECK(f.store.Refresh());
  WCHECK(f.store.EditItem(f.Find("Gone"), "Gone", "C:\\no such folder\\x"));
  WCHECK_STR(f.Names().c_str(), "Gone.QZ00");
  WCHECK(InRecycleBinAs("Gone.lnk."));
  WCHECK(f.store.permanentQuestions.empty());
  WCHECK(f.store.Refresh());
  WCHECK_STR(f.Dump().c_str(), "Gone/3#0");
}

// The backup of a read-only favourite goes like any other: the old name
// does not come back at the next reload.
WTEST(FavEdit, AReadOnlyFavouriteRenamedInAnEditStaysRenamed) {
  FavFixture f;
  f.MakeFile("Ro.QZ00", "C:\\old");
  f.Link("Link.lnk", "C:\\windows", "ObranticVM 1");
  for (const char* name : {"Ro.QZ00", "Link.lnk"})
    WCHECK(SetFileAttributesA(f.Path(name).c_str(), FILE_ATTRIBUTE_READONLY));
  WCHECK(f.store.Refresh());
  WCHECK(f.store.EditItem(f.Find("Ro"), "Renamed", "C:\\new"));
  WCHECK(f.store.EditItem(f.Find("Link"), "Linked", "C:\\windows\\system32"));
  WCHECK_STR(f.Names().c_str(), "Linked.lnk|Renamed.QZ00");
  WCHECK(f.store.Refresh());
  WCHECK_STR(f.Dump().c_str(), "Renamed/3#0 Linked/0#1");
  WCHECK_STR(f.Names().c_str(), "Linked.lnk|Renamed.QZ00");
  WCHECK_STR(ReadWhole(f.Path("Renamed.QZ00")).c_str(), "C:\\new");
}

// A finished edit's backup left over (a stop before it went) is not put back.
WTEST(FavEdit, ALeftOverBackupOfAFinishedEditIsNotPutBack) {
  FavFixture f;
  f.MakeFile("New.QZ00", "C:\\new");
  f.MakeFile("Old.QZ00.~trvedit-00000042", "C:\\old");
  WCHECK(SetFileAttributesA(f.Path("Old.QZ00.~trvedit-00000042").c_str(), FILE_ATTRIBUTE_READONLY));
  WCHECK(f.store.Refresh());
  WCHECK_STR(f.Dump().c_str(), "New/3#0");
  WCHECK_STR(f.Names().c_str(), "New.QZ00");
  WCHECK(wtest::InRecycleBin("Old.QZ00.~trvedit-00000042"));
}
