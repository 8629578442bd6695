// Control ids of the file-dialog options page (IDD_OPTIONS), shared by its template and the program.
#pragma once

#define IDC_OPT_DETAILS 1064       // DetailesView 0x01
#define IDC_OPT_SIZE_COLUMNS 1229  // DetailesView 0x02
#define IDC_OPT_SORT_NONE 1230     // DetailesView bits 4..7: 0..3
#define IDC_OPT_SORT_COLUMN1 1057
#define IDC_OPT_SORT_COLUMN2 1058
#define IDC_OPT_SORT_COLUMN3 1059
#define IDC_OPT_SORT_ONCE 1233     // DetailesView 0x04 clear
#define IDC_OPT_SORT_TWICE 1234    // DetailesView 0x04 set
#define IDC_OPT_SORT_GROUP 1232    // frame of the sort choices
#define IDC_OPT_SORT_BY_LABEL 1238 // labels inside it, greyed with it
#define IDC_OPT_SORT_ORDER_LABEL 1239
#define IDC_OPT_CLICK_OFF 1235     // nWantClickDir 0..2
#define IDC_OPT_CLICK_EXPLORER 1236
#define IDC_OPT_CLICK_ANY 1237
#define IDC_OPT_RESIZE 1065        // ResizeFlags 0x01
#define IDC_OPT_WIDTH 1103         // ResizeWidth
#define IDC_OPT_HEIGHT 1105        // ResizeHeight
