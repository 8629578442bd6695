/*
 * Pins down how a folder path becomes a menu name: the last component, two spaces, then the drive
 * or share in parentheses, or the whole path when that is asked for. It also checks that long
 * input and small output buffers are respected.
 */
#include "DisplayName.h"

#include <gtest/gtest.h>

#include <string>

using namespace trv;

namespace {

std::string Name(const std::string& path, bool fullPath = false) {
  char out[kDisplayNameLen];
  DisplayName(path.c_str(), fullPath, out, sizeof out);
  return out;
}

}  // namespace

// One trailing backslash is dropped in either mode. The drive letter is raised only inside the
// parentheses, and a bare share gets no suffix.
TEST(DisplayName, Rule) {
  struct {
    const char* path;
    bool fullPath;
    const char* name;
  } cases[] = {
      {"C:\\Work\\Letters\\", false, "Letters  (C:)"},
      {"c:\\work\\letters", false, "letters  (C:)"},
      {"C:\\Work\\Letters\\", true, "C:\\Work\\Letters"},
      {"C:\\", false, "C:  (C:)"},
      {"C:\\", true, "C:"},
      {"\\\\srv\\pub\\docs", false, "docs  (\\\\srv\\pub)"},
      {"\\\\srv\\pub\\docs\\deep\\", false, "deep  (\\\\srv\\pub)"},
      {"\\\\srv\\pub", false, "pub"},
      {"\\\\srv\\pub\\", false, "pub"},
      {"\\\\srv\\pub\\docs", true, "\\\\srv\\pub\\docs"},
      {"Docs", false, "Docs"},
      {"", false, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Name(c.path, c.fullPath), c.name) << c.path;
}

TEST(DisplayName, LongPathsStayWithinTheirBuffers) {
  // 260 bytes without a terminator, as a junk recent entry may be.
  char junk[300];
  std::string unc = "\\\\" + std::string(100, 's') + "\\" + std::string(100, 'p') + "\\";
  // The share prefix takes 2 + 100 + 1 + 100 + 1 = 204 bytes, so 56 of the 260 bytes read remain
  // for the name.
  std::string longPath = unc + std::string(300 - unc.size(), 'n');
  longPath.copy(junk, sizeof junk);
  char out[kDisplayNameLen];
  DisplayName(junk, false, out, sizeof out);
  EXPECT_EQ(std::string(out), std::string(260 - unc.size(), 'n') + "  (" +
                                  unc.substr(0, unc.size() - 1) + ")");

  // Seven characters and the terminator fit, so the suffix is cut off.
  char small[8];
  DisplayName("C:\\Work\\Letters", false, small, sizeof small);
  EXPECT_STREQ(small, "Letters");
}
