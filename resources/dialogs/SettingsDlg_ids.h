// Control ids of the settings page (IDD_SETTINGS), shared by its template and the program.
#pragma once

#define IDC_SET_TOPMOST 1226       // DisplayButtons 0x0001
#define IDC_SET_FAV_FILEDLG 1219   // 0x0002
#define IDC_SET_REC_FILEDLG 1221   // 0x0004
#define IDC_SET_FAV_EXPLORER 1220  // 0x0008
#define IDC_SET_REC_EXPLORER 1222  // 0x0010
#define IDC_SET_ROLLUP 1227        // 0x0020
#define IDC_SET_EXPLORE_VERB 1042  // 0x8000
#define IDC_SET_CLASSIC 1228       // bNoXpStyle
#define IDC_SET_TRAY_ICON 1040
#define IDC_SET_PIXELS_LEFT 1102
#define IDC_SET_MAX_PIXELS_LEFT 1107
