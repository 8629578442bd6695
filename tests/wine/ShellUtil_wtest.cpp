// Shell utilities on real files: folder test, path probe, file-drop blocks.
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <string>

#include "RecycleBin.h"
#include "ScratchFolder.h"
#include "ShellUtil.h"
#include "wtest.h"

using trv::IsFolder;
using trv::MakeDropFiles;
using wtest::Exists;
using wtest::InRecycleBin;

namespace {

// Checks the folder test, the recycle-or-move call and the building of file-drop blocks on real
// files and memory. The file tests work on items in a scratch folder and look at what exists after
// each call; the drop tests read the names back with DragQueryFileA, the shell's own reader.
// CurrentDir lets the folder test show that IsFolder leaves the process's current folder
// unchanged.
std::string CurrentDir() {
  char buf[MAX_PATH] = "";
  GetCurrentDirectoryA(MAX_PATH, buf);
  return buf;
}

std::string DroppedName(HDROP drop, UINT i) {
  char buf[MAX_PATH] = "";
  DragQueryFileA(drop, i, buf, MAX_PATH);
  return buf;
}

}  // namespace

WTEST(IsFolder, Cases) {
  wtest::ScratchFolder dir("shu-wtest");
  std::string folder = dir.MakeFolder("Sub Folder");
  std::string file = dir.MakeFile("file.txt");
  std::string before = CurrentDir();
  // The wildcard paths are here because a file search would match them, C:\?indows finding
  // C:\windows, yet they name no folder. The 300-character name takes the path past MAX_PATH.
  struct Case {
    std::string path;
    bool folder;
  } cases[] = {
      {folder, true},
      {folder + "\\", true},
      {"C:\\", true},
      {"C:\\windows", true},
      {file, false},
      {dir.Path("missing"), false},
      {dir.Root() + "\\*", false},
      {"C:\\?indows", false},
      {"", false},
      {dir.Path(std::string(300, 'x')), false},
  };
  for (const Case& c : cases) {
    bool got = IsFolder(c.path.c_str()) != 0;
    if (got != c.folder) std::printf("  path: %s\n", c.path.c_str());
    WCHECK_EQ(got, c.folder);
  }
  // Null has its own check because the table's std::string cannot be built from it.
  WCHECK(!IsFolder(nullptr));
  std::string after = CurrentDir();
  WCHECK_STR(after.c_str(), before.c_str());
}

WTEST(MakeDropFiles, LayoutOfOneName) {
  const char* names[] = {"C:\\a"};
  HGLOBAL h = MakeDropFiles(1, names);
  WCHECK(h != nullptr);
  if (!h) return;
  // GlobalSize can report more than was asked for, hence a lower bound.
  WCHECK(GlobalSize(h) >= 281);
  WCHECK_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 0u);
  const auto* bytes = static_cast<const unsigned char*>(GlobalLock(h));
  const auto* df = reinterpret_cast<const DROPFILES*>(bytes);
  // pFiles is the offset of the names from the start of the block. DROPFILES takes 4 + 8 + 4 + 4 =
  // 20 bytes, so they follow it directly.
  WCHECK_EQ(df->pFiles, 20u);
  WCHECK_EQ(df->pt.x, 0);
  WCHECK_EQ(df->pt.y, 0);
  WCHECK_EQ(df->fNC, 0);
  WCHECK_EQ(df->fWide, 0);
  // Six bytes: the four characters of the name, its null, and a second null that ends the list.
  WCHECK(std::memcmp(bytes + 20, "C:\\a\0\0", 6) == 0);
  GlobalUnlock(h);
  // The index 0xFFFFFFFF asks for the number of names instead of a name.
  WCHECK_EQ(DragQueryFileA((HDROP)h, 0xFFFFFFFF, nullptr, 0), 1u);
  std::string name = DroppedName((HDROP)h, 0);
  WCHECK_STR(name.c_str(), "C:\\a");
  GlobalFree(h);
}

WTEST(MakeDropFiles, ManyNamesReadBack) {
  // 259 characters and the null make 260, which just fills the MAX_PATH buffer in DroppedName.
  std::string longest = "C:\\" + std::string(256, 'L');  // 259 characters
  const char* names[] = {"C:\\Folder With Spaces", "D:\\x.QZ01", longest.c_str()};
  HGLOBAL h = MakeDropFiles(3, names);
  WCHECK(h != nullptr);
  if (!h) return;
  WCHECK_EQ(DragQueryFileA((HDROP)h, 0xFFFFFFFF, nullptr, 0), 3u);
  for (UINT i = 0; i < 3; ++i) {
    std::string name = DroppedName((HDROP)h, i);
    WCHECK_STR(name.c_str(), names[i]);
  }
  GlobalFree(h);
}

WTEST(MakeDropFiles, RejectsBadNames) {
  std::string tooLong = "C:\\" + std::string(257, 'L');  // 260 characters
  const char* overlong[] = {"C:\\a", tooLong.c_str()};
  const char* missing[] = {"C:\\a", nullptr};
  // One bad name fails the whole call, even after a good first one.
  WCHECK(MakeDropFiles(2, overlong) == nullptr);
  WCHECK(MakeDropFiles(2, missing) == nullptr);
  WCHECK(MakeDropFiles(0, missing) == nullptr);
  WCHECK(MakeDropFiles(-1, missing) == nullptr);
  WCHECK(MakeDropFiles(1, nullptr) == nullptr);
}
