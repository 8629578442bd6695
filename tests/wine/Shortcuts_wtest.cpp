// Shortcut files: real .lnk files written and read back through the shell.
#include <windows.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "ScratchFolder.h"
#include "Shortcuts.h"
#include "wtest.h"

using trv::CreateShortcut;
using trv::MarkShortcut;
using trv::ReadShortcut;
using wtest::Exists;

namespace {

// Writes real .lnk files in a scratch folder and reads them back, using the calls under test and,
// for links of foreign origin, the shell's own IShellLinkA. ShortcutFixture comes first in each
// test: it starts COM and sends failure messages to CaptureMessage, which collects them here, so a
// test can also show that none was raised. ReadAll puts the outputs of one ReadShortcut call into
// a Read filled beforehand with a nonzero byte, so an output left unwritten cannot pass for an
// empty string.
std::vector<std::string> g_messages;
void CaptureMessage(HWND, const char* text) { g_messages.push_back(text); }

// COM for this thread, failure messages captured instead of shown.
struct ShortcutFixture {
  wtest::ScratchFolder dir{"lnk-wtest"};
  ShortcutFixture() {
    CoInitialize(nullptr);
    // The list is shared by the tests, so messages of an earlier one must not count in this one.
    g_messages.clear();
    trv::SetShortcutMessageFn(CaptureMessage);
  }
  // The message function is reset first. The scratch folder is a member, so it is deleted after
  // this body, when COM has already ended.
  ~ShortcutFixture() {
    trv::SetShortcutMessageFn(nullptr);
    CoUninitialize();
  }
};

struct Read {
  HRESULT status;
  WIN32_FIND_DATAA find;
  // ReadShortcut is passed no buffer sizes, so each text output gets MAX_PATH characters here.
  char target[MAX_PATH], description[MAX_PATH], workingDir[MAX_PATH], arguments[MAX_PATH];
  int showCmd;
};

Read ReadAll(const std::string& link, BOOL resolve) {
  Read r;
  std::memset(&r, 0x55, sizeof r);
  r.status = ReadShortcut(nullptr, link.c_str(), &r.find, r.target, r.description, resolve,
                          r.workingDir, r.arguments, &r.showCmd);
  return r;
}

// A shortcut as other programs write them (the Windows recent folder).
HRESULT WriteForeignShortcut(const std::string& link, const std::string& target,
                             const std::string& args, const std::string& workingDir,
                             const std::string& description) {
  IShellLinkA* sl = nullptr;
  HRESULT hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                reinterpret_cast<void**>(&sl));
  if (FAILED(hr)) return hr;
  sl->SetPath(target.c_str());
  sl->SetArguments(args.c_str());
  sl->SetWorkingDirectory(workingDir.c_str());
  sl->SetDescription(description.c_str());
  IPersistFile* pf = nullptr;
  // Saving goes through a second interface of the same object. Each pointer holds its own
  // reference and needs its own Release.
  hr = sl->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&pf));
  if (SUCCEEDED(hr)) {
    WCHAR wide[MAX_PATH];
    // IPersistFile takes a wide path; the length of -1 converts the ending null as well.
    MultiByteToWideChar(CP_ACP, 0, link.c_str(), -1, wide, MAX_PATH);
    hr = pf->Save(wide, TRUE);
    pf->Release();
  }
  sl->Release();
  return hr;
}

}  // namespace

WTEST(Shortcuts, CreateThenReadBack) {
  ShortcutFixture f;
  std::string folder = f.dir.MakeFolder("Target Folder");
  std::string file = f.dir.MakeFile("target file.txt");
  struct Case {
    const char* link;
    std::string target;
    const char* description;
    bool isFolder;
  } cases[] = {
      {"folder.lnk", folder, "ObranticVM 3", true},
      {"file.lnk", file, "ObranticVM 0", false},
      {"plain.lnk", file, nullptr, false},
  };
  for (const Case& c : cases) {
    std::string link = f.dir.Path(c.link);
    WCHECK_EQ(CreateShortcut(c.target.c_str(), link.c_str(), c.description), S_OK);
    // The target exists, so reading with and without resolving must give the same result.
    for (BOOL resolve : {FALSE, TRUE}) {
      Read r = ReadAll(link, resolve);
      WCHECK_EQ(r.status, S_OK);
      WCHECK_STR(r.target, c.target.c_str());
      // A null description at creation reads back as an empty string.
      WCHECK_STR(r.description, c.description ? c.description : "");
      WCHECK_EQ((r.find.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0, c.isFolder);
      // CreateShortcut is given no working folder, arguments or show state, so these must read
      // back as empty and normal.
      WCHECK_STR(r.workingDir, "");
      WCHECK_STR(r.arguments, "");
      WCHECK_EQ(r.showCmd, SW_SHOWNORMAL);
    }
  }
  WCHECK_EQ(g_messages.size(), 0u);
}

WTEST(Shortcuts, ReadsForeignShortcutWithinBounds) {
  ShortcutFixture f;
  std::string file = f.dir.MakeFile("tool.exe");
  std::string link = f.dir.Path("foreign.lnk");
  // Longer than the 260-character output, so the read has to cut it.
  std::string longText(400, 'd');
  WCHECK_EQ(WriteForeignShortcut(link, file, "-a \"x y\"", f.dir.Root(), longText), S_OK);
  Read r = ReadAll(link, FALSE);
  WCHECK_STR(r.target, file.c_str());
  WCHECK_STR(r.arguments, "-a \"x y\"");
  WCHECK_STR(r.workingDir, f.dir.Root().c_str());
  // The fill byte from ReadAll is not null, so an end found inside the buffer was written by the
  // read.
  WCHECK(std::memchr(r.description, 0, MAX_PATH) != nullptr);
  // Just a matching start is required; the length at which the text is cut stays open.
  WCHECK(std::string(r.description) == longText.substr(0, std::strlen(r.description)));

  // Outputs left out are not touched.
  char target[MAX_PATH];
  WCHECK_EQ(ReadShortcut(nullptr, link.c_str(), nullptr, target, nullptr, FALSE), S_OK);
  WCHECK_STR(target, file.c_str());
}

// A shortcut to a place without a file path (My Computer) has no target; the
// target output must not fall back to the shortcut's own name.
WTEST(Shortcuts, NoFileSystemTargetReadsEmpty) {
  ShortcutFixture f;
  std::string link = f.dir.Path("computer.lnk");
  IShellLinkA* sl = nullptr;
  IPersistFile* pf = nullptr;
  LPITEMIDLIST drives = nullptr;
  WCHECK(SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &drives)));
  WCHECK(SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                    IID_IShellLinkA, reinterpret_cast<void**>(&sl))));
  // The steps below use both pointers, so the test stops here if either was not obtained.
  if (!sl || !drives) return;
  // The target is set as an item list because My Computer has no path that SetPath could take.
  sl->SetIDList(drives);
  sl->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&pf));
  WCHAR wide[MAX_PATH];
  MultiByteToWideChar(CP_ACP, 0, link.c_str(), -1, wide, MAX_PATH);
  WCHECK_EQ(pf->Save(wide, TRUE), S_OK);
  pf->Release();
  sl->Release();
  // The item list from SHGetSpecialFolderLocation belongs to the caller and is freed once the link
  // is saved.
  CoTaskMemFree(drives);

  Read r = ReadAll(link, FALSE);
  // Any success code will do here, while the tests with a file target ask for S_OK.
  WCHECK(SUCCEEDED(r.status));
  WCHECK_STR(r.target, "");
  WCHECK_EQ(g_messages.size(), 0u);
}

WTEST(Shortcuts, MarkWritesOrderNumber) {
  ShortcutFixture f;
  std::string folder = f.dir.MakeFolder("Music");
  std::string link = f.dir.Path("Music.lnk");
  WCHECK_EQ(CreateShortcut(folder.c_str(), link.c_str(), nullptr), S_OK);
  // The same link is marked three times, so each number must replace the last: after 12 the
  // description is "ObranticVM 12", with nothing left of the 7. Zero is written like any other
  // number.
  for (int number : {7, 12, 0}) {
    WCHECK_EQ(MarkShortcut(link.c_str(), number), S_OK);
    Read r = ReadAll(link, FALSE);
    std::string expected = "ObranticVM " + std::to_string(number);
    WCHECK_STR(r.description, expected.c_str());
    WCHECK_STR(r.target, folder.c_str());
  }
  WCHECK_EQ(g_messages.size(), 0u);
}

WTEST(Shortcuts, TargetGoneStillReadsTarget) {
  ShortcutFixture f;
  std::string file = f.dir.MakeFile("gone.txt");
  std::string link = f.dir.Path("gone.lnk");
  WCHECK_EQ(CreateShortcut(file.c_str(), link.c_str(), "ObranticVM 4"), S_OK);
  DeleteFileA(file.c_str());
  // The path comes from the link itself, so the read must give it even when resolving finds
  // nothing there, and without raising a message.
  for (BOOL resolve : {FALSE, TRUE}) {
    Read r = ReadAll(link, resolve);
    WCHECK_EQ(r.status, S_OK);
    WCHECK_STR(r.target, file.c_str());
    WCHECK_STR(r.description, "ObranticVM 4");
  }
  WCHECK(Exists(link));
  WCHECK_EQ(g_messages.size(), 0u);
}

WTEST(Shortcuts, NonShortcutsFailAndStayUntouched) {
  ShortcutFixture f;
  std::string text = f.dir.MakeFile("note.txt", "not a shortcut");
  std::string folder = f.dir.MakeFolder("dir.lnk");
  std::string missing = f.dir.Path("missing.lnk");
  // Three ways to be no shortcut: a file with other content, a folder with a .lnk name, and
  // nothing at all.
  for (const std::string& path : {text, folder, missing}) {
    char target[MAX_PATH] = "junk";
    char description[MAX_PATH] = "keep";
    HRESULT hr = ReadShortcut(nullptr, path.c_str(), nullptr, target, description, TRUE);
    WCHECK(FAILED(hr));
    // A failed read empties the target but leaves the description as it was, so after a failure a
    // caller can count on the target alone being reset.
    WCHECK_STR(target, "");
    WCHECK_STR(description, "keep");
    WCHECK(FAILED(MarkShortcut(path.c_str(), 3)));
  }
  std::string content = wtest::ReadWhole(text);
  WCHECK_STR(content.c_str(), "not a shortcut");
  // Marking a link that does not exist must not create it.
  WCHECK(!Exists(missing));
  WCHECK_EQ(g_messages.size(), 0u);
}

WTEST(Shortcuts, BadPathsFail) {
  ShortcutFixture f;
  std::string file = f.dir.MakeFile("t.txt");
  // Both 300-character names take their paths past MAX_PATH, one as the link and one as the
  // target.
  std::string longLink = f.dir.Path(std::string(300, 'n') + ".lnk");
  std::string longTarget = f.dir.Path(std::string(300, 't'));
  std::string link = f.dir.Path("ok.lnk");
  char target[MAX_PATH] = "junk";
  WCHECK(FAILED(CreateShortcut(file.c_str(), longLink.c_str(), nullptr)));
  WCHECK(FAILED(ReadShortcut(nullptr, longLink.c_str(), nullptr, target, nullptr, FALSE)));
  WCHECK_STR(target, "");
  WCHECK(FAILED(MarkShortcut(longLink.c_str(), 1)));
  WCHECK(FAILED(CreateShortcut(longTarget.c_str(), link.c_str(), nullptr)));
  WCHECK(FAILED(CreateShortcut("", link.c_str(), nullptr)));
  // The long and the empty target were both refused with this valid link path, and neither attempt
  // may leave a file behind.
  WCHECK(!Exists(link));
  WCHECK(FAILED(CreateShortcut(file.c_str(), nullptr, nullptr)));
  WCHECK(FAILED(CreateShortcut(nullptr, link.c_str(), nullptr)));
}
