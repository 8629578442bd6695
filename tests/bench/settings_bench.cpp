// Time to save and load settings.cfg holding 32 recent folders and 64
// exceptions, against writing and reading the same bytes with stdio. Two
// figures: the settings file code alone, and the program's own calls (which
// also write CfgDir to the registry and fetch the label strings on each load).
// Prints figures and FIGURE lines for the benchmark table; fails only when it
// cannot run or the settings do not come back as they went out.
//   settings_bench [--rounds N]   (run in the program folder, beside TrvRes.dll)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Dialog.h"
#include "Settings_win.h"
#include "SettingsFile.h"

#include "BenchClock.h"

namespace {

constexpr int kBatches = 9;

void FillBlock(trv::SharedBlock* b) {
  b->nMaxRecent = trv::kMaxRecentDirs;
  b->nRecent = trv::kMaxRecentDirs;
  for (int i = 0; i < trv::kMaxRecentDirs; ++i)
    std::snprintf(b->recentDirs[i], trv::kDirLen, "C:\\Projects\\Customer %02d\\Reports and drafts\\", i);
  b->nExceptions = trv::kMaxExceptions;
  for (int i = 0; i < trv::kMaxExceptions; ++i)
    std::snprintf(b->exceptions[i], trv::kExceptionLen, "%02x program%02d.exe", (i % 0x3f) + 1, i);
}

bool SameLists(const trv::SharedBlock& a, const trv::SharedBlock& b) {
  return a.nRecent == b.nRecent && a.nExceptions == b.nExceptions &&
         !std::memcmp(a.recentDirs, b.recentDirs, sizeof a.recentDirs) &&
         !std::memcmp(a.exceptions, b.exceptions, sizeof a.exceptions);
}

std::string ReadBytes(const std::string& path) {
  std::string bytes;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return bytes;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
  std::fclose(f);
  return bytes;
}

bool WriteAndReadBack(const std::string& path, const std::string& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = std::fclose(f) == 0 && ok;
  f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  char buf[4096];
  size_t total = 0, n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) total += n;
  std::fclose(f);
  return ok && total == bytes.size();
}

struct Timings {
  std::vector<double> core, program, stdio;
};

int Run(int rounds) {
  HMODULE resources = LoadLibraryA("TrvRes.dll");
  if (!resources) {
    std::printf("settings bench: no TrvRes.dll in the current folder\n");
    return 1;
  }
  framework::SetResourceModule(resources);
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  std::string folder = std::string(temp) + "trv-settings-bench" + std::to_string(GetCurrentProcessId());
  CreateDirectoryA(folder.c_str(), nullptr);
  std::string copy = folder + "\\copy.cfg";

  std::unique_ptr<trv::SharedBlock> out(new trv::SharedBlock()), in(new trv::SharedBlock());
  trv::InitNewBlock(out.get());
  bool trayIcon = true;
  std::string currentDir;
  LoadSettingsFrom(out.get(), folder, &trayIcon, &currentDir);  // no file yet: the defaults
  FillBlock(out.get());
  trv::PageChecks checks;
  currentDir = "C:\\Work";
  trv::SettingsEnv env = CollectSettingsEnv();

  if (!trv::SaveSettings(out.get(), folder.c_str(), checks, currentDir, ReplaceSettingsFile)) {
    std::printf("settings bench: cannot write %s\n", trv::SettingsPath(folder.c_str()).c_str());
    return 1;
  }
  std::string bytes = ReadBytes(trv::SettingsPath(folder.c_str()));
  trv::LoadSettings(in.get(), folder.c_str(), env, &trayIcon, &currentDir);
  if (!SameLists(*out, *in)) {
    std::printf("settings bench: the lists did not come back as saved\n");
    return 1;
  }

  Timings t;
  for (int batch = 0; batch < kBatches; ++batch) {
    double t0 = Micros();
    for (int i = 0; i < rounds; ++i) {
      trv::SaveSettings(out.get(), folder.c_str(), checks, currentDir, ReplaceSettingsFile);
      trv::LoadSettings(in.get(), folder.c_str(), env, &trayIcon, &currentDir);
    }
    double t1 = Micros();
    for (int i = 0; i < rounds; ++i) {
      SaveSettingsTo(out.get(), folder, checks, currentDir);
      LoadSettingsFrom(in.get(), folder, &trayIcon, &currentDir);
    }
    double t2 = Micros();
    for (int i = 0; i < rounds; ++i) WriteAndReadBack(copy, bytes);
    double t3 = Micros();
    t.core.push_back((t1 - t0) / rounds);
    t.program.push_back((t2 - t1) / rounds);
    t.stdio.push_back((t3 - t2) / rounds);
  }
  if (!SameLists(*out, *in)) {
    std::printf("settings bench: the lists did not come back as saved\n");
    return 1;
  }
  double core = Median(t.core), program = Median(t.program), stdio = Median(t.stdio);
  std::printf("settings.cfg of %u bytes (32 recent folders, 64 exceptions), save and load,\n",
              unsigned(bytes.size()));
  std::printf("median of %d batches of %d:\n", kBatches, rounds);
  std::printf("  settings file code           %8.1f us  %.2f x stdio\n", core, core / stdio);
  std::printf("  with CfgDir and the labels   %8.1f us  %.2f x stdio\n", program, program / stdio);
  std::printf("  stdio write and read         %8.1f us\n", stdio);
  std::printf("FIGURE settings_file %.1f %.1f us\n", core, stdio);
  std::printf("FIGURE settings_program %.1f %.1f us\n", program, stdio);

  DeleteFileA(copy.c_str());
  DeleteFileA(trv::SettingsPath(folder.c_str()).c_str());
  RemoveDirectoryA(folder.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 20;
  for (int i = 1; i + 1 < argc; i += 2)
    if (!std::strcmp(argv[i], "--rounds")) rounds = std::max(1, std::atoi(argv[i + 1]));
  return Run(rounds);
}
