// The file gate: the Recycle Bin is trusted only where it keeps the item
// (drive type, the bin's settings, the item's size against the bin), a
// removal nobody agreed to leaves the item, and no step goes over a file
// that is there.
#include <windows.h>

#include <string>
#include <vector>

#include "FileGate.h"
#include "RecycleBin.h"
#include "ScratchFolder.h"
#include "wtest.h"

using trv::gate::BinAnswer;
using trv::gate::Removal;
using wtest::Exists;
using wtest::ReadWhole;
using wtest::ScratchFolder;

namespace {

const char kBitBucket[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\BitBucket";

// The bin's settings as Windows keeps them, for one test; removed at its end.
class BinSettings {
 public:
  BinSettings() { RegCreateKeyExA(HKEY_LOCAL_MACHINE, kBitBucket, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_, nullptr); }
  ~BinSettings() {
    RegCloseKey(key_);
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, kBitBucket);
  }
  void Set(const char* name, DWORD value) {
    RegSetValueExA(key_, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  }
  void SetBinary(const char* name) {
    BYTE bytes[8] = {};
    RegSetValueExA(key_, name, 0, REG_BINARY, bytes, sizeof bytes);
  }

 private:
  HKEY key_ = nullptr;
};

const char* Name(BinAnswer a) {
  return a == BinAnswer::kKeeps ? "keeps" : a == BinAnswer::kNotKept ? "not kept" : "unknown";
}

}  // namespace

WTEST(FileGate, TheBinIsTrustedOnlyWhereItKeepsTheItem) {
  ScratchFolder s("gate-bin");
  std::string file = s.MakeFile("letter.txt", "Dear ...");
  s.MakeFolder("Photos");
  s.MakeFile("Photos\\a.jpg", std::string(3000, 'p'));

  // Windows' defaults when nothing is written: the bin is on, a tenth of the drive.
  WCHECK_STR(Name(trv::gate::RecycleBinKeeps(file)), "keeps");
  WCHECK_STR(Name(trv::gate::RecycleBinKeeps(s.Path("Photos"))), "keeps");
  WCHECK_STR(Name(trv::gate::RecycleBinKeeps("\\\\server\\share\\x")), "not kept");

  struct Case {
    const char* what;
    DWORD useGlobal, nuke, percent;
    bool purgeInfoOnly;
    const char* answer;
  } cases[] = {
      {"the bin is off", 1, 1, 10, false, "not kept"},
      {"the bin has no room", 1, 0, 0, false, "not kept"},
      {"settings per drive, C off", 0, 0, 10, false, "not kept"},
      {"settings in the form of Windows 9x", 1, 0, 10, true, "unknown"},
  };
  for (const Case& c : cases) {
    BinSettings bin;
    if (c.purgeInfoOnly) {
      bin.SetBinary("PurgeInfo");
    } else {
      bin.Set("UseGlobalSettings", c.useGlobal);
      bin.Set("NukeOnDelete", c.nuke);
      bin.Set("Percent", c.percent);
    }
    if (!c.useGlobal) {
      HKEY drive = nullptr;
      std::string sub = std::string(kBitBucket) + "\\C";
      RegCreateKeyExA(HKEY_LOCAL_MACHINE, sub.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &drive, nullptr);
      DWORD on = 1;
      RegSetValueExA(drive, "NukeOnDelete", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&on), sizeof on);
      RegCloseKey(drive);
    }
    BinAnswer got = trv::gate::RecycleBinKeeps(file);
    if (std::string(Name(got)) != c.answer) std::printf("  case: %s\n", c.what);
    WCHECK_STR(Name(got), c.answer);
    if (!c.useGlobal) RegDeleteKeyA(HKEY_LOCAL_MACHINE, (std::string(kBitBucket) + "\\C").c_str());
  }
}

WTEST(FileGate, WhatTheBinWouldNotKeepGoesOnlyOnAYes) {
  ScratchFolder s("gate-remove");
  std::string kept = s.MakeFile("kept.txt", "mine");
  std::string asked = s.MakeFile("asked.txt", "mine too");
  std::string recycled = s.MakeFile("recycled-by-gate.txt", "back again");
  int questions = 0;
  auto no = [&] { ++questions; return false; };
  auto yes = [&] { ++questions; return true; };

  // The bin keeps it: to the bin, nobody asked.
  WCHECK(trv::gate::RemoveAsked(recycled, no) == Removal::kRemoved);
  WCHECK_EQ(questions, 0);
  WCHECK(!Exists(recycled));
  WCHECK(wtest::InRecycleBin("recycled-by-gate.txt"));

  BinSettings bin;
  bin.Set("NukeOnDelete", 1);
  WCHECK(trv::gate::RemoveUnasked(kept) == Removal::kKept);
  WCHECK(trv::gate::RemoveAsked(kept, no) == Removal::kKept);
  WCHECK_EQ(questions, 1);
  WCHECK_STR(ReadWhole(kept), "mine");
  WCHECK(trv::gate::RemoveAsked(asked, yes) == Removal::kRemoved);
  WCHECK_EQ(questions, 2);
  WCHECK(!Exists(asked));
  WCHECK(!wtest::InRecycleBin("asked.txt"));
}

WTEST(FileGate, NoStepGoesOverWhatIsThere) {
  ScratchFolder s("gate-steps");
  std::string a = s.MakeFile("a.txt", "A"), b = s.MakeFile("b.txt", "B");
  s.MakeFolder("Into");
  s.MakeFile("Into\\a.txt", "older A");

  WCHECK(!trv::gate::WriteNewFile(a, "new"));
  WCHECK(!trv::gate::Rename(a, b));
  WCHECK(!trv::gate::CopyToNew(a, b));
  WCHECK(!trv::gate::MoveUserItem(a, s.Path("Into"), "a.txt"));
  WCHECK_STR(ReadWhole(a), "A");
  WCHECK_STR(ReadWhole(b), "B");
  WCHECK_STR(ReadWhole(s.Path("Into\\a.txt")), "older A");

  WCHECK(trv::gate::MoveUserItem(b, s.Path("Into"), "b.txt"));
  WCHECK(!Exists(b));
  WCHECK_STR(ReadWhole(s.Path("Into\\b.txt")), "B");
  WCHECK(trv::gate::WriteNewFile(s.Path("c.txt"), "C"));
  WCHECK_STR(ReadWhole(s.Path("c.txt")), "C");
}

WTEST(FileGate, AReplaceWithoutMoveFileExKeepsTheOldFileUntilTheNewIsIn) {
  ScratchFolder s("gate-replace");
  std::string to = s.MakeFile("settings.cfg", "old"), aside = s.Path("settings.cfg.old");
  std::string from = s.MakeFile("new.tmp", "new");
  std::vector<std::string> steps;
  trv::gate::SetStepObserver([&](const char* kind, const std::string& path) {
    steps.push_back(std::string(kind) + " " + path.substr(path.rfind('\\') + 1));
  });
  WCHECK(trv::gate::ReplaceWithFinished(from, to, aside, nullptr));
  trv::gate::SetStepObserver(nullptr);
  WCHECK_STR(ReadWhole(to), "new");
  WCHECK(!Exists(from));
  WCHECK(!Exists(aside));
  std::string got;
  for (const std::string& step : steps) got += step + "|";
  WCHECK_STR(got, "rename settings.cfg.old|rename settings.cfg|delete settings.cfg.old|");

  // A read-only file is left as it is.
  std::string other = s.MakeFile("other.tmp", "newer");
  SetFileAttributesA(to.c_str(), FILE_ATTRIBUTE_READONLY);
  WCHECK(!trv::gate::ReplaceWithFinished(other, to, aside));
  SetFileAttributesA(to.c_str(), FILE_ATTRIBUTE_NORMAL);
  WCHECK_STR(ReadWhole(to), "new");
}

WTEST(FileGate, TheBinTakesFilesAndFoldersAndFailuresAreFailures) {
  CoInitialize(nullptr);
  ScratchFolder s("gate-recycle");
  std::string file = s.MakeFile("recycled.txt");
  std::string folder = s.MakeFolder("Recycled Folder.QZ03");
  s.MakeFile("Recycled Folder.QZ03\\inner.QZ00", "C:\\x");
  WCHECK(trv::gate::RemoveUnasked(file) == Removal::kRemoved);
  WCHECK(trv::gate::RemoveUnasked(folder) == Removal::kRemoved);
  WCHECK(!Exists(file) && !Exists(folder));
  WCHECK(wtest::InRecycleBin("recycled.txt"));
  WCHECK(wtest::InRecycleBin("Recycled Folder.QZ03"));
  WCHECK(!wtest::InRecycleBin("never-recycled.txt"));

  // A folder moves with what it holds, to a new name.
  std::string work = s.MakeFolder("Work.QZ02");
  s.MakeFile("Work.QZ02\\x.QZ00", "C:\\x");
  std::string into = s.MakeFolder("dest");
  WCHECK(trv::gate::MoveUserItem(work, into, "Work 1.QZ02"));
  WCHECK(!Exists(work));
  WCHECK_STR(ReadWhole(s.Path("dest\\Work 1.QZ02\\x.QZ00")), "C:\\x");

  std::string stay = s.MakeFile("stay.txt");
  std::string longPath = s.Path(std::string(300, 'x'));
  WCHECK(trv::gate::RemoveAsked(s.Path("missing.txt"), [] { return true; }) != Removal::kRemoved);
  WCHECK(trv::gate::RemoveUnasked("") != Removal::kRemoved);
  WCHECK(trv::gate::RemoveUnasked(longPath) != Removal::kRemoved);
  WCHECK(!trv::gate::MoveUserItem(stay, longPath, "stay.txt"));
  WCHECK(!trv::gate::DeleteAgreed(s.Path("missing.txt")));
  WCHECK(Exists(stay));
  CoUninitialize();
}
