// What scn_button_host and scn_button_probe agree on.
#pragma once
#include <windows.h>

constexpr UINT kMsgMenuState = WM_APP + 1;
constexpr UINT kMsgRegion = WM_APP + 2;
constexpr UINT kMsgMessageBox = WM_APP + 3;
constexpr UINT kMsgQuit = WM_APP + 4;
constexpr UINT kMsgTheme = WM_APP + 5;  // wParam 1: visual styles on, 0: off

constexpr UINT kIdSeparator = 0xD20F;
constexpr UINT kIdTopmost = 0xD210;
constexpr UINT kIdRollup = 0xD220;

// kMsgMenuState bits.
constexpr int kMenuSeparator = 0x01;
constexpr int kMenuTopmost = 0x02;
constexpr int kMenuTopmostChecked = 0x04;
constexpr int kMenuRollup = 0x08;
constexpr int kMenuRollupChecked = 0x10;
constexpr int kMenuAtEnd = 0x20;  // the present items close the menu, in order
