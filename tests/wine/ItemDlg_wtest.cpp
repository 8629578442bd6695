// The favourite item dialog on its real template: the OK button follows the
// two texts, the kind line speaks of a target once it is checked (given,
// chosen, or typed and left), the folder and file choosers fill the members
// (a folder its own name), and the dialog's texts fit their controls.
#include <windows.h>
#include <commdlg.h>
#include <ole2.h>
#include <shlobj.h>

#include <string>

#include "DialogDriver.h"
#include "FileDialogIds.h"
#include "ItemDlg.h"
#include "ScratchFolder.h"
#include "VelmarApp.h"
#include "dialogs/ItemDlg_ids.h"
#include "resource_ids.h"
#include "wtest.h"

using wtest::Click;
using wtest::ItemText;
using wtest::ModalDriver;

namespace {

std::string Kind(UINT id) { return framework::LoadResString(id); }

// Both the OpenItemDlg constructor and the modal test call this, so each test works on its own,
// and the static flag lets the work happen once per process. The resource module has to be set
// before a dialog is created or Kind loads a string. OLE is initialised for the shell's folder
// chooser.
void Setup() {
  static bool done = false;
  if (done) return;
  done = true;
  framework::SetResourceModule(wtest::UseTrvRes());
  OleInitialize(nullptr);
}

// A shown, modeless item dialog with the given starting values.
struct OpenItemDlg {
  CItemDlg dlg;
  OpenItemDlg(const std::string& name = "", const std::string& target = "") {
    Setup();
    dlg.name = name;
    dlg.target = target;
    WCHECK(dlg.Create(nullptr));
    ShowWindow(dlg.hwnd(), SW_SHOW);
  }
  ~OpenItemDlg() { dlg.Destroy(); }
  HWND hwnd() const { return dlg.hwnd(); }
  bool OkEnabled() const { return IsWindowEnabled(dlg.Item(IDOK)) != FALSE; }
  void Type(int id, const char* text) { SetDlgItemTextA(dlg.hwnd(), id, text); }
  // As a user types: into the box that has the focus, which then moves on.
  void TypeAndLeave(int id, const std::string& text) {
    SetFocus(dlg.Item(id));
    Type(id, text.c_str());
    SetFocus(dlg.Item(id == IDC_ITEM_NAME ? IDC_ITEM_TARGET : IDC_ITEM_NAME));
  }
  std::string KindLine() const { return ItemText(dlg.hwnd(), IDC_ITEM_KIND); }
};

std::string CurrentDirectory() {
  char path[MAX_PATH] = "";
  GetCurrentDirectoryA(MAX_PATH, path);
  return path;
}

// Steps that open a chooser with button `id` of `dialog`, wait for it and
// remember it in `chooser`.
void OpenChooser(std::vector<ModalDriver::Step>& steps, HWND dialog, int id, HWND& chooser) {
  // The steps run after this function has returned, so they copy `dialog` and `id`. Only `chooser`
  // is held by reference, and the caller's variable must therefore outlive the steps.
  steps.push_back([=] { Click(dialog, id); return true; });
  steps.push_back([=, &chooser] { return (chooser = wtest::OwnedDialog(dialog)) != nullptr; });
}

// Steps that end a chooser with `button` and wait until it is gone.
void EndChooser(std::vector<ModalDriver::Step>& steps, HWND& chooser, int button) {
  steps.push_back([&chooser, button] { Click(chooser, button); return true; });
  // The old handle stays in `chooser`. The next OpenChooser overwrites it, so one variable serves
  // several choosers one after another.
  steps.push_back([&chooser] { return !IsWindow(chooser); });
}

// For the modeless dialogs, where the test itself has to pump messages while the steps run.
// Finished tells a completed list of steps from a driver that stopped early, for instance because
// a chooser never appeared.
void RunSteps(const std::vector<ModalDriver::Step>& steps) {
  ModalDriver driver(steps);
  driver.Pump();
  WCHECK(driver.Finished());
}

std::string LastName(const std::string& folder) {
  return folder.substr(folder.find_last_of('\\') + 1);
}

}  // namespace

// Nothing typed yet: nothing to say of the target.
WTEST(ItemDlg, OpensEmptyWithoutKindLineAndOkDisabled) {
  OpenItemDlg d;
  WCHECK(!d.OkEnabled());
  WCHECK_STR(d.KindLine(), "");
  WCHECK_STR(d.dlg.kindText, "");
  WCHECK(d.dlg.helpWindow == nullptr);
  OpenItemDlg named("Work");
  WCHECK_STR(named.KindLine(), "");
}

// The line follows a typed target once the box is left, and says nothing
// while it is typed or when it is empty.
WTEST(ItemDlg, KindLineOnceATypedTargetIsChecked) {
  wtest::ScratchFolder scratch("itemdlg");
  std::string file = scratch.MakeFile("notes.txt");
  WCHECK(!Kind(IDS_KIND_MISSING).empty());
  struct Case {
    std::string target;
    std::string kind;
  };
  const Case cases[] = {
      {scratch.Path("gone"), Kind(IDS_KIND_MISSING)},
      {scratch.Root(), Kind(IDS_KIND_FOLDER)},
      {"", ""},
      {file, Kind(IDS_KIND_FILE)},
      {"\"" + file + "\" /p", Kind(IDS_KIND_MISSING)},
      {"C:\\", Kind(IDS_KIND_FOLDER)},
  };
  OpenItemDlg d("Work");
  for (const Case& c : cases) {
    SetFocus(d.dlg.Item(IDC_ITEM_TARGET));
    d.Type(IDC_ITEM_TARGET, c.target.c_str());
    WCHECK_STR(d.KindLine(), "");
    SetFocus(d.dlg.Item(IDC_ITEM_NAME));
    std::printf("  \"%s\": \"%s\"\n", c.target.c_str(), d.KindLine().c_str());
    WCHECK_STR(d.KindLine(), c.kind);
    WCHECK_STR(d.dlg.kindText, c.kind);
  }
  // Leaving the name box checks nothing.
  d.TypeAndLeave(IDC_ITEM_TARGET, scratch.Path("gone"));
  d.TypeAndLeave(IDC_ITEM_NAME, "Other");
  WCHECK_STR(d.KindLine(), Kind(IDS_KIND_MISSING));
}

WTEST(ItemDlg, OkFollowsBothTextsAndKindWaitsForChooser) {
  wtest::ScratchFolder scratch("itemdlg");
  OpenItemDlg d;
  struct Case {
    const char* name;
    const char* target;
    bool ok;
  };
  const Case cases[] = {
      {"Work", "", false}, {"Work", "x", true},  {"", "x", false},
      {"", "", false},     {"A", "\"C:\\p.exe\" -n", true},
  };
  for (const Case& c : cases) {
    d.Type(IDC_ITEM_NAME, c.name);
    d.Type(IDC_ITEM_TARGET, c.target);
    WCHECK_EQ(d.OkEnabled(), c.ok);
    WCHECK_STR(d.dlg.name, c.name);
    WCHECK_STR(d.dlg.target, c.target);
  }
  // While the target is typed the kind line waits.
  d.Type(IDC_ITEM_TARGET, scratch.Root().c_str());
  WCHECK_STR(d.KindLine(), "");

  // Enter or OK while the button is disabled keeps the dialog open.
  d.Type(IDC_ITEM_NAME, "");
  SendMessageA(d.hwnd(), WM_COMMAND, IDOK, 0);
  WCHECK(IsWindow(d.hwnd()));
}

WTEST(ItemDlg, PresetValuesAreShownWithTheirKind) {
  wtest::ScratchFolder scratch("itemdlg");
  std::string file = scratch.MakeFile("notes.txt");
  struct Case {
    std::string target;
    UINT kind;
  };
  // A folder counts with or without its final backslash, and a drive root counts too. The whole
  // text is looked up as one path, so a quoted file with arguments is missing. "*.txt" is missing
  // although notes.txt matches it: a lookup that expands wildcards would wrongly report a file.
  const Case cases[] = {
      {scratch.Root(), IDS_KIND_FOLDER},
      {scratch.Root() + "\\", IDS_KIND_FOLDER},
      {"C:\\", IDS_KIND_FOLDER},
      {file, IDS_KIND_FILE},
      {"\"" + file + "\" /p", IDS_KIND_MISSING},
      {scratch.Path("gone"), IDS_KIND_MISSING},
      {scratch.Path("*.txt"), IDS_KIND_MISSING},
  };
  for (const Case& c : cases) {
    // Each row needs a new dialog, since the kind line is set from the starting target and typing
    // does not update it.
    OpenItemDlg d("My favourite", c.target);
    WCHECK_STR(ItemText(d.hwnd(), IDC_ITEM_NAME), "My favourite");
    WCHECK_STR(ItemText(d.hwnd(), IDC_ITEM_TARGET), c.target);
    WCHECK_STR(d.dlg.name, "My favourite");
    WCHECK_STR(d.dlg.target, c.target);
    WCHECK_STR(ItemText(d.hwnd(), IDC_ITEM_KIND), Kind(c.kind));
    WCHECK(d.OkEnabled());
  }
}

WTEST(ItemDlg, TextsLongerThanAPathAreRefusedAtTheLimit) {
  OpenItemDlg d;
  std::string tooLong(300, 'a');
  // EM_REPLACESEL obeys the control's text limit as typing does, whereas setting the text, as Type
  // does, would bypass it. Of the 300 characters 259 remain, which with the ending null fill a
  // buffer of MAX_PATH (260).
  SendMessageA(d.dlg.Item(IDC_ITEM_TARGET), EM_REPLACESEL, FALSE, (LPARAM)tooLong.c_str());
  SendMessageA(d.dlg.Item(IDC_ITEM_NAME), EM_REPLACESEL, FALSE, (LPARAM)tooLong.c_str());
  WCHECK_EQ(d.dlg.target.size(), (size_t)MAX_PATH - 1);
  WCHECK_EQ(d.dlg.name.size(), (size_t)MAX_PATH - 1);
}

WTEST(ItemDlg, ModalOkReturnsTheTypedTexts) {
  Setup();
  CItemDlg dlg;
  dlg.name = "Old name";
  dlg.target = "C:\\old";
  HWND shown = nullptr;
  ModalDriver driver({
      [&] {
        shown = dlg.hwnd();
        return shown && IsWindowVisible(shown);
      },
      [&] {
        SetDlgItemTextA(shown, IDC_ITEM_NAME, "Projects");
        SetFocus(GetDlgItem(shown, IDC_ITEM_TARGET));
        SetDlgItemTextA(shown, IDC_ITEM_TARGET, "D:\\Projects\\2024");
        SetFocus(GetDlgItem(shown, IDOK));
        Click(shown, IDOK);
        return true;
      },
  });
  WCHECK_EQ(dlg.DoModal(nullptr), (INT_PTR)IDOK);
  WCHECK(driver.Finished());
  WCHECK_STR(dlg.name, "Projects");
  WCHECK_STR(dlg.target, "D:\\Projects\\2024");
  WCHECK_STR(dlg.kindText, Kind(IDS_KIND_MISSING));
}

WTEST(ItemDlg, FolderChooserStartsInCurrentDirAndFillsTheFields) {
  wtest::ScratchFolder scratch("itemdlg");
  std::string first = scratch.MakeFolder("First");
  std::string second = scratch.MakeFolder("Second");
  SetCurrentDirectoryA(scratch.Root().c_str());
  std::string before = CurrentDirectory();
  TheApp().currentDir = first;
  OpenItemDlg d("Kept", "");

  // Cancelled: nothing changes. (It also comes first because the first folder
  // chooser of a process ignores its start selection under Wine.)
  HWND chooser = nullptr;
  std::vector<ModalDriver::Step> steps;
  OpenChooser(steps, d.hwnd(), IDC_ITEM_CHOOSE_FOLDER, chooser);
  EndChooser(steps, chooser, IDCANCEL);
  RunSteps(steps);
  WCHECK_STR(d.dlg.name, "Kept");
  WCHECK_STR(d.dlg.target, "");
  WCHECK_STR(d.KindLine(), "");
  WCHECK_STR(TheApp().currentDir, first);
  WCHECK_STR(CurrentDirectory(), before);

  // Confirmed at once: the chooser started in CurrentDir.
  steps.clear();
  OpenChooser(steps, d.hwnd(), IDC_ITEM_CHOOSE_FOLDER, chooser);
  EndChooser(steps, chooser, IDOK);
  RunSteps(steps);
  WCHECK_STR(d.dlg.target, first);
  std::printf("  chosen %s: name \"%s\"\n", first.c_str(), d.dlg.name.c_str());
  WCHECK_STR(d.dlg.name, "First");
  WCHECK_STR(ItemText(d.hwnd(), IDC_ITEM_TARGET), first);
  WCHECK_STR(ItemText(d.hwnd(), IDC_ITEM_NAME), d.dlg.name);
  WCHECK_STR(ItemText(d.hwnd(), IDC_ITEM_KIND), Kind(IDS_KIND_FOLDER));
  WCHECK(d.OkEnabled());
  WCHECK_STR(TheApp().currentDir, first);
  WCHECK_STR(CurrentDirectory(), before);

  // Another folder chosen becomes the start of the next choice.
  steps.clear();
  OpenChooser(steps, d.hwnd(), IDC_ITEM_CHOOSE_FOLDER, chooser);
  steps.push_back([&] {
    SendMessageA(chooser, BFFM_SETSELECTIONA, TRUE, (LPARAM)second.c_str());
    return true;
  });
  EndChooser(steps, chooser, IDOK);
  RunSteps(steps);
  WCHECK_STR(d.dlg.target, second);
  WCHECK_STR(d.dlg.name, LastName(second));
  WCHECK_STR(TheApp().currentDir, second);

  d.Type(IDC_ITEM_TARGET, "elsewhere");
  steps.clear();
  OpenChooser(steps, d.hwnd(), IDC_ITEM_CHOOSE_FOLDER, chooser);
  EndChooser(steps, chooser, IDOK);
  RunSteps(steps);
  WCHECK_STR(d.dlg.target, second);
  WCHECK_STR(CurrentDirectory(), before);

  // A drive root keeps its drive for a name (Windows' chooser names it, as
  // "Local Disk (C:)").
  steps.clear();
  OpenChooser(steps, d.hwnd(), IDC_ITEM_CHOOSE_FOLDER, chooser);
  steps.push_back([&] {
    SendMessageA(chooser, BFFM_SETSELECTIONA, TRUE, (LPARAM) "C:\\");
    return true;
  });
  EndChooser(steps, chooser, IDOK);
  RunSteps(steps);
  std::printf("  chosen %s: name \"%s\"\n", d.dlg.target.c_str(), d.dlg.name.c_str());
  WCHECK_STR(d.dlg.target, "C:\\");
  const std::string& name = d.dlg.name;
  WCHECK(name == "C:" || (name.size() > 4 && name.compare(name.size() - 4, 4, "(C:)") == 0));
}

WTEST(ItemDlg, FileChooserFillsPathTitleAndKind) {
  wtest::ScratchFolder scratch("itemdlg");
  std::string file = scratch.MakeFile("report.txt");
  // The starting target is a quoted command with arguments and not a plain path; the chooser still
  // has to open with it.
  OpenItemDlg d("Old", "\"C:\\x.exe\" -y");

  HWND chooser = nullptr;
  std::vector<ModalDriver::Step> steps;
  OpenChooser(steps, d.hwnd(), IDC_ITEM_CHOOSE_FILE, chooser);
  steps.push_back([&] {
    // The full path goes straight into the chooser's name box, so no folder has to be browsed. The
    // target receives that path, the name only its last part, "report.txt".
    SendMessageA(chooser, CDM_SETCONTROLTEXT, trv::filedlg::kNameCombo, (LPARAM)file.c_str());
    return true;
  });
  EndChooser(steps, chooser, IDOK);
  RunSteps(steps);
  WCHECK_STR(d.dlg.target, file);
  WCHECK_STR(d.dlg.name, "report.txt");
  WCHECK_STR(ItemText(d.hwnd(), IDC_ITEM_TARGET), file);
  WCHECK_STR(ItemText(d.hwnd(), IDC_ITEM_KIND), Kind(IDS_KIND_FILE));

  // The name is changed first, so a cancelled chooser that still filled the fields would show by
  // putting "report.txt" back.
  d.Type(IDC_ITEM_NAME, "Kept");
  steps.clear();
  OpenChooser(steps, d.hwnd(), IDC_ITEM_CHOOSE_FILE, chooser);
  EndChooser(steps, chooser, IDCANCEL);
  RunSteps(steps);
  WCHECK_STR(d.dlg.name, "Kept");
  WCHECK_STR(d.dlg.target, file);
}

WTEST(ItemDlg, HelpWithoutHelpFileDoesNothingAndClosingClosesHelp) {
  TheApp().helpFilePath = "C:\\Trevalis\\missing-help.chm";
  OpenItemDlg d("a", "b");
  // Counted before the click, so that a dialog left open by the help command would show as a
  // higher number.
  size_t dialogs = wtest::ThreadDialogs().size();
  SendMessageA(d.hwnd(), WM_COMMAND, MAKEWPARAM(IDC_ITEM_HELP, BN_CLICKED), 0);
  WCHECK(d.dlg.helpWindow == nullptr);
  WCHECK_EQ(wtest::ThreadDialogs().size(), dialogs);

  // A help window still open when the dialog goes is closed with it.
  HWND help = CreateWindowA("STATIC", "help", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr,
                            nullptr, nullptr, nullptr);
  // A plain window serves as the help window, since the dialog knows it by its handle alone. It
  // has no owner, so Windows would not destroy it along with the dialog; the dialog has to close
  // it.
  d.dlg.helpWindow = help;
  d.dlg.Destroy();
  WCHECK(!IsWindow(help));
  // Keeps a failed check from leaving the window behind for the tests that follow.
  if (IsWindow(help)) DestroyWindow(help);
}

WTEST(ItemDlg, EveryTextFitsItsControl) {
  OpenItemDlg d;
  const UINT kinds[] = {IDS_KIND_FOLDER, IDS_KIND_FILE, IDS_KIND_MISSING};
  for (UINT kind : kinds) {
    // The kind line changes at run time, so each of its texts is tried in turn. ClippedTexts looks
    // at the whole dialog, which covers the fixed labels as well, and the printed lines name the
    // text that failed.
    SetDlgItemTextA(d.hwnd(), IDC_ITEM_KIND, Kind(kind).c_str());
    std::vector<std::string> clipped = wtest::ClippedTexts(d.hwnd());
    for (const std::string& text : clipped) std::printf("  clipped: %s\n", text.c_str());
    WCHECK(clipped.empty());
  }
}
