/*
 * Tests the transfer area through which a request to add or remove a favourite is passed as two
 * zero-terminated strings, a text and then a path. The text alone decides the kind of request: the
 * bare label adds under a name derived from the path, the label with a quoted name adds under that
 * name, and another word with a quoted name removes. Requests are produced either by the real
 * writer or by hand, then read back with the same label.
 */
#include "FavoriteTransfer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "SharedBlock.h"

namespace trv {
namespace {

struct Area {
  char label[16] = "Add folder";
  char transfer[kTransferSize];
  // A non-zero fill means no terminator is present by chance, and bytes that were not written can
  // be recognised.
  Area() { std::memset(transfer, 0x55, sizeof transfer); }
  FavoriteRequest Read(bool fullPath = false) {
    return ReadFavoriteTransfer(transfer, sizeof transfer, label, sizeof label, fullPath);
  }
  // Lays out both strings back to back with their terminators. There is no size check, so together
  // they must fit kTransferSize.
  void Put(const std::string& text, const std::string& path) {
    std::memcpy(transfer, text.c_str(), text.size() + 1);
    std::memcpy(transfer + text.size() + 1, path.c_str(), path.size() + 1);
  }
};

TEST(FavoriteTransfer, SecondStartAddsWithDisplayName) {
  struct {
    const char* path;
    const char* name;
    const char* fullName;
  } cases[] = {
      {"C:\\Projects\\", "Projects  (C:)", "C:\\Projects"},
      {"d:\\work", "work  (D:)", "d:\\work"},
      {"\\\\srv\\share\\docs", "docs  (\\\\srv\\share)", "\\\\srv\\share\\docs"},
      {"\\\\srv\\share", "share", "\\\\srv\\share"},
  };
  for (const auto& c : cases) {
    Area a;
    ASSERT_TRUE(WriteAddTransfer(a.transfer, sizeof a.transfer, a.label, sizeof a.label, c.path));
    EXPECT_STREQ(a.transfer, "Add folder");
    // "Add folder" is 10 characters plus a terminator, so the path starts at 11.
    EXPECT_STREQ(a.transfer + 11, c.path);
    FavoriteRequest r = a.Read();
    EXPECT_EQ(r.kind, FavoriteRequest::kAdd) << c.path;
    EXPECT_EQ(r.name, c.name);
    EXPECT_EQ(r.path, c.path);  // the path stays whole
    // With fullPath set the name is the path itself, less a trailing backslash; otherwise it is
    // the last folder with its drive in upper case or its share.
    EXPECT_EQ(a.Read(true).name, c.fullName);
  }
}

TEST(FavoriteTransfer, OverlongPathOrLabelIsRefusedOrCut) {
  Area a;
  std::string longPath = "C:\\" + std::string(257, 'x');  // 260 characters
  EXPECT_FALSE(WriteAddTransfer(a.transfer, sizeof a.transfer, a.label, sizeof a.label,
                                longPath.c_str()));
  // A refusal happens before anything is written, so the earlier contents survive.
  EXPECT_EQ((unsigned char)a.transfer[0], 0x55);  // untouched
  longPath.pop_back();                            // 259: fits
  EXPECT_TRUE(WriteAddTransfer(a.transfer, sizeof a.transfer, a.label, sizeof a.label,
                               longPath.c_str()));
  EXPECT_EQ(a.Read().path, longPath);

  // A label that fills its field without a terminator is cut to 15 characters.
  std::memset(a.label, 'L', sizeof a.label);
  ASSERT_TRUE(WriteAddTransfer(a.transfer, sizeof a.transfer, a.label, sizeof a.label, "C:\\x"));
  EXPECT_EQ(std::string(a.transfer), std::string(15, 'L'));
  EXPECT_STREQ(a.transfer + 16, "C:\\x");

  // A small area: label and path must both fit with their terminators.
  char small[16];
  char label[16] = "Add";
  EXPECT_TRUE(WriteAddTransfer(small, 16, label, 16, "C:\\abcdefgh"));  // 4 + 12
  // One character more needs 4 + 13 = 17 bytes.
  EXPECT_FALSE(WriteAddTransfer(small, 16, label, 16, "C:\\abcdefghi"));
}

TEST(FavoriteTransfer, HookTextsAddAndRemoveByName) {
  Area a;
  a.Put("Add folder: \"My Docs\"", "C:\\Docs");
  FavoriteRequest r = a.Read();
  EXPECT_EQ(r.kind, FavoriteRequest::kAdd);
  EXPECT_EQ(r.name, "My Docs");
  EXPECT_EQ(r.path, "C:\\Docs");

  a.Put("Remove: \"Old place\"", "C:\\Old");
  r = a.Read();
  EXPECT_EQ(r.kind, FavoriteRequest::kRemove);
  EXPECT_EQ(r.name, "Old place");
  EXPECT_EQ(r.path, "C:\\Old");  // which favourite of that name: the one leading there
  // Removing works without a path because the name is enough, whereas adding without one gives
  // kNone.
  a.Put("Remove: \"Old place\"", "");
  r = a.Read();
  EXPECT_EQ(r.kind, FavoriteRequest::kRemove);
  EXPECT_EQ(r.path, "");

  a.Put("Remove Old place", "C:\\Old");  // no separator: nothing
  EXPECT_EQ(a.Read().kind, FavoriteRequest::kNone);
}

TEST(FavoriteTransfer, UnterminatedOrMissingPartsGiveNothing) {
  Area a;  // all 0x55: no terminator anywhere
  EXPECT_EQ(a.Read().kind, FavoriteRequest::kNone);
  a.Put("Add folder", "");  // add without a path
  EXPECT_EQ(a.Read().kind, FavoriteRequest::kNone);
  // Path running to the end of the area without a terminator.
  std::memset(a.transfer, 'p', sizeof a.transfer);
  // Eleven bytes include the label's terminator, so the text is valid and only the path is
  // unterminated.
  std::memcpy(a.transfer, "Add folder", 11);
  EXPECT_EQ(a.Read().kind, FavoriteRequest::kNone);
}

}  // namespace
}  // namespace trv
