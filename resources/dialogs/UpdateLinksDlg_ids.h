// Control ids of the link update dialog (IDD_UPDATE_LINKS), shared by its template and the program.
#pragma once

// One radio group, in this order: the chosen index is the link mode minus one.
#define IDC_LINKS_UPDATE_ONLY 1054
#define IDC_LINKS_MAKE_TEXT 1055
#define IDC_LINKS_DELETE 1056
#define IDC_LINKS_HELP 3
