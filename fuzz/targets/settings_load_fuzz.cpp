// settings.cfg as the control program loads it at start: any bytes give a
// block whose counts and texts the hook library can trust, and saving what
// was loaded loads back to the same settings, so a restart changes nothing
// (but control characters left at the end of a line cut to fit its field).
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "FuzzCheck.h"
#include "SettingsFile.h"
#include "SharedBlock.h"

using namespace trv;

namespace {

SettingsEnv Env() {
  SettingsEnv env;
  env.favAddLabel = "Add";
  env.favKnownLabel = "Remove";
  env.topmostItem = "Always on top";
  env.rollupItem = "Roll up";
  env.cxScreen = 1024;
  env.cyScreen = 768;
  return env;
}

// The save's file steps as a POSIX system does them.
SettingsFileSteps Steps() {
  SettingsFileSteps steps;
  steps.writeNew = [](const std::string& path, const std::string& bytes) {
    FILE* f = std::fopen(path.c_str(), "wbx");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = std::fclose(f) == 0 && ok;
    if (!ok) std::remove(path.c_str());
    return ok;
  };
  steps.replace = [](const std::string& temp, const std::string& path, const std::string&) {
    return std::rename(temp.c_str(), path.c_str()) == 0;
  };
  steps.removeOwn = [](const std::string& path) { return std::remove(path.c_str()) == 0; };
  return steps;
}

bool Terminated(const char* field, size_t size) { return std::memchr(field, 0, size) != nullptr; }

void CheckLoaded(const SharedBlock& b, const std::string& currentDir) {
  FUZZ_CHECK(b.nMaxRecent >= 0 && b.nMaxRecent <= kMaxRecentDirs);
  FUZZ_CHECK(b.nRecent >= 0 && b.nRecent <= b.nMaxRecent);
  for (int i = 0; i < b.nRecent; ++i) FUZZ_CHECK(Terminated(b.recentDirs[i], kDirLen));
  FUZZ_CHECK(b.nExceptions >= 0 && b.nExceptions <= kMaxExceptions);
  for (int i = 0; i < b.nExceptions; ++i) FUZZ_CHECK(Terminated(b.exceptions[i], kExceptionLen));
  FUZZ_CHECK(Terminated(b.szFavAddLabel, sizeof b.szFavAddLabel));
  FUZZ_CHECK(Terminated(b.szFavKnownLabel, sizeof b.szFavKnownLabel));
  FUZZ_CHECK(currentDir.size() < size_t(kDirLen));
}

// A line cut to fit its field may end in control characters, which the
// next load strips from the saved line's end.
std::string Trimmed(std::string text) {
  while (!text.empty() && static_cast<unsigned char>(text.back()) < 32) text.pop_back();
  return text;
}

#define SAME(field) FUZZ_CHECK(a.field == b.field)
// A check box the file lacks keeps the block's byte; the save writes 0 or 1.
#define SAME_FLAG(field) FUZZ_CHECK((a.field != 0) == (b.field != 0))

void CheckSameSettings(const SharedBlock& a, const SharedBlock& b) {
  SAME(nMaxRecent);
  SAME(nPixelsLeft);
  SAME(nMaxPixelsLeft);
  SAME(DisplayButtons);
  SAME_FLAG(RecentPath);
  SAME_FLAG(RecentSort);
  SAME_FLAG(RecentFromWin);
  SAME_FLAG(SysTopmost);
  SAME_FLAG(SysRollup);
  SAME(DetailesView);
  SAME(ResizeFlags);
  SAME(ResizeHeight);
  SAME(ResizeWidth);
  SAME(wFavKey);
  SAME(wFavMod);
  SAME(wRecKey);
  SAME(wRecMod);
  SAME_FLAG(bRecAddNum);
  SAME_FLAG(bNoXpStyle);
  SAME(nWantClickDir);
  SAME(nRecent);
  SAME(nExceptions);
  for (int i = 0; i < a.nRecent; ++i) FUZZ_CHECK(Trimmed(a.recentDirs[i]) == b.recentDirs[i]);
  for (int i = 0; i < a.nExceptions; ++i) FUZZ_CHECK(Trimmed(a.exceptions[i]) == b.exceptions[i]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string folder = fuzz::Scratch::Dir();
  static auto first = std::make_unique<SharedBlock>();
  static auto second = std::make_unique<SharedBlock>();
  fuzz::Scratch::Write(SettingsPath(folder.c_str()), data, size);

  // The block may hold anything before the load; fields without a default keep it.
  std::memset(first.get(), 0xA5, sizeof(SharedBlock));
  bool trayIcon = false;
  std::string currentDir = "unchanged";
  LoadSettings(first.get(), folder.c_str(), Env(), &trayIcon, &currentDir);
  CheckLoaded(*first, currentDir);
  IsConfigFolder(folder.c_str());

  PageChecks checks;
  checks.trayIcon = trayIcon;
  checks.recentPath = first->RecentPath != 0;
  checks.recentSort = first->RecentSort != 0;
  checks.recentFromWin = first->RecentFromWin != 0;
  checks.sysTopmost = first->SysTopmost != 0;
  checks.sysRollup = first->SysRollup != 0;
  FUZZ_CHECK(SaveSettings(first.get(), folder.c_str(), checks, currentDir, Steps()));
  FUZZ_CHECK(IsConfigFolder(folder.c_str()));

  std::memset(second.get(), 0x5A, sizeof(SharedBlock));
  bool trayAgain = !trayIcon;
  std::string dirAgain;
  LoadSettings(second.get(), folder.c_str(), Env(), &trayAgain, &dirAgain);
  CheckSameSettings(*first, *second);
  FUZZ_CHECK(trayAgain == trayIcon);
  FUZZ_CHECK(dirAgain == Trimmed(currentDir));
  return 0;
}
