// Favourites where the Recycle Bin cannot take them. The test bed gives this
// program drive N: as a network share (TRV_NETWORK_DRIVE, see
// scripts/testbed.sh), which has no Recycle Bin on Windows: there the shell
// deletes for good what it is asked to recycle. What the user deletes there
// goes only after a question that says it is for good; what no user asked
// for (a reload's clean-up) stays.
#include "FavFixture.h"
#include "FavPageFixture.h"
#include "FileGate.h"
#include "RecycleBin.h"
#include "ShellUtil.h"

using namespace favpage;
using trv::StoreError;
using wtest::FavFixture;
using wtest::InRecycleBin;

namespace {

const char kShare[] = "N:\\";

}  // namespace

WTEST(NoRecycleBin, OnlyLocalFixedDrivesHaveOne) {
  WCHECK_EQ(GetDriveTypeA(kShare), UINT(DRIVE_REMOTE));
  char absent[] = "Q:\\x";
  for (char c = 'Q'; c <= 'Y'; ++c) {
    absent[0] = c;
    if (GetDriveTypeA((std::string(1, c) + ":\\").c_str()) == DRIVE_NO_ROOT_DIR) break;
  }
  using trv::gate::BinAnswer;
  struct Case {
    const char* path;
    BinAnswer answer;
  } cases[] = {
      {"C:\\windows\\win.ini", BinAnswer::kKeeps},
      {"win.ini", BinAnswer::kKeeps},  // relative to C:\Trevalis
      {"C:\\no such folder\\x", BinAnswer::kUnknown},  // nothing there to measure
      {"N:\\x", BinAnswer::kNotKept},
      {"N:\\", BinAnswer::kNotKept},
      {"n:\\a\\*.lnk", BinAnswer::kNotKept},
      {"\\\\server\\share\\x", BinAnswer::kNotKept},
      {absent, BinAnswer::kNotKept},
      {"", BinAnswer::kNotKept},
  };
  for (const Case& c : cases) {
    BinAnswer got = trv::gate::RecycleBinKeeps(c.path);
    if (got != c.answer) std::printf("  path: %s\n", c.path);
    WCHECK(got == c.answer);
  }
}

WTEST(NoRecycleBin, TheStoreAsksAndKeepsWhatIsNotAgreed) {
  FavFixture f(kShare);
  f.MakeFile("Typed.QZ00", "C:\\x");
  f.MakeFolder("Sub.QZ01");
  f.MakeFile("Sub.QZ01\\In.QZ00", "C:\\in");
  f.MakeFile("Other.QZ02", "C:\\other");
  WCHECK(f.store.Refresh());
  WCHECK(!f.store.HasRecycleBin());

  WCHECK(!f.store.DeleteItem(f.Find("Typed")));
  WCHECK(f.store.lastError() == StoreError::kNoRecycleBin);
  WCHECK(f.Has("Typed.QZ00"));
  WCHECK(f.Find("Typed") != nullptr);
  WCHECK_EQ(f.store.permanentQuestions.size(), size_t(1));
  if (!f.store.permanentQuestions.empty())
    WCHECK_STR(f.store.permanentQuestions[0].c_str(), "Typed");

  f.store.agreeToPermanentDelete = true;
  WCHECK(f.store.DeleteItem(f.Find("Sub")));
  WCHECK(!f.Has("Sub.QZ01"));
  WCHECK(!InRecycleBin("Sub.QZ01"));  // gone for good, as the question said
  WCHECK_STR(f.Dump().c_str(), "Typed/3#0 Other/3#2");

  // Delete all: the caller asks with a text of its own; unasked, nothing goes.
  WCHECK(!f.store.DeleteAll());
  WCHECK(f.store.lastError() == StoreError::kNoRecycleBin);
  WCHECK_STR(f.Names().c_str(), "Other.QZ02|Typed.QZ00");
  WCHECK(f.store.DeleteAll(true));
  WCHECK_STR(f.Names().c_str(), "");
  WCHECK_STR(f.Dump().c_str(), "");
}

WTEST(NoRecycleBin, WhatNoUserAskedForStays) {
  FavFixture f(kShare);
  f.MakeFile("x.QZ1", "put here by hand");
  f.MakeFile("A.QZ00", "C:\\a");
  f.MakeFile("A.QZ00.~trvedit-00000002", "C:\\older a");
  f.MakeFile("~trvedit-00000001.new", "C:\\y");
  WCHECK(f.store.Refresh());
  WCHECK_STR(f.Names().c_str(), "A.QZ00|A.QZ00.~trvedit-00000002|x.QZ1|~trvedit-00000001.new");
  WCHECK_STR(f.Dump().c_str(), "A/3#0");
  WCHECK(f.store.permanentQuestions.empty());
}

// "Update links" with a choice that removes dead shortcuts asks for each one.
WTEST(NoRecycleBin, UpdateLinksAsksForEachDeadShortcut) {
  FavFixture f(kShare);
  std::string gone = f.TargetFolder("gone");
  f.Link("Dead.lnk", gone, "ObranticVM 1");
  WCHECK(f.store.Refresh());
  WCHECK(RemoveDirectoryA(gone.c_str()));
  for (int mode : {2, 3}) {
    WCHECK(f.store.Refresh(nullptr, nullptr, mode));
    WCHECK_STR(f.Names().c_str(), "Dead.lnk");
    WCHECK_STR(f.Dump().c_str(), "Dead/0#1");
  }
  WCHECK_EQ(f.store.permanentQuestions.size(), size_t(2));
  f.store.agreeToPermanentDelete = true;
  WCHECK(f.store.Refresh(nullptr, nullptr, 2));
  WCHECK_STR(f.Names().c_str(), "Dead.QZ01");
  WCHECK_STR(wtest::ReadWhole(f.Path("Dead.QZ01")).c_str(), gone.c_str());
  WCHECK(!InRecycleBin("Dead.lnk"));
}

WTEST(NoRecycleBin, ThePageAsksWithATextThatSaysSo) {
  ControlWindow w(FillSample, kShare);
  std::string told;
  HWND box = nullptr;

  w.Select("Alpha");
  std::vector<ModalDriver::Step> no;
  AnswerMessageBox(no, box, IDNO, &told);
  WCHECK(Drive(no, [&] { SendMessageA(w.treeWnd(), WM_KEYDOWN, VK_DELETE, 0); }));
  WCHECK_STR(told, "\"Alpha\"\n\n" + S(IDS_CONFIRM_PERMANENT_DELETE));
  WCHECK(wtest::Exists(w.cfg.Path("Alpha.QZ00")));
  WCHECK_STR(w.TopLevel(), "Alpha|---|Sub|Docs");
  WCHECK_STR(w.Status(), S(IDS_STATUS_NOT_DELETED));

  std::vector<ModalDriver::Step> yes;
  AnswerMessageBox(yes, box, IDYES, nullptr);
  WCHECK(Drive(yes, [&] { w.Command(IDC_FAV_DELETE); }));
  WCHECK(!wtest::Exists(w.cfg.Path("Alpha.QZ00")));
  WCHECK_STR(w.TopLevel(), "---|Sub|Docs");
  WCHECK_STR(w.Status(), S(IDS_STATUS_DELETED_PERMANENTLY));

  // A request from a file dialog's menu asks too.
  told.clear();
  std::vector<ModalDriver::Step> request;
  AnswerMessageBox(request, box, IDNO, &told);
  WCHECK(Drive(request, [&] { w.PostFavoriteRequest(false, "Docs", w.targets.Path("docs")); }));
  WCHECK_STR(told, "\"Docs\"\n\n" + S(IDS_CONFIRM_PERMANENT_DELETE));
  WCHECK(wtest::Exists(w.cfg.Path("Docs.lnk")));

  // Delete all says that nothing can be got back.
  told.clear();
  std::vector<ModalDriver::Step> all;
  AnswerMessageBox(all, box, IDNO, &told);
  WCHECK(Drive(all, [&] { w.Command(IDC_FAV_DELETE_ALL); }));
  WCHECK_STR(told, S(IDS_CONFIRM_DELETE_ALL_PERMANENT));
  WCHECK_STR(w.TopLevel(), "---|Sub|Docs");
  std::vector<ModalDriver::Step> allYes;
  AnswerMessageBox(allYes, box, IDYES, nullptr);
  WCHECK(Drive(allYes, [&] { w.Command(IDC_FAV_DELETE_ALL); }));
  WCHECK_STR(w.TopLevel(), "");
  WCHECK(wtest::Exists(w.cfg.Path("settings.cfg")));
  WCHECK_STR(w.Status(), S(IDS_STATUS_DELETED_PERMANENTLY));
}

namespace {

std::string Notice(UINT id, const std::string& name) {
  std::string text = S(id);
  text.replace(text.find("%1"), 2, name);
  return text;
}

}  // namespace

// A file dialog's "Remove" where there is no Recycle Bin: the question first;
// the status line (and the tray icon's balloon, else a message box) then says
// whether the favourite stays or went for good.
WTEST(NoRecycleBin, ARequestSaysWhatCameOfIt) {
  ControlWindow w(FillSample, kShare);
  HWND box = nullptr;
  std::string told;
  std::vector<ModalDriver::Step> no;
  AnswerMessageBox(no, box, IDNO, &told);
  WCHECK(Drive(no, [&] { w.PostFavoriteRequest(false, "Docs", w.targets.Path("docs")); }));
  WCHECK_STR(told, "\"Docs\"\n\n" + S(IDS_CONFIRM_PERMANENT_DELETE));
  WCHECK(wtest::Exists(w.cfg.Path("Docs.lnk")));
  WCHECK_STR(w.Status(), Notice(IDS_NOTICE_KEPT, "Docs"));

  std::string forGood = Notice(IDS_NOTICE_REMOVED_FOR_GOOD, "Docs");
  std::vector<ModalDriver::Step> yes;
  AnswerMessageBox(yes, box, IDYES, nullptr);
  // Where no balloon can come, the same text in a message box.
  yes.push_back([&] {
    std::vector<HWND> open = wtest::ThreadDialogs();
    if (open.empty()) return true;
    if (ItemText(open.front(), kMessageBoxText) != forGood) return false;
    Click(open.front(), IDOK);
    return true;
  });
  WCHECK(Drive(yes, [&] { w.PostFavoriteRequest(false, "Docs", w.targets.Path("docs")); }));
  WCHECK(!wtest::Exists(w.cfg.Path("Docs.lnk")));
  WCHECK_STR(w.TopLevel(), "Alpha|---|Sub");
  WCHECK_STR(w.Status(), forGood);
}

namespace {

// The Recycle Bin's settings in this test bed's own prefix, for one test:
// the values given are set, and at the end taken away again.
class BinSettings {
 public:
  BinSettings(const char* name, DWORD value) : name_(name) {
    RegCreateKeyExA(HKEY_LOCAL_MACHINE,
                    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\BitBucket", 0,
                    nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_, nullptr);
    RegSetValueExA(key_, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  }
  ~BinSettings() {
    RegDeleteValueA(key_, name_);
    RegCloseKey(key_);
  }

 private:
  HKEY key_ = nullptr;
  const char* name_;
};

}  // namespace

// On a local fixed drive the bin can be off or too small for the item: there
// too the user is asked first, and a clean-up leaves the file.
WTEST(NoRecycleBin, AFixedDriveWhoseBinDoesNotKeepIt) {
  struct Case {
    const char* name;
    DWORD value;
  } cases[] = {{"NukeOnDelete", 1}, {"Percent", 0}};
  for (const Case& c : cases) {
    std::printf("  %s=%lu\n", c.name, static_cast<unsigned long>(c.value));
    FavFixture f;  // on C:
    f.MakeFile("Typed.QZ00", "C:\\x");
    f.MakeFile("Other.QZ01", "C:\\other");
    WCHECK(f.store.Refresh());
    WCHECK(f.store.HasRecycleBin());
    BinSettings off(c.name, c.value);
    WCHECK(trv::gate::RecycleBinKeeps(f.Path("Typed.QZ00")) == trv::gate::BinAnswer::kNotKept);
    WCHECK(!f.store.HasRecycleBin());

    WCHECK(!f.store.DeleteItem(f.Find("Typed")));
    WCHECK(f.store.lastError() == StoreError::kNoRecycleBin);
    WCHECK_EQ(f.store.permanentQuestions.size(), size_t(1));
    WCHECK(f.Has("Typed.QZ00"));
    WCHECK(!InRecycleBin("Typed.QZ00"));

    // What a reload cleans up stays.
    f.MakeFile("x.QZ1", "put here by hand");
    f.MakeFile("Other.QZ01.~trvedit-00000003", "C:\\older");
    WCHECK(f.store.Refresh());
    WCHECK_STR(f.Names().c_str(), "Other.QZ01|Other.QZ01.~trvedit-00000003|Typed.QZ00|x.QZ1");
    WCHECK(!f.store.DeleteAll());
    WCHECK(f.store.lastError() == StoreError::kNoRecycleBin);
    WCHECK_STR(f.Dump().c_str(), "Typed/3#0 Other/3#1");

    f.store.agreeToPermanentDelete = true;
    WCHECK(f.store.DeleteItem(f.Find("Typed")));
    WCHECK(!f.store.LastDeleteRecycled());
    WCHECK(!f.Has("Typed.QZ00"));
    WCHECK(!InRecycleBin("Typed.QZ00"));
    WCHECK_EQ(f.store.permanentQuestions.size(), size_t(2));
  }
}

// An item larger than the bin (1% of the drive here; a sparse file costs no
// space) is asked about; a small one still goes to the bin.
WTEST(NoRecycleBin, AnItemLargerThanTheBinIsAskedAbout) {
  ULARGE_INTEGER available, total, free;
  WCHECK(GetDiskFreeSpaceExA("C:\\", &available, &total, &free));
  FavFixture f;
  f.MakeFile("Small.QZ01", "C:\\small");
  HANDLE h = CreateFileA(f.Path("Big.QZ00").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0,
                         nullptr);
  WCHECK(h != INVALID_HANDLE_VALUE);
  LARGE_INTEGER size;
  size.QuadPart = LONGLONG(total.QuadPart / 100 + 4096);
  WCHECK(SetFilePointerEx(h, size, nullptr, FILE_BEGIN) && SetEndOfFile(h));
  CloseHandle(h);
  WCHECK(f.store.Refresh());
  BinSettings small("Percent", 1);
  WCHECK(trv::gate::RecycleBinKeeps(f.Path("Small.QZ01")) == trv::gate::BinAnswer::kKeeps);
  WCHECK(trv::gate::RecycleBinKeeps(f.Path("Big.QZ00")) == trv::gate::BinAnswer::kNotKept);

  WCHECK(!f.store.DeleteItem(f.Find("Big")));
  WCHECK(f.store.lastError() == StoreError::kNoRecycleBin);
  WCHECK_EQ(f.store.permanentQuestions.size(), size_t(1));
  WCHECK(f.Has("Big.QZ00"));
  WCHECK(f.store.DeleteItem(f.Find("Small")));
  WCHECK(f.store.LastDeleteRecycled());
  WCHECK(InRecycleBin("Small.QZ01"));
  WCHECK_EQ(f.store.permanentQuestions.size(), size_t(1));
  f.store.agreeToPermanentDelete = true;
  WCHECK(f.store.DeleteItem(f.Find("Big")));
  WCHECK(!f.Has("Big.QZ00"));
}
