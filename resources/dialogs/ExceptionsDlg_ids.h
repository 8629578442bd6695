// Control and string ids of the exceptions page (IDD_EXCEPTIONS), shared by its template and the program.
#pragma once

#define IDC_EXC_LIST 1212
#define IDC_EXC_ADD 1209
#define IDC_EXC_REMOVE 1210
#define IDC_EXC_IGNORE 1227        // flag 0x01
#define IDC_EXC_NO_TOPMOST 1228    // flag 0x02
#define IDC_EXC_RESIZE_HEIGHT 1225 // flag 0x04
#define IDC_EXC_RESIZE_WIDTH 1224  // flag 0x08
#define IDC_EXC_NO_FAVREC 1223     // flag 0x10
#define IDC_EXC_NO_ROLLUP 1229     // flag 0x20
#define IDC_EXC_RESIZE_LABEL 1231  // hidden with the five boxes above

// Said when a program is added to a full table (%d: its size).
#define IDS_EXCEPTIONS_FULL 32860
