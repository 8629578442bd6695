// The Windows recent import on a Recent folder of real shortcut files: the
// registry value "Recent" of the shell's "Shell Folders" key points at a
// scratch folder of this prefix for each test.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "MutexM.h"
#include "MutexMHeld.h"
#include "RecentImport.h"
#include "RecentImport_win.h"
#include "RecentList.h"
#include "ScratchFolder.h"
#include "Shortcuts.h"
#include "wtest.h"

using wtest::Exists;

namespace {

constexpr char kShellFolders[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

// The registry value "Recent", put back as it was at the end.
class RecentValue {
 public:
  RecentValue() {
    RegCreateKeyExA(HKEY_CURRENT_USER, kShellFolders, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr,
                    &key_, nullptr);
    DWORD size = sizeof saved_;
    had_ = RegQueryValueExA(key_, "Recent", nullptr, &type_, reinterpret_cast<BYTE*>(saved_),
                            &size) == ERROR_SUCCESS;
    savedSize_ = size;
  }
  ~RecentValue() {
    if (had_)
      RegSetValueExA(key_, "Recent", 0, type_, reinterpret_cast<BYTE*>(saved_), savedSize_);
    else
      RegDeleteValueA(key_, "Recent");
    RegCloseKey(key_);
  }
  void Set(const std::string& folder) {
    RegSetValueExA(key_, "Recent", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                   DWORD(folder.size() + 1));
  }

 private:
  HKEY key_ = nullptr;
  bool had_ = false;
  DWORD type_ = REG_SZ;
  char saved_[1024] = {};
  DWORD savedSize_ = 0;
};

// Access times one day and more ahead: reading a file or folder on a
// relatime mount does not move them.
FILETIME AccessTime(int hours) {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  ULONGLONG t = (ULONGLONG(now.dwHighDateTime) << 32) | now.dwLowDateTime;
  t += ULONGLONG(24 + hours) * 3600 * 10000000;
  FILETIME out;
  out.dwLowDateTime = DWORD(t);
  out.dwHighDateTime = DWORD(t >> 32);
  return out;
}

bool SetAccessTime(const std::string& path, int hours) {
  HANDLE h = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  FILETIME t = AccessTime(hours);
  BOOL ok = SetFileTime(h, nullptr, &t, nullptr);
  CloseHandle(h);
  return ok != FALSE;
}

bool WriteWhole(const std::string& path, const std::string& bytes) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  BOOL ok = WriteFile(h, bytes.data(), DWORD(bytes.size()), &written, nullptr);
  CloseHandle(h);
  return ok && written == bytes.size();
}

// Windows' shell records the target's attributes in the shortcut's header
// (offset 24); Wine's leaves them 0 and so forgets that a gone target was a
// folder. This gives a Wine-made shortcut the header Windows would write.
void RecordFolderInHeader(const std::string& link) {
  std::string bytes = wtest::ReadWhole(link);
  WCHECK(bytes.size() > trv::kShortcutHeaderSize);
  if (bytes.size() <= trv::kShortcutHeaderSize) return;
  bytes[24] = char(FILE_ATTRIBUTE_DIRECTORY);
  WCHECK(WriteWhole(link, bytes));
}

std::string Upper(std::string s) {
  CharUpperBuffA(&s[0], DWORD(s.size()));
  return s;
}
std::string Lower(std::string s) {
  CharLowerBuffA(&s[0], DWORD(s.size()));
  return s;
}

struct ImportFixture {
  wtest::ScratchFolder dir{"recent-wtest"};
  std::string recent = dir.MakeFolder("Recent");
  RecentValue value;
  std::unique_ptr<trv::SharedBlock> block{new trv::SharedBlock()};

  ImportFixture() {
    CoInitialize(nullptr);
    trv::InitNewBlock(block.get());
    block->RecentFromWin = 1;
    block->nMaxRecent = 8;
    value.Set(recent);
  }
  ~ImportFixture() { CoUninitialize(); }

  std::string Link(const std::string& name) const { return recent + "\\" + name; }

  // A shortcut in the Recent folder, last accessed `hours` from the base time.
  std::string MakeLink(const std::string& name, const std::string& target, int hours) {
    std::string link = Link(name);
    WCHECK_EQ(trv::CreateShortcut(target.c_str(), link.c_str(), nullptr), S_OK);
    WCHECK(SetAccessTime(link, hours));
    return link;
  }

  std::string MakeFolder(const std::string& name, int hours) {
    std::string folder = dir.MakeFolder(name);
    WCHECK(SetAccessTime(folder, hours));
    return folder;
  }

  void SetRecent(const std::vector<std::string>& entries) {
    block->nRecent = int16_t(entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
      lstrcpynA(block->recentDirs[i], entries[i].c_str(), trv::kDirLen);
  }

  std::vector<std::string> Recent() const {
    std::vector<std::string> out;
    for (int i = 0; i < block->nRecent; ++i) out.emplace_back(block->recentDirs[i]);
    return out;
  }
};

void CheckList(const std::vector<std::string>& got, const std::vector<std::string>& expected) {
  WCHECK_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size() && i < expected.size(); ++i)
    WCHECK_STR(got[i].c_str(), expected[i].c_str());
}

}  // namespace

WTEST(RecentImport, MergesFolderShortcutsWithTheList) {
  ImportFixture f;
  std::string a = f.MakeFolder("Alpha", 1);
  std::string b = f.MakeFolder("Beta", 0);
  std::string d = f.MakeFolder("Delta", 4);
  std::string fox = f.MakeFolder("Foxtrot", 2);
  std::string g = f.MakeFolder("Golf", 6);
  std::string h = f.MakeFolder("Hotel", 0);
  std::string dead = f.MakeFolder("Dead", 0);
  std::string gone = f.MakeFolder("Gone", 0);
  std::string file = f.dir.MakeFile("report.txt");

  f.MakeLink("Alpha.lnk", a, 5);
  f.MakeLink("Beta.lnk", b, 3);
  f.MakeLink("Golf.lnk", g, 0);
  f.MakeLink("Hotel.lnk", h, 1);
  std::string fileLink = f.MakeLink("report.txt.lnk", file, 9);
  std::string deadLink = f.MakeLink("Dead.lnk", dead, 8);
  RecordFolderInHeader(deadLink);
  std::string note = f.dir.MakeFile("Recent\\note.txt");
  RemoveDirectoryA(dead.c_str());
  RemoveDirectoryA(gone.c_str());

  f.SetRecent({Lower(a) + "\\", d + "\\", gone + "\\", fox, Upper(g) + "\\"});
  WCHECK_EQ(trv::ImportWindowsRecent(f.block.get()), 1);

  // Golf: the old entry is newer than its shortcut and stays as it was
  // written, less its backslash; Alpha: the shortcut is newer. The list
  // keeps its five places, so Hotel (the oldest) is left out.
  CheckList(f.Recent(), {Upper(g), a, d, b, fox});
  WCHECK(!Exists(deadLink));
  WCHECK(Exists(fileLink));
  WCHECK(Exists(note));
  WCHECK(Exists(f.Link("Alpha.lnk")));
}

WTEST(RecentImport, NothingHappensWithoutTheSettingOrShortcuts) {
  ImportFixture f;
  std::string dead = f.MakeFolder("Dead", 0);
  std::string kept = f.MakeFolder("Kept", 0);
  std::string before[] = {kept + "\\", f.dir.Path("Vanished") + "\\"};
  f.SetRecent({before[0], before[1]});

  // The setting off: not even a dead shortcut is touched.
  std::string deadLink = f.MakeLink("Dead.lnk", dead, 1);
  RecordFolderInHeader(deadLink);
  RemoveDirectoryA(dead.c_str());
  f.block->RecentFromWin = 0;
  WCHECK_EQ(trv::ImportWindowsRecent(f.block.get()), 0);
  WCHECK(Exists(deadLink));
  CheckList(f.Recent(), {before[0], before[1]});

  // A Recent folder without shortcuts (a folder named like one does not
  // count): the list is not even checked.
  f.block->RecentFromWin = 1;
  DeleteFileA(deadLink.c_str());
  f.dir.MakeFolder("Recent\\Folder.lnk");
  f.dir.MakeFile("Recent\\note.txt");
  WCHECK_EQ(trv::ImportWindowsRecent(f.block.get()), 0);
  CheckList(f.Recent(), {before[0], before[1]});

  // The registry value naming no folder.
  f.value.Set(f.dir.Path("NoSuchFolder"));
  WCHECK_EQ(trv::ImportWindowsRecent(f.block.get()), 0);
  WCHECK_EQ(trv::ImportWindowsRecent(nullptr), 0);
  CheckList(f.Recent(), {before[0], before[1]});
}

// A shortcut to a folder on a drive that is not there now (a memory stick,
// a network drive) is not dead: it must survive the import.
WTEST(RecentImport, ShortcutToAMissingDriveIsKept) {
  ImportFixture f;
  char drive[] = "Q:\\";
  for (char c = 'Q'; c <= 'Y'; ++c) {
    drive[0] = c;
    if (GetDriveTypeA(drive) == DRIVE_NO_ROOT_DIR) break;
  }
  WCHECK_EQ(GetDriveTypeA(drive), UINT(DRIVE_NO_ROOT_DIR));

  // A shortcut to a folder of C:, moved to that drive by rewriting the
  // drive letter inside the file.
  std::string photos = f.MakeFolder("Photos", 0);
  std::string link = f.MakeLink("Photos.lnk", photos, 2);
  RecordFolderInHeader(link);
  std::string bytes = wtest::ReadWhole(link);
  WCHECK(photos.compare(0, 3, "C:\\") == 0 || photos.compare(0, 3, "c:\\") == 0);
  const std::string ansi[] = {"C:\\", "c:\\"};
  const std::string wide[] = {std::string("C\0:\0\\\0", 6), std::string("c\0:\0\\\0", 6)};
  for (int i = 0; i < 2; ++i) {
    for (size_t at = bytes.find(ansi[i]); at != std::string::npos; at = bytes.find(ansi[i], at))
      bytes[at] = drive[0];
    for (size_t at = bytes.find(wide[i]); at != std::string::npos; at = bytes.find(wide[i], at))
      bytes[at] = drive[0];
  }
  WCHECK(WriteWhole(link, bytes));

  WIN32_FIND_DATAA target;
  char path[MAX_PATH];
  WCHECK_EQ(trv::ReadShortcut(nullptr, link.c_str(), &target, path, nullptr, FALSE), S_OK);
  WCHECK_EQ(path[0], drive[0]);
  uint32_t attributes = 0;
  WCHECK(trv::ShortcutHeaderAttributes(reinterpret_cast<const unsigned char*>(bytes.data()),
                                       bytes.size(), &attributes));
  WCHECK((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0);

  std::string kept = f.MakeFolder("Kept", 1);
  f.SetRecent({kept});
  WCHECK_EQ(trv::ImportWindowsRecent(f.block.get()), 1);
  WCHECK(Exists(link));
  CheckList(f.Recent(), {kept});
}

WTEST(RecentImport, DriveRootLosesItsBackslash) {
  ImportFixture f;
  std::string kept = f.MakeFolder("Kept", 1);
  f.MakeLink("report.txt.lnk", f.dir.MakeFile("report.txt"), 2);  // a file: ignored
  f.SetRecent({"C:\\", kept + "\\"});
  WCHECK_EQ(trv::ImportWindowsRecent(f.block.get()), 1);
  CheckList(f.Recent(), {kept, "C:"});
}

namespace {

// A host closing windows, one folder each, recorded as the hook library
// records a closing window's folder: under mutex M.
struct Host {
  trv::SharedBlock* block;
  std::vector<std::string> folders;
  int missed;  // M not had in time
};

DWORD WINAPI HostRecords(void* param) {
  auto* host = static_cast<Host*>(param);
  for (const std::string& folder : host->folders) {
    {
      trv::MutexMHold m;
      if (m)
        trv::AddRecent(host->block, folder.c_str());
      else
        ++host->missed;
    }
    Sleep(10);
  }
  return 0;
}

// The folder an entry names, as the import compares them.
std::string FolderKey(const std::string& entry) { return Lower(trv::WithoutTrailingBackslash(entry)); }

// Each wanted folder once, nothing else; a message names what is wrong.
std::string ListProblem(const std::vector<std::string>& list, const std::vector<std::string>& wanted) {
  std::map<std::string, int> seen;
  for (const std::string& entry : list) ++seen[FolderKey(entry)];
  std::string problem;
  for (const std::string& folder : wanted) {
    int n = seen[FolderKey(folder)];
    if (n != 1) problem += (n ? "twice: " : "lost: ") + folder + "\n";
  }
  if (list.size() != wanted.size()) problem += "entries: " + std::to_string(list.size()) + "\n";
  return problem;
}

}  // namespace

// Command 1241 while hosts record closing windows: the import writes its
// merge only over the list it merged, so no folder a host added meanwhile
// is lost and none is listed twice. Every round starts the hosts again.
WTEST(RecentImport, HostsRecordingMeanwhileLoseNothing) {
  ImportFixture f;
  f.block->nMaxRecent = trv::kMaxRecentDirs;
  constexpr int kSeeds = 4, kHosts = 4, kPerHost = 6, kRounds = 6;
  std::vector<std::string> seeds, wanted;
  for (int i = 0; i < kSeeds; ++i) {
    std::string name = "Seed" + std::to_string(i);
    seeds.push_back(f.MakeFolder(name, i));
    f.MakeLink(name + ".lnk", seeds.back(), i);
  }
  Host hosts[kHosts];
  wanted = seeds;
  for (int h = 0; h < kHosts; ++h) {
    hosts[h] = Host{f.block.get(), {}, 0};
    for (int k = 0; k < kPerHost; ++k) {
      hosts[h].folders.push_back(f.MakeFolder("Host" + std::to_string(h) + "-" + std::to_string(k), 0));
      wanted.push_back(hosts[h].folders.back());
    }
  }

  for (int round = 0; round < kRounds; ++round) {
    std::vector<std::string> seeded;
    for (const std::string& seed : seeds) seeded.push_back(seed + "\\");
    f.SetRecent(seeded);
    HANDLE threads[kHosts];
    for (int h = 0; h < kHosts; ++h) threads[h] = CreateThread(nullptr, 0, HostRecords, &hosts[h], 0, nullptr);
    int imports = 0;
    DWORD started = GetTickCount();
    while (WaitForMultipleObjects(kHosts, threads, TRUE, 0) == WAIT_TIMEOUT && GetTickCount() - started < 60000) {
      trv::ImportWindowsRecent(f.block.get());
      ++imports;
    }
    WCHECK_EQ(WaitForMultipleObjects(kHosts, threads, TRUE, 10000), WAIT_OBJECT_0);
    for (HANDLE t : threads) CloseHandle(t);
    for (const Host& host : hosts) WCHECK_EQ(host.missed, 0);
    std::string problem = ListProblem(f.Recent(), wanted);
    if (!problem.empty()) std::printf("round %d, %d imports:\n%s", round, imports, problem.c_str());
    WCHECK(problem.empty());
    if (!problem.empty()) break;
  }

  // Alone, the import goes through: every entry as it merges them, none lost.
  WCHECK_EQ(trv::ImportWindowsRecent(f.block.get()), 1);
  std::vector<std::string> merged = f.Recent();
  WCHECK_STR(ListProblem(merged, wanted).c_str(), "");
  for (const std::string& entry : merged) WCHECK(!entry.empty() && entry.back() != '\\');
}

// M held by a host that does not let go: the import waits for it as long as
// every wait on M lasts, then leaves the list exactly as it was.
WTEST(RecentImport, MutexMHeldElsewhereLeavesTheList) {
  ImportFixture f;
  std::string a = f.MakeFolder("Alpha", 1);
  std::string b = f.MakeFolder("Beta", 2);
  f.MakeLink("Beta.lnk", b, 3);
  f.SetRecent({a + "\\", b + "\\"});
  wtest::MutexMHeld held;
  WCHECK(held.held());
  WCHECK_EQ(trv::ImportWindowsRecent(f.block.get()), 1);
  CheckList(f.Recent(), {a + "\\", b + "\\"});
  WCHECK(held.Release());

  // Free again: the merge goes in.
  WCHECK_EQ(trv::ImportWindowsRecent(f.block.get()), 1);
  CheckList(f.Recent(), {b, a});
}
