// Control ids of the control window (IDD_CONTROL), shared by its template and the program.
#pragma once

#define IDC_HIDE_BUTTON 1011
#define IDC_ABOUT_BUTTON 1012
#define IDC_EXIT_BUTTON 1026
#define IDC_STATUS_LINE 1028
#define IDC_HELP_BUTTON 1038
#define IDC_PAGE_TABS 1043
#define IDC_HEADER_TOGGLE 1240
