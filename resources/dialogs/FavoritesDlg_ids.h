// Control ids of the favourites page (IDD_FAVORITES), shared by its template and the program.
#pragma once

#define IDC_FAV_TEXT_BOX 1002      // hidden: text the control window appends
#define IDC_FAV_TREE 1004
#define IDC_FAV_SHOW_MENU 1009
#define IDC_FAV_CHOOSE_ROOT 1010
#define IDC_FAV_ADD 1015
#define IDC_FAV_NEW_SUBMENU 1017
#define IDC_FAV_NEW_SEPARATOR 1018
#define IDC_FAV_DELETE 1019
#define IDC_FAV_RENAME 1020
#define IDC_FAV_EDIT 1021
#define IDC_FAV_DESCRIPTION 1022
#define IDC_FAV_DELETE_ALL 1024
#define IDC_FAV_UPDATE_LINKS 1104
