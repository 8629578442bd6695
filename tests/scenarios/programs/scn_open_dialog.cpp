// Shows a real Open dialog (explorer style) for another program to find.
//   scn_open_dialog <title> <initial folder>
// Exit code: 0 when the dialog was cancelled, 2 when a file was chosen,
// 1 when the dialog failed.
#include <windows.h>

#include "ScenarioLib.h"

int main(int argc, char** argv) {
  if (argc != 3) return scn::Fail("usage: scn_open_dialog <title> <initial folder>");
  char file[MAX_PATH] = "";
  OPENFILENAMEA ofn = {};
  ofn.lStructSize = sizeof ofn;
  ofn.lpstrFilter = "All files (*.*)\0*.*\0";
  ofn.lpstrFile = file;
  ofn.nMaxFile = sizeof file;
  ofn.lpstrTitle = argv[1];
  ofn.lpstrInitialDir = argv[2];
  ofn.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
  scn::Log("scn_open_dialog: showing \"%s\" in %s", argv[1], argv[2]);
  if (GetOpenFileNameA(&ofn)) {
    scn::Log("scn_open_dialog: chosen %s", file);
    return 2;
  }
  DWORD error = CommDlgExtendedError();
  if (error) return scn::Fail("GetOpenFileNameA failed, CommDlgExtendedError %lu", error);
  scn::Log("scn_open_dialog: cancelled");
  return 0;
}
