// What the program's menus hand to the shell: folders only when they are
// folders, quoted programs with their parameters.
#include <windows.h>

#include <string>

#include "ScratchFolder.h"
#include "ShellOpen.h"
#include "wtest.h"

namespace {

// Polls for a file that another process writes.
std::string WaitForFile(const std::string& path) {
  for (int i = 0; i < 200; ++i) {
    std::string text = wtest::ReadWhole(path);
    if (!text.empty()) return text;
    Sleep(50);
  }
  return std::string();
}

}  // namespace

WTEST(ShellOpen, OnlyFoldersOpenAsFolders) {
  wtest::ScratchFolder dir("shellopen");
  std::string program = dir.MakeFile("run.bat", "echo ran\r\n");
  WCHECK(!trv::OpenFolder(program, false));
  WCHECK(!trv::OpenFolder(program, true));
  WCHECK(!trv::OpenFolder(dir.Path("missing"), false));
  WCHECK(!trv::OpenFolder("", false));
  // A folder target of a favourite that names a program is not run either.
  WCHECK(!trv::OpenFavoriteTarget(program + "\\", false));
}

WTEST(ShellOpen, QuotedProgramWithParameters) {
  wtest::ScratchFolder dir("shellopen prog");  // a blank in the path: the quotes matter
  std::string out = dir.Path("args.txt");
  std::string program = dir.MakeFile("echo args.bat", "echo %1 %2> \"" + out + "\"\r\n");
  WCHECK(trv::OpenFavoriteTarget("\"" + program + "\" first second", false));
  std::string text = WaitForFile(out);
  WCHECK_STR(text.c_str(), "first second\r\n");
}
