// Control ids of the system's file dialogs, as their templates give them:
// the hook library recognises, resizes and navigates dialogs by them, and the
// tests build and probe dialogs with them. OS-free: no windows.h here.
#pragma once

namespace trv {
namespace filedlg {

constexpr int kToolbarArea = 1088;  // toolbar; the current folder's text in two-list dialogs
constexpr int kTypeLabel = 1089;    // "Files of type"
constexpr int kNameLabel = 1090;    // "File name"
constexpr int kLookInLabel = 1091;  // "Look in"; "Drives" in two-list dialogs
constexpr int kFileList = 1120;     // the files of two-list dialogs
constexpr int kShellView = 1121;    // the shell view; the folder list in two-list dialogs
constexpr int kTypeCombo = 1136;    // file type
constexpr int kLookInCombo = 1137;  // look in; drives in two-list dialogs
constexpr int kNameCombo = 1148;    // file name, Explorer-style dialogs
constexpr int kNameEdit = 1152;     // file name, two-list dialogs (hidden in Explorer-style ones)
constexpr int kPlacesBar = 1184;    // the places bar of Explorer-style dialogs

}  // namespace filedlg
}  // namespace trv
