#include "TargetPath.h"

#include <gtest/gtest.h>

namespace trv {
namespace {

TEST(TargetPath, ComparableForm) {
  struct {
    const char* given;
    const char* comparable;
  } cases[] = {
      {"C:\\Projects\\", "c:\\projects"},
      {"C:\\Projects", "c:\\projects"},
      {"c:/projects/", "c:\\projects"},
      {"C:\\Work\\\\Reports", "c:\\work\\reports"},
      {"C:", "c:\\"},
      {"C:\\", "c:\\"},
      {"C:\\.", "c:\\"},
      {"C:\\Other\\..\\Work", "c:\\work"},
      {"C:\\Work\\.\\Reports\\.", "c:\\work\\reports"},
      {"C:\\..\\..\\Work", "c:\\work"},  // never above the drive
      {"\\\\Server\\Share\\", "\\\\server\\share"},
      {"\\\\server\\share\\Docs\\..", "\\\\server\\share"},
      {"\\\\server\\share\\..\\other", "\\\\server\\share\\other"},  // nor above the share
      {"//server/share/docs/", "\\\\server\\share\\docs"},
      {"\\Work\\", "\\work"},
      {"Work\\..\\..\\Notes", "..\\notes"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ComparableTarget(c.given), c.comparable) << c.given;
}

TEST(TargetPath, SameTarget) {
  struct {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {"C:\\Projects\\", "C:\\Projects", true},
      {"C:\\Projects", "c:\\PROJECTS\\", true},
      {"C:", "C:\\", true},
      {"C:\\Work", "C:/Other/../Work/", true},
      {"\\\\srv\\share", "\\\\SRV\\Share\\", true},
      {"C:\\Projects", "C:\\Projects2", false},
      {"C:\\Projects", "D:\\Projects", false},
      {"\\\\srv\\share\\a", "\\\\srv\\other\\a", false},
      {"", "", false},
      {"C:\\", "", false},
  };
  for (const auto& c : cases) EXPECT_EQ(SameTarget(c.a, c.b), c.same) << c.a << " | " << c.b;
}

}  // namespace
}  // namespace trv
