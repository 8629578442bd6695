// Time to save and load settings.cfg holding 32 recent folders and 64
// exceptions, against writing the same bytes with stdio to a temporary file
// that then replaces the old one (as the program must, to keep the old file
// until the new one is complete) and reading them back. Figures: the settings
// file code alone, the program's own calls (which also write CfgDir to the
// registry and fetch the label strings on each load), and the file code
// against writing in place.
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
#include "MutexM.h"
#include "ProgramProfile.h"
#include "Settings_win.h"
#include "SettingsFile.h"

#include "BenchClock.h"

namespace {

constexpr int kBatches = 24;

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

bool ReadBack(const std::string& path, size_t size) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  char buf[4096];
  size_t total = 0, n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) total += n;
  std::fclose(f);
  return total == size;
}

bool Write(const std::string& path, const std::string& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

// What the program must do to keep the old file until the new one is
// complete: write a temporary file, flush it to the disk, and put it in the
// old one's place.
bool WriteFlushed(const std::string& path, const std::string& bytes) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  bool ok = WriteFile(h, bytes.data(), DWORD(bytes.size()), &written, nullptr) &&
            written == bytes.size() && FlushFileBuffers(h);
  return CloseHandle(h) && ok;
}

bool WriteRenamedAndReadBack(const std::string& path, const std::string& bytes) {
  std::string temp = path + ".tmp";
  return WriteFlushed(temp, bytes) &&
         MoveFileExA(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING) &&
         ReadBack(path, bytes.size());
}

bool WriteInPlaceAndReadBack(const std::string& path, const std::string& bytes) {
  return Write(path, bytes) && ReadBack(path, bytes.size());
}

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

  if (!trv::SaveSettings(out.get(), folder.c_str(), checks, currentDir, SettingsFileSteps())) {
    std::printf("settings bench: cannot write %s\n", trv::SettingsPath(folder.c_str()).c_str());
    return 1;
  }
  std::string bytes = ReadBytes(trv::SettingsPath(folder.c_str()));
  trv::LoadSettings(in.get(), folder.c_str(), env, &trayIcon, &currentDir);
  if (!SameLists(*out, *in)) {
    std::printf("settings bench: the lists did not come back as saved\n");
    return 1;
  }

  // Four parts, each call timed on its own and the parts taking turns call by
  // call, so that a busy moment of the machine falls on all of them alike; a
  // batch gives each part the median of its calls.
  enum { CORE, PROGRAM, RENAMED, IN_PLACE, kParts };
  auto call = [&](int part) {
    switch (part) {
      case CORE:
        trv::SaveSettings(out.get(), folder.c_str(), checks, currentDir, SettingsFileSteps());
        trv::LoadSettings(in.get(), folder.c_str(), env, &trayIcon, &currentDir);
        break;
      case PROGRAM:
        SaveSettingsTo(out.get(), folder, checks, currentDir);
        LoadSettingsFrom(in.get(), folder, &trayIcon, &currentDir);
        break;
      case RENAMED:
        WriteRenamedAndReadBack(copy, bytes);
        break;
      default:
        WriteInPlaceAndReadBack(copy, bytes);
        break;
    }
  };
  std::vector<double> t[kParts];
  for (int batch = 0; batch < kBatches; ++batch) {
    std::vector<double> each[kParts];
    for (int round = 0; round < rounds; ++round) {
      for (int i = 0; i < kParts; ++i) {
        int part = (batch + round + i) % kParts;
        double t0 = Micros();
        call(part);
        each[part].push_back(Micros() - t0);
      }
    }
    for (int part = 0; part < kParts; ++part) t[part].push_back(Median(each[part]));
  }
  if (!SameLists(*out, *in)) {
    std::printf("settings bench: the lists did not come back as saved\n");
    return 1;
  }
  std::printf("settings.cfg of %u bytes (32 recent folders, 64 exceptions), save and load,\n",
              unsigned(bytes.size()));
  std::printf("median of %d batches of %d:\n", kBatches, rounds);
  std::printf("  settings file code                   %8.1f us\n", Median(t[CORE]));
  std::printf("  with CfgDir and the labels           %8.1f us\n", Median(t[PROGRAM]));
  std::printf("  temporary file flushed and renamed   %8.1f us\n", Median(t[RENAMED]));
  std::printf("  stdio, written in place              %8.1f us\n", Median(t[IN_PLACE]));
  // What the program's calls add to the file code, part by part, each part
  // called on its own (medians).
  enum { RECOVER, CFG_DIR, LABELS, SCREEN, MUTEX_M, kExtras };
  const char* extraNames[kExtras] = {"recovery look at the folder (each load)", "CfgDir written (each save)",
                                     "label strings and screen (each load)", "of which the six screen metrics",
                                     "mutex M taken and let go (each, twice)"};
  std::vector<double> extra[kExtras];
  for (int i = 0; i < 20 * kExtras; ++i) {
    int part = i % kExtras;
    double t0 = Micros();
    switch (part) {
      case RECOVER: RecoverSettingsFile(folder); break;
      case CFG_DIR: WriteCfgDir(folder); break;
      case LABELS: CollectSettingsEnv(); break;
      case SCREEN:
        for (int metric : {SM_CXSCREEN, SM_CYSCREEN, SM_XVIRTUALSCREEN, SM_YVIRTUALSCREEN, SM_CXVIRTUALSCREEN,
                           SM_CYVIRTUALSCREEN})
          GetSystemMetrics(metric);
        break;
      default: { trv::MutexMHold m; } break;
    }
    extra[part].push_back(Micros() - t0);
  }
  std::printf("what the program's calls add (median of 20 calls each):\n");
  for (int part = 0; part < kExtras; ++part)
    std::printf("  %-44s %8.1f us\n", extraNames[part], Median(extra[part]));
  PrintFigure("settings_file", t[CORE], t[RENAMED], "us", kBatches);
  PrintFigure("settings_program", t[PROGRAM], t[RENAMED], "us", kBatches);
  PrintFigure("settings_file_in_place", t[CORE], t[IN_PLACE], "us", kBatches);

  DeleteFileA(copy.c_str());
  DeleteFileA(trv::SettingsPath(folder.c_str()).c_str());
  RemoveDirectoryA(folder.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 9;
  for (int i = 1; i + 1 < argc; i += 2)
    if (!std::strcmp(argv[i], "--rounds")) rounds = std::max(1, std::atoi(argv[i + 1]));
  return Run(rounds);
}
