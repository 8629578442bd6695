// Control ids of the file-dialog options page (IDD_OPTIONS), shared by its template and the program.
#pragma once

#define IDC_OPT_DETAILS 1064       // DetailesView 0x01
#define IDC_OPT_SIZE_COLUMNS 1229  // DetailesView 0x02
#define IDC_OPT_SORT_NAME 1230     // DetailesView bits 4..7: 0..3, the column of the details view
#define IDC_OPT_SORT_SIZE 1057
#define IDC_OPT_SORT_TYPE 1058
#define IDC_OPT_SORT_DATE 1059
#define IDC_OPT_SORT_ASCENDING 1233   // DetailesView 0x04 clear: the column clicked once
#define IDC_OPT_SORT_DESCENDING 1234  // DetailesView 0x04 set: clicked twice
#define IDC_OPT_SORT_GROUP 1232    // frame of the sort choices
#define IDC_OPT_SORT_BY_LABEL 1238 // labels inside it, greyed with it
#define IDC_OPT_SORT_ORDER_LABEL 1239
#define IDC_OPT_CLICK_OFF 1235     // nWantClickDir 0..2
#define IDC_OPT_CLICK_EXPLORER 1236
#define IDC_OPT_CLICK_ANY 1237
#define IDC_OPT_RESIZE 1065        // ResizeFlags 0x01
#define IDC_OPT_WIDTH 1103         // ResizeWidth
#define IDC_OPT_HEIGHT 1105        // ResizeHeight
