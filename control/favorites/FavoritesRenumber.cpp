// Renumbering a level: its numbered names follow the display order.
#include "FavoritesStore.h"

#include <cstring>

#include "FileGate.h"
#include "Shortcuts.h"
#include "StoreFiles.h"

namespace trv {
using namespace storefs;

// A renumber takes a level from one order to another in steps that a stop
// after any of them leaves recoverable, both ways:
//   1. its plan is written as ~trvnum-ID.plan: each numbered entry that moves
//      ("R", old name, temporary, new name) and each shortcut ("M", number, name);
//   2. every moving entry takes its temporary name (~trvnum-ID-n);
//   3. the plan is renamed ~trvnum-ID.go: from here on the renumber is done;
//   4. every temporary takes its new name, every shortcut its number;
//   5. the plan goes.
// A reload that finds a plan (RecoverInterruptedRenumbers) takes the
// temporaries back to their old names, and finishes steps 4 and 5 for a
// ".go". No two entries ever share a number on disk.
namespace {

constexpr char kRenumberTag[] = "~trvnum-";
constexpr char kPlanExtension[] = ".plan";
constexpr char kGoExtension[] = ".go";
constexpr DWORD kMaxPlanBytes = 1 << 20;

struct PlanMove {
  std::string from, temp, to;  // names in the level's folder
};
struct PlanMark {
  int number;
  std::string link;
};
struct Plan {
  std::vector<PlanMove> moves;
  std::vector<PlanMark> marks;
};

std::string PlanText(const Plan& plan) {
  std::string text;
  for (const PlanMove& m : plan.moves) text += "R\t" + m.from + "\t" + m.temp + "\t" + m.to + "\n";
  for (const PlanMark& m : plan.marks) text += "M\t" + std::to_string(m.number) + "\t" + m.link + "\n";
  return text;
}

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> out(1);
  for (char c : line) {
    if (c == '\t')
      out.emplace_back();
    else
      out.back() += c;
  }
  return out;
}

// Names hold no tab and no line end; a plan that does not read whole is not used.
bool ReadPlan(const std::string& path, Plan* plan) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                         nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD size = GetFileSize(h, nullptr);
  std::string text(size <= kMaxPlanBytes ? size : 0, '\0');
  DWORD got = 0;
  bool read = size <= kMaxPlanBytes &&
              (size == 0 || (ReadFile(h, &text[0], size, &got, nullptr) && got == size));
  CloseHandle(h);
  if (!read || (!text.empty() && text.back() != '\n')) return false;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    std::vector<std::string> f = SplitTabs(text.substr(start, end - start));
    if (f.size() == 4 && f[0] == "R" && !f[1].empty() && !f[2].empty() && !f[3].empty()) {
      plan->moves.push_back(PlanMove{f[1], f[2], f[3]});
    } else if (f.size() == 3 && f[0] == "M" && !f[2].empty() && !f[1].empty() &&
               f[1].find_first_not_of("0123456789") == std::string::npos && f[1].size() < 4) {
      plan->marks.push_back(PlanMark{std::stoi(f[1]), f[2]});
    } else {
      return false;
    }
  }
  return true;
}

// Whether `name` is a plan of ours, and which kind.
bool IsPlanName(const std::string& name, const char* extension) {
  size_t tag = std::strlen(kRenumberTag), ext = std::strlen(extension);
  return name.size() == tag + 8 + ext && name.compare(0, tag, kRenumberTag) == 0 &&
         name.compare(tag + 8, ext, extension) == 0 &&
         name.find_first_not_of("0123456789abcdef", tag) == tag + 8;
}

std::string IdText(uint32_t id) {
  char text[9];
  wsprintfA(text, "%08x", id);
  return text;
}

bool Present(const std::string& folder, const std::string& name) { return Exists(folder + name); }

// Steps 4 and 5; true when all is done (a temporary or a shortcut that is
// gone meanwhile is no failure). Again and again gives the same result.
bool FinishPlan(const std::string& folder, const std::string& planPath, const Plan& plan) {
  bool ok = true;
  for (const PlanMove& m : plan.moves) {
    if (!Present(folder, m.temp)) continue;
    if (Present(folder, m.to) || !gate::Rename(folder + m.temp, folder + m.to)) ok = false;
  }
  for (const PlanMark& m : plan.marks)
    if (Present(folder, m.link) && MarkShortcut((folder + m.link).c_str(), m.number) != S_OK)
      ok = false;
  return ok && gate::DeleteOwnFile(planPath);
}

// Back from step 2 (or a part of it) and step 1.
bool UndoPlan(const std::string& folder, const std::string& planPath, const Plan& plan,
              size_t moved) {
  bool ok = true;
  for (size_t k = moved; k-- > 0;) {
    const PlanMove& m = plan.moves[k];
    if (!Present(folder, m.temp)) continue;
    if (Present(folder, m.from) || !gate::Rename(folder + m.temp, folder + m.from)) ok = false;
  }
  return ok && gate::DeleteOwnFile(planPath);
}

// Steps 1 to 5 in `folder` (with its backslash). *committed: step 3 was
// done, so the level has its new numbers; what failed after it is finished
// by the next reload.
bool RunPlan(const std::string& folder, const std::string& base, const Plan& plan,
             bool* committed) {
  *committed = false;
  std::string planPath = folder + base + kPlanExtension, goPath = folder + base + kGoExtension;
  if (!Fits(planPath) || !Fits(goPath)) return false;
  for (const PlanMove& m : plan.moves)
    if (!Fits(folder + m.temp) || !Fits(folder + m.to)) return false;
  if (Exists(planPath) || Exists(goPath) || !gate::WriteNewFile(planPath, PlanText(plan)))
    return false;
  for (size_t k = 0; k < plan.moves.size(); ++k) {
    const PlanMove& m = plan.moves[k];
    if (!gate::Rename(folder + m.from, folder + m.temp)) {
      UndoPlan(folder, planPath, plan, k);
      return false;
    }
  }
  if (!gate::Rename(planPath, goPath)) {
    UndoPlan(folder, planPath, plan, plan.moves.size());
    return false;
  }
  *committed = true;
  return FinishPlan(folder, goPath, plan);
}

}  // namespace

bool storefs::RecoverInterruptedRenumbers(const std::string& dir) {
  bool ok = true;
  std::string folder = dir + "\\";
  for (const DirEntry& e : ListFolder(dir)) {
    bool undo = IsPlanName(e.name, kPlanExtension);
    if (e.isFolder || !(undo || IsPlanName(e.name, kGoExtension))) continue;
    Plan plan;
    if (!ReadPlan(folder + e.name, &plan)) {
      ok = false;  // kept, with what it names: nothing is guessed
      continue;
    }
    ok = (undo ? UndoPlan(folder, folder + e.name, plan, plan.moves.size())
               : FinishPlan(folder, folder + e.name, plan)) &&
         ok;
  }
  return ok;
}

bool FavoritesStore::Renumber(HTREEITEM parent) { return Renumber(parent, -1); }

bool FavoritesStore::Renumber(HTREEITEM parent, int freeNumber) {
  lastError_ = StoreError::kNone;
  FavTree t(tree_);
  std::vector<HTREEITEM> children = t.Children(parent);
  if (children.size() > size_t(kMaxLevelItems)) return Fail(StoreError::kLevelFull);
  std::string folder;
  if (!GetItemPath(children.empty() ? parent : children.front(), nullptr, &folder))
    return Fail(StoreError::kPathTooLong);

  std::string base = kRenumberTag + IdText(NextEditId());
  Plan plan;
  std::vector<int> numbers;
  for (size_t i = 0; i < children.size(); ++i) {
    int number = freeNumber >= 0 && int(i) >= freeNumber ? int(i) + 1 : int(i);
    numbers.push_back(number);
    FavItem item = t.Get(children[i]);
    if (IsShortcutKind(item.kind)) {
      plan.marks.push_back(PlanMark{number, EncodeItemName(item.label) + ".lnk"});
    } else if (item.number != number) {
      plan.moves.push_back(PlanMove{ItemFileName(item.label, item.kind, item.number),
                                    base + "-" + std::to_string(i),
                                    ItemFileName(item.label, item.kind, number)});
    }
  }
  bool ok = true, committed = true;
  if (!plan.moves.empty() || !plan.marks.empty()) {
    WatchPause pause(*this);
    ok = RunPlan(folder, base, plan, &committed) || Fail(StoreError::kFileOperation);
  }
  if (committed)
    for (size_t i = 0; i < children.size(); ++i) t.SetNumber(children[i], numbers[i]);
  CompileIfBlock();
  return ok;
}

}  // namespace trv
