#include "ChosenFolderName.h"

#include <gtest/gtest.h>

using trv::ChosenFolderName;

TEST(ChosenFolderName, TheFoldersOwnNameWhateverTheChooserGives) {
  struct Case {
    const char* path;
    const char* shellName;  // what the chooser wrote as the display name
    const char* name;
  } cases[] = {
      // Windows: the folder's own name, or the shell's name of a drive.
      {"C:\\Work\\Reports", "Reports", "Reports"},
      {"C:\\", "Local Disk (C:)", "Local Disk (C:)"},
      {"C:\\Documents and Settings\\me\\My Documents", "My Documents", "My Documents"},
      // Wine: the whole path.
      {"C:\\Work\\Reports", "C:\\Work\\Reports", "Reports"},
      {"C:\\Work\\Reports\\", "C:\\Work\\Reports\\", "Reports"},
      {"C:\\", "C:\\", "C:"},
      {"d:\\", "d:\\", "D:"},
      {"\\\\server\\share", "\\\\server\\share", "share"},
      {"\\\\server\\share\\", "\\\\server\\share\\", "share"},
      {"\\\\server\\share\\Docs", "\\\\server\\share\\Docs", "Docs"},
      {"Z:\\home/me/notes", "Z:\\home/me/notes", "notes"},
      // No name from the chooser: the path's; no path: the chooser's path.
      {"C:\\Work\\Reports", "", "Reports"},
      {"", "C:\\Work\\Reports", "Reports"},
      {"", "", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ChosenFolderName(c.path, c.shellName), c.name) << c.path << " | " << c.shellName;
}
