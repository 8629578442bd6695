// An Explorer-type window ("CabinetWClass" with a shell view) for the recent
// scenario, with or without the address box (controls 40965 > 40965 > 41477):
//   scn_explorer_fixture box <title> <address>    the box is there from the start
//   scn_explorer_fixture late <title> <address>   the box appears on command 41477
//   scn_explorer_fixture none <title>             no box at all
// Runs until the window is closed. Exit code 0 then.
#include <windows.h>

#include <cstring>

#include "ScenarioLib.h"

namespace {

constexpr int ID_ADDRESS_BAR = 40965;
constexpr int ID_ADDRESS_BOX = 41477;

const char* g_address = "";
bool g_late = false;

HWND Child(HWND parent, const char* cls, int id, const char* text = "") {
  return CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE, 0, 0, 300, 24, parent,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr),
                         nullptr);
}

void AddAddressBox(HWND window) {
  if (GetDlgItem(window, ID_ADDRESS_BAR)) return;
  HWND bar = Child(Child(window, "Static", ID_ADDRESS_BAR), "Static", ID_ADDRESS_BAR);
  Child(bar, "Edit", ID_ADDRESS_BOX, g_address);
}

LRESULT CALLBACK CabinetProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_COMMAND && wParam == ID_ADDRESS_BOX && g_late) AddAddressBox(hwnd);
  if (msg == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv) {
  const char* mode = argc > 2 ? argv[1] : "";
  bool box = std::strcmp(mode, "box") == 0;
  g_late = std::strcmp(mode, "late") == 0;
  if (!((box || g_late) && argc == 4) && !(std::strcmp(mode, "none") == 0 && argc == 3))
    return scn::Fail("usage: scn_explorer_fixture box|late <title> <address> | none <title>");
  if (argc == 4) g_address = argv[3];

  WNDCLASSA wc = {};
  wc.lpfnWndProc = CabinetProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = "CabinetWClass";
  RegisterClassA(&wc);
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "SHELLDLL_DefView";
  RegisterClassA(&wc);
  HWND window = CreateWindowExA(0, "CabinetWClass", argv[2], WS_OVERLAPPEDWINDOW, 50, 50, 500, 300,
                                nullptr, nullptr, wc.hInstance, nullptr);
  Child(window, "SHELLDLL_DefView", 9);
  if (box) AddAddressBox(window);
  ShowWindow(window, SW_SHOW);

  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return 0;
}
