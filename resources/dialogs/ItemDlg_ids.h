// Control ids of the favourite item dialog (IDD_ITEM), shared by its template and the program.
#pragma once

#define IDC_ITEM_NAME 1029
#define IDC_ITEM_TARGET 1030
#define IDC_ITEM_CHOOSE_FOLDER 1031
#define IDC_ITEM_CHOOSE_FILE 1032
#define IDC_ITEM_KIND 1033
#define IDC_ITEM_HELP 1039
