// Control ids of the hot-key and menu page (IDD_HOTKEYS), shared by its template and the program.
#pragma once

#define IDC_KEY_FAVORITES 1068     // wFavKey, wFavMod
#define IDC_KEY_RECENT 1069        // wRecKey, wRecMod
#define IDC_KEY_MAX_RECENT 1025    // nMaxRecent
#define IDC_KEY_RECENT_PATH 1106   // RecentPath
#define IDC_KEY_RECENT_SORT 1107   // RecentSort
#define IDC_KEY_RECENT_FROM_WIN 1110
#define IDC_KEY_RECENT_NUMBERS 1073  // bRecAddNum
#define IDC_KEY_SYS_TOPMOST 1108   // SysTopmost
#define IDC_KEY_SYS_ROLLUP 1109    // SysRollup
