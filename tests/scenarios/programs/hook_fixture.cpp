// Fixture windows for the hook scenarios: windows that carry the class names
// and control ids by which the hook library recognises the applications it
// serves, and windows it must leave alone. Every top-level window's title is
// "fx:<name>"; the program ends when all of them are closed.
//   hook_fixture kinds | corel | plain | many | msgbox | open | browse
// "many" shows a hidden window "fx:many" that opens one more plain window
// "fx:many:<n>" for each WM_APP it gets.
#include <windows.h>

#include <shlobj.h>

#include <cstdio>
#include <cstring>

#include "ScenarioLib.h"

namespace {

// Top() and TopDialog() add one for each window they manage to create, and the WM_DESTROY branches
// of both procedures take one off. The step to zero posts WM_QUIT, so a top-level window made any
// other way would upset the balance.
int g_openWindows;
int g_manyCount;

LRESULT CALLBACK FixtureProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_CLOSE) {
    DestroyWindow(hwnd);
    return 0;
  }
  // Child windows of the fixture classes run through this procedure too. They were never counted,
  // so the WS_CHILD test must come before the decrement, or closing one parent would take off
  // several.
  if (msg == WM_DESTROY && !(GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD) && --g_openWindows == 0)
    PostQuitMessage(0);
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Serves both the top-level dialogs and the child dialog in CorelBox(), hence the same WS_CHILD
// test. The dialogs are modeless, so they end with DestroyWindow and not EndDialog.
INT_PTR CALLBACK FixtureDlgProc(HWND hwnd, UINT msg, WPARAM, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG:
      return TRUE;
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return TRUE;
    case WM_DESTROY:
      if (!(GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD) && --g_openWindows == 0) PostQuitMessage(0);
      return FALSE;
    default:
      return FALSE;
  }
}

// An in-memory dialog template: a real "#32770" dialog with the given controls.
class DialogTemplate {
 public:
  // Writes the DLGTEMPLATE header word by word: style in words 0-1, extended style in 2-3, item
  // count in 4, then x, y, width and height in 5-8. The loop gives 10, 10, 300, 180 in dialog
  // units.
  DialogTemplate(DWORD style, const char* title) {
    Dword(style);
    Dword(0);
    Word(0);  // item count, kept by Item()
    for (int i = 0; i < 4; ++i) Word(i < 2 ? 10 : (i == 2 ? 300 : 180));
    Word(0);  // no menu
    Word(0);  // the dialog class
    Text(title);
  }
  DialogTemplate& Item(const char* cls, int id, DWORD style = 0) {
    while (size_ % 2) Word(0);  // items start on a DWORD
    Dword(WS_CHILD | WS_VISIBLE | style);
    Dword(0);
    // The id spreads the controls over a grid of 7 columns and 5 rows: id 1301 gives 1301 % 7 = 6
    // and 1301 % 5 = 1, so x = 125 and y = 34.
    Word(static_cast<WORD>(5 + (id % 7) * 20));
    Word(static_cast<WORD>(20 + (id % 5) * 14));
    Word(80);
    Word(12);
    Word(static_cast<WORD>(id));
    Text(cls);
    Word(0);  // no text
    Word(0);  // no creation data
    // Word 4 is the header's item count. The dialog manager creates just that many controls, so an
    // item written without this step would be ignored.
    ++words_[4];
    return *this;
  }
  // Creation fails and gives null if a control's class is not registered, so
  // RegisterFixtureClasses() and, for a tree view, InitTreeView() have to run first.
  HWND Create(HWND parent) const {
    return CreateDialogIndirectParamA(GetModuleHandleA(nullptr), reinterpret_cast<const DLGTEMPLATE*>(words_),
                                      parent, FixtureDlgProc, 0);
  }

 private:
  void Word(WORD w) { words_[size_++] = w; }
  // Low word first, as a little-endian DWORD lies in memory.
  void Dword(DWORD d) {
    Word(LOWORD(d));
    Word(HIWORD(d));
  }
  void Text(const char* s) {
    // The do-while also writes the terminating zero, so "" becomes a single zero word. The cast
    // through unsigned char keeps a byte above 127 from being sign-extended.
    do Word(static_cast<WORD>(static_cast<unsigned char>(*s))); while (*s++);
  }
  // The template must start on a DWORD boundary. With the array aligned to 4, an even size_ means
  // an aligned position, which Item() relies on when it pads. Header and items together must fit
  // in 1024 words.
  alignas(4) WORD words_[1024] = {};
  int size_ = 0;
};

const DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;

// A top-level fixture dialog, hidden until shown.
HWND TopDialog(const DialogTemplate& t) {
  HWND w = t.Create(nullptr);
  if (w) ++g_openWindows;
  return w;
}

void Register(const char* cls) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = FixtureProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = cls;
  RegisterClassA(&wc);
}

// Hidden until its children exist: the library looks at a window once, when
// it first shows.
HWND Top(const char* cls, const char* name, DWORD style = WS_OVERLAPPEDWINDOW, DWORD exStyle = 0) {
  static int n;
  char title[64];
  std::snprintf(title, sizeof title, "fx:%s", name);
  // Staggers the windows: the tenth (n = 9) lands at x = 60, y = 290, and a position comes back
  // after 40 windows.
  int x = 20 + (n % 8) * 40, y = 20 + (n % 10) * 30;
  ++n;
  HWND w = CreateWindowExA(exStyle, cls, title, style, x, y, 480, 320, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
  if (w) ++g_openWindows;
  return w;
}

// For a child window the menu argument of CreateWindowEx carries the control id. The new window is
// returned so that calls can be nested to build grandchildren.
HWND Child(HWND parent, const char* cls, int id, DWORD style = 0, const char* text = "") {
  return CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, 10 + (id % 7) * 30, 40 + (id % 5) * 25,
                         120, 22, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                         GetModuleHandleA(nullptr), nullptr);
}

HWND WithControls(HWND parent, const int* ids, int count) {
  for (int i = 0; i < count; ++i) Child(parent, "Static", ids[i]);
  return parent;
}

template <size_t N>
HWND TopWithControls(const char* cls, const char* name, const int (&ids)[N]) {
  return WithControls(Top(cls, name), ids, N);
}

// Shows the window without activating it, so the focus stays where it was.
void Show(HWND w) { ShowWindow(w, SW_SHOWNOACTIVATE); }

void RegisterFixtureClasses() {
  const char* classes[] = {
      "bosa_sdm_Microsoft Word 8", "bosa_sdm_Mso96", "bosa_sdm_XL9", "bosa_sdm_XL10", "TfFileDlg",
      "TdxSavedComboBox", "CabinetWClass", "ExploreWClass", "dopus.lister", "ZZEXPLORERPLUSZZ",
      "XCabinetWClass", "SHELLDLL_DefView", "WinRarWindow", "AfxOleControl42", "Photoshop",
      "TrvFxPlain", "TrvFxPanel",
  };
  for (const char* c : classes) Register(c);
}

void InitTreeView() {
  HMODULE comctl = LoadLibraryA("comctl32.dll");
  typedef void(WINAPI * InitFn)();
  if (auto init = reinterpret_cast<InitFn>(GetProcAddress(comctl, "InitCommonControls"))) init();
}

// A "#32770" dialog as a Corel/WordPerfect file box has it: a child dialog
// with a folder combo box (its edit box is 1001) and an OLE control.
HWND CorelBox() {
  DialogTemplate outer(kDialogStyle, "fx:corel");
  HWND dlg = TopDialog(outer);
  DialogTemplate inner(WS_CHILD | WS_VISIBLE, "");
  inner.Item("ComboBox", 1300, CBS_DROPDOWN).Item("AfxOleControl42", 1301);
  inner.Create(dlg);
  return dlg;
}

// Unlike Top(), this takes the whole title, "fx:" included.
template <size_t N>
HWND DialogWithControls(const char* title, const int (&ids)[N]) {
  DialogTemplate t(kDialogStyle, title);
  for (int id : ids) t.Item("Static", id);
  return TopDialog(t);
}

void ShowKinds() {
  static const int office97[] = {39, 36, 44}, office97alt[] = {48, 51, 56}, office2000[] = {45, 48, 53},
                   officexp[] = {51, 54, 59}, dlg5013[] = {5020, 5013, 5015, 4101},
                   dlg13006[] = {13008, 13006, 13009, 13002, 13007, 13001};
  HWND w[32];
  int n = 0;
  w[n++] = TopWithControls("bosa_sdm_Microsoft Word 8", "office97", office97);
  w[n++] = TopWithControls("bosa_sdm_Mso96", "office97alt", office97alt);
  w[n++] = TopWithControls("bosa_sdm_XL9", "office2000", office2000);
  w[n++] = TopWithControls("bosa_sdm_XL10", "officexp", officexp);
  w[n] = Top("TfFileDlg", "tfiledlg");
  Child(w[n], "Static", 7);
  // The inner call returns the combo box, which becomes the parent of the edit box. n moves on
  // only here, after both children of this window are placed.
  Child(Child(w[n++], "TdxSavedComboBox", 8), "Edit", 1001);
  const char* explorers[][2] = {{"CabinetWClass", "cabinet"},     {"ExploreWClass", "explore"},
                                {"dopus.lister", "dopus"},        {"ZZEXPLORERPLUSZZ", "explorerplus"},
                                {"XCabinetWClass", "notexplorer"}};
  for (auto& e : explorers) {
    w[n] = Top(e[0], e[1]);
    Child(w[n++], "SHELLDLL_DefView", 9);
  }
  w[n] = Top("WinRarWindow", "winrar");
  Child(Child(w[n++], "TrvFxPanel", 15), "Static", 16);
  w[n++] = CorelBox();
  w[n++] = DialogWithControls("fx:dlg5013", dlg5013);
  w[n++] = DialogWithControls("fx:dlg13006", dlg13006);
  // Registers SysTreeView32, which the next dialog needs to be created at all.
  InitTreeView();
  DialogTemplate browse(kDialogStyle, "fx:browse");
  browse.Item("Static", 14147).Item("SysTreeView32", 14145);
  w[n++] = TopDialog(browse);
  w[n++] = Top("TrvFxPlain", "plain");
  w[n++] = Top("Photoshop", "photoshop");
  w[n++] = Top("TrvFxPlain", "tool", WS_OVERLAPPEDWINDOW, WS_EX_TOOLWINDOW);
  w[n++] = Top("TrvFxPlain", "nosysmenu", WS_OVERLAPPED | WS_CAPTION | WS_THICKFRAME);
  w[n] = Top("TrvFxPlain", "parent");
  Child(w[n++], "TrvFxPlain", 10, WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, "fx:child");
  // Showing comes last, when every window has its full set of children.
  for (int i = 0; i < n; ++i) Show(w[i]);
}

LRESULT CALLBACK ManyProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_APP) {
    char name[32];
    std::snprintf(name, sizeof name, "many:%d", ++g_manyCount);
    Show(Top("TrvFxPlain", name));
    // A caller using SendMessage gets the number of the new window back: the first WM_APP opens
    // "fx:many:1" and returns 1.
    return g_manyCount;
  }
  return FixtureProc(hwnd, msg, wParam, lParam);
}

void ShowMany() {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = ManyProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "TrvFxMany";
  RegisterClassA(&wc);
  // Top() counts the hidden window as well, so the program runs on after the plain windows are
  // closed, until this one is closed too.
  Top("TrvFxMany", "many", WS_OVERLAPPED);  // stays hidden
}

int RunLoop() {
  MSG msg;
  // Ends on WM_QUIT (0) and also on an error (-1), which a plain non-zero test would take for a
  // message.
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return 0;
}

int ShowOpenDialog() {
  char file[MAX_PATH] = "";
  OPENFILENAMEA ofn = {};
  ofn.lStructSize = sizeof ofn;
  // The filter list ends with two zeros: the one written here and the literal's own.
  ofn.lpstrFilter = "All files (*.*)\0*.*\0";
  ofn.lpstrFile = file;
  ofn.nMaxFile = sizeof file;
  ofn.lpstrTitle = "fx:open";
  ofn.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING;
  GetOpenFileNameA(&ofn);
  return 0;
}

int ShowBrowseDialog() {
  typedef LPITEMIDLIST(WINAPI * BrowseFn)(BROWSEINFOA*);
  auto browse = reinterpret_cast<BrowseFn>(GetProcAddress(LoadLibraryA("shell32.dll"), "SHBrowseForFolderA"));
  if (!browse) return scn::Fail("hook_fixture: no SHBrowseForFolderA");
  typedef HRESULT(WINAPI * CoInitializeFn)(void*);
  if (auto init = reinterpret_cast<CoInitializeFn>(GetProcAddress(LoadLibraryA("ole32.dll"), "CoInitialize")))
    init(nullptr);
  BROWSEINFOA bi = {};
  // This is the text shown above the tree, not the caption of the dialog.
  bi.lpszTitle = "fx:browse";
  bi.ulFlags = BIF_STATUSTEXT;
  browse(&bi);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const char* what = argc > 1 ? argv[1] : "";
  RegisterFixtureClasses();
  // The message box and the two common dialogs run their own modal loops and are not in
  // g_openWindows, so these modes return before RunLoop(), where no WM_QUIT would reach them. The
  // comma drops the button id and makes the exit code 0.
  if (!std::strcmp(what, "msgbox")) return MessageBoxA(nullptr, "fixture", "fx:msgbox", MB_OK), 0;
  if (!std::strcmp(what, "open")) return ShowOpenDialog();
  if (!std::strcmp(what, "browse")) return ShowBrowseDialog();
  if (!std::strcmp(what, "kinds"))
    ShowKinds();
  else if (!std::strcmp(what, "corel"))
    Show(CorelBox());
  else if (!std::strcmp(what, "plain"))
    Show(Top("TrvFxPlain", "plain"));
  else if (!std::strcmp(what, "many"))
    ShowMany();
  else
    return scn::Fail("usage: hook_fixture kinds | corel | plain | many | msgbox | open | browse");
  return RunLoop();
}
