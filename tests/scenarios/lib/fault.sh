# The fault scenarios that break something while a menu or a dialog is up
# (fault_*.sh), on top of scenario.sh and menu.sh.

# The test bed with Trevix running on settings of 7 pixels and the recent
# folders C:\one\ and C:\two\, and notepad's Open dialog with its buttons
# (MENU_WINDOW). Sets FAULT_TREVIX (Trevix's pid) and the paths of the probes
# `probe` (scn_startup_probe) and `fault` (scn_fault).
fault_start() {
  scn_start
  probe="$(scn_program scn_startup_probe)"
  fault="$(scn_program scn_fault)"
  MENU_EXE="$(scn_program scn_menu)"
  mkdir -p "$TESTBED_C/one" "$TESTBED_C/two"

  testbed_wine "$probe" prepare-settings default 7 'C:\one\' 'C:\two\' || scn_fail "no settings file"
  testbed_wine_bg Trevix.exe
  FAULT_TREVIX=$TESTBED_BG_PID
  testbed_wine "$probe" expect-pixels 7 || scn_fail "Trevix did not start"

  testbed_wine_bg notepad
  menu_window notepad-dialog name.txt >/dev/null || scn_fail "no Open dialog with buttons"
}
