// Numbers of the resources in TrvRes.dll. Plain #defines: read by the
// resource compiler and by the control program's C++ code alike.
#pragma once

// Dialog templates (one script each in dialogs/).
#define IDD_ABOUT 100
#define IDD_FAVORITES 102
#define IDD_ITEM 144
#define IDD_CONTROL 145
#define IDD_SETTINGS 146
#define IDD_UPDATE_LINKS 148
#define IDD_HOTKEYS 153
#define IDD_EXCEPTIONS 155
#define IDD_OPTIONS 156
#define IDD_HEADER 160

// HTML page shown first in the header panel.
#define IDR_HTML_HEADER 107

// Tray command menu: its first pop-up is shown; the last item is the default.
#define IDM_TRAY 131
#define ID_TRAY_QUIT 32773
#define ID_TRAY_SHOW 32776
#define ID_TRAY_ABOUT 1012  // the control window's About button
#define IDM_SYS_ABOUT 16    // About in the control window's system menu

// Window icon and tray icon while title-bar buttons are on; tray icon otherwise.
#define IDI_APP 128
#define IDI_APP_IDLE 2000

// Favourites tree images, in the order of the favourite kinds 0 to 4.
#define IDI_TREE_FOLDER 1000
#define IDI_TREE_FILE 1003
#define IDI_TREE_SUBMENU 1002
#define IDI_TREE_TEXT 140
#define IDI_TREE_SEPARATOR 141

// Link cursor of the About box.
#define IDC_LINK_HAND 146

// Strings. Where a text is copied into a fixed field of the shared block its
// limit (terminator included) is noted.
#define IDS_ABOUT_ITEM 101             // control window's system menu
#define IDS_FILTER_PROGRAMS 1004       // exceptions page file filter
#define IDS_FILTER_LIBRARIES 1005
#define IDS_FILTER_ALL_FILES 32813
#define IDS_SYS_TOPMOST 1006           // system-menu item, 64 bytes
#define IDS_SYS_ROLLUP 1007            // system-menu item, 64 bytes
#define IDS_MOVE_FAILED 32774
#define IDS_RENAME_FAILED 32775
#define IDS_OLE_INIT_FAILED 32777
// The configuration folder and settings.cfg: "%1" stands for the folder asked
// for (-cf or CfgDir), "%2" for the folder in use.
#define IDS_CFG_REFUSED 32850          // message box at start-up
#define IDS_CFG_NOTE_UNREACHABLE 32851 // status line and About box
#define IDS_CFG_NOTE_REFUSED 32852
#define IDS_SETTINGS_UNREADABLE 32853  // status line texts
#define IDS_SETTINGS_READ_LATE 32854
#define IDS_SETTINGS_NOT_SAVED 32855
#define IDS_CFG_FOREIGN 32870          // message box at start-up: %1's settings.cfg is another program's
#define IDS_CFG_NOTE_FOREIGN 32871
#define IDS_SETTINGS_FOREIGN 32872     // status line: settings.cfg is not ours, not saved over
#define IDS_FAVMENU_ORGANIZE 32778     // last entry of the favourites menu
#define IDS_FAVMENU_LEFT_OUT 32827     // favourites menu: disabled note, entries did not fit
#define IDS_DESC_FOLDER 32779          // favourites page description lines
#define IDS_DESC_UNREADABLE 32780
#define IDS_CONFIRM_EXIT 32781
#define IDS_DESC_FILE 32782
#define IDS_DESC_SUBMENU 32783
#define IDS_DESC_TEXT 32784
#define IDS_DESC_SEPARATOR 32785
#define IDS_NEW_SUBMENU 32786          // name of a new submenu: must be a valid file name
#define IDS_KIND_FOLDER 32787          // item dialog: what the target is
#define IDS_KIND_FILE 32788
#define IDS_KIND_MISSING 32789
#define IDS_CONFIRM_DELETE_ALL 32790
#define IDS_STATUS_DELETED 32791       // status line texts
#define IDS_STATUS_READY 32792
#define IDS_STATUS_EDITING 32793
#define IDS_STATUS_ADDED 32794
#define IDS_STATUS_NOT_ADDED 32795
// Deleting where there is no Recycle Bin, failures of the favourites page
// with the store's reason, and each tab's status line.
#define IDS_CONFIRM_PERMANENT_DELETE 32900
#define IDS_CONFIRM_DELETE_ALL_PERMANENT 32901
#define IDS_STATUS_DELETED_PERMANENTLY 32902
#define IDS_STATUS_NOT_DELETED 32903
#define IDS_ADD_FAILED 32904
#define IDS_EDIT_FAILED 32905
#define IDS_DELETE_FAILED 32906
#define IDS_STATUS_CHANGED 32907
#define IDS_STATUS_NOT_CHANGED 32908
#define IDS_STORE_FILE_REFUSED 32909
#define IDS_STORE_NO_FREE_NAME 32910
#define IDS_STORE_LEVEL_FULL 32911
#define IDS_STORE_PATH_TOO_LONG 32912
#define IDS_STORE_BAD_REQUEST 32913
#define IDS_STATUS_SETTINGS_TAB 32914
#define IDS_STATUS_OPTIONS_TAB 32915
#define IDS_STATUS_KEYS_TAB 32916
#define IDS_STATUS_EXCEPTIONS_TAB 32917
#define IDS_ABOUT_PACKAGE32 32918     // About box: which package runs
#define IDS_ABOUT_PACKAGE64 32919
#define IDS_ABOUT_SERVES_BOTH 32920   // the 64-bit package with its companion running
#define IDS_ABOUT_NOT_SERVED 32921    // the 64-bit package whose companion could not run
#define IDS_ABOUT_NOT_SERVED_HERE 32922  // the 64-bit package under Wine
#define IDS_ABOUT_HELP_LINK 32950     // About box: the link to the help file without a web address
// What a request from a file dialog's menu or a second start did; "%1" is
// the favourite's name or the target as given.
#define IDS_NOTICE_ALREADY_FAVORITE 32940
#define IDS_NOTICE_NOT_FOUND 32941
#define IDS_NOTICE_NOT_ADDED 32942
#define IDS_NOTICE_REMOVED_RECYCLED 32943
#define IDS_NOTICE_REMOVED_FOR_GOOD 32944
#define IDS_NOTICE_KEPT 32945
#define IDS_NOTICE_NOT_REMOVED 32946
#define IDS_BROWSE_TARGET 32800        // item dialog folder chooser title
#define IDS_HOOK_LIBRARY_FAILED 32801
#define IDS_FAV_ADD_LABEL 32821        // favourites menu, 16 bytes
#define IDS_FAV_KNOWN_LABEL 32822      // favourites menu, 16 bytes; must not begin with 32821
#define IDS_RECENT_SUBMENU 32823       // tray menu
#define IDS_ROOT_BROWSE 32824          // favourites root chooser
#define IDS_ROOT_COPY_QUESTION 32825
#define IDS_ROOT_REFUSED 32826
#define IDS_ROOT_REPLACE_QUESTION 32873  // "%1": the other program's settings.cfg
#define IDS_ROOT_COPY_FAILED 32874
#define IDS_NAME_NOT_IN_CODE_PAGE 32828  // a favourite refused: its target came through as '?
