// Control ids of the About box (IDD_ABOUT), shared by its template and the program.
#pragma once

#define IDC_ABOUT_MAIL 1034     // the build's e-mail address, drawn as a link; empty: none
#define IDC_ABOUT_WEB 1035      // the build's web address or the help file, drawn as a link
#define IDC_ABOUT_CONFIG 1207   // the configuration folder in use
#define IDC_ABOUT_CONFIG_NOTE 1208  // why it is not the folder asked for; empty when it is
#define IDC_ABOUT_VERSION 1218  // its template text is the format of the version
#define IDC_ABOUT_PACKAGE 1260  // the program's name and which package runs
#define IDC_ABOUT_SERVING 1261  // which programs are served; empty in the 32-bit package
