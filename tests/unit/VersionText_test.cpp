/*
 * Checks how the packed file version is split into four numbers, how these are put into a format
 * text, and that the version header agrees with itself.
 */
#include "VersionText.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "../../resources/version.h"

using trv::FormatVersionText;
using trv::ProgramVersion;
using trv::VersionFromFileVersion;

TEST(VersionText, NumbersFromTheFileVersion) {
  // Each argument holds two 16-bit numbers, the higher half first: 0x00040005 is build 4 and beta
  // 5.
  ProgramVersion v = VersionFromFileVersion(0x00020003, 0x00040005);
  EXPECT_EQ(v.major, 2);
  EXPECT_EQ(v.minor, 3);
  EXPECT_EQ(v.build, 4);
  EXPECT_EQ(v.beta, 5);
  v = VersionFromFileVersion(0xFFFF0000, 0x0000FFFF);
  EXPECT_EQ(v.major, 65535);
  EXPECT_EQ(v.build, 0);
  EXPECT_EQ(v.beta, 65535);
}

TEST(VersionText, BetaSuffixOnlyForANonZeroBetaNumber) {
  EXPECT_EQ(FormatVersionText("Version %d.%d.%d", {1, 2, 3, 0}), "Version 1.2.3");
  EXPECT_EQ(FormatVersionText("Version %d.%d.%d", {1, 2, 3, 2}), "Version 1.2.3 Beta 2");
}

TEST(VersionText, OnlyNumberConversionsAreExpanded) {
  struct Case {
    const char* format;
    const char* text;
  } cases[] = {
      {"%u.%i.%d", "1.2.3"},
      {"100%% %d", "100% 1"},
      {"%d.%d.%d.%d", "1.2.3.%d"},
      {"%s %n %x %d", "%s %n %x 1"},
      {"%", "%"},
      {"v%d %", "v1 %"},
      {"", ""},
  };
  // The numbers are used up in order, so a fourth %d stays as text, as do %s, %n, %x and a lone
  // percent sign.
  for (const Case& c : cases) EXPECT_EQ(FormatVersionText(c.format, {1, 2, 3, 0}), c.text) << c.format;
}

TEST(VersionText, VersionHeaderTextMatchesItsNumbers) {
  char text[64];
  std::snprintf(text, sizeof text, "%d.%d.%d", TRV_VERSION_MAJOR, TRV_VERSION_MINOR,
                TRV_VERSION_BUILD);
  EXPECT_STREQ(text, TRV_VERSION_TEXT);
}
