#!/usr/bin/env bash
# The package a user installs. The installer, silently: every file of the
# program folder under Program Files (the 64-bit package's 32-bit companion
# among them), the uninstaller, the Start-menu
# entries, the Run value and the uninstall entry. Trevix starts from the
# installed folder and serves notepad's Open dialog. The uninstaller,
# silently: it ends the running Trevix with -quit, removes every program
# file, the entries and values, and keeps every settings folder; with
# /REMOVESETTINGS it deletes the settings folders INSTALL.LOG names, and of
# what else the log names (roots, system folders, ".." paths, wildcards,
# files, folders without settings.cfg) nothing.
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"
source "$(dirname "$0")/lib/buttons.sh"

testbed_start
dist="$(testbed_dist_dir)"
"$TESTBED_REPO/installer/package.sh" "$dist" "$TESTBED_RUN/package" >/dev/null || scn_fail "packaging failed"
setup="$(ls "$TESTBED_RUN"/package/Trevalis-*-setup.exe)"
pf="$TESTBED_C/Program Files/Trevalis"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Trevalis'
run_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Run'

reg_has() { testbed_wine reg query "$@" >/dev/null 2>&1; }
start_menu_entry() { find "$TESTBED_C" -path '*Programs/Trevalis/Trevalis.lnk' 2>/dev/null | head -1; }

install_silently() {
  testbed_wine "$setup" /S || scn_fail "the installer failed (exit $?)"
  (cd "$dist" && find . -type f) | while read -r f; do
    [ -f "$pf/$f" ] || scn_fail "not installed: $f"
  done
  # The 64-bit package carries the 32-bit companion beside Trevix; the 32-bit one does not.
  if [ "$TESTBED_ARCH" = 64 ]; then
    [ -f "$pf/TrevixH32.exe" ] && [ -f "$pf/TrevixH32.dll" ] || scn_fail "the 64-bit package has no companion"
  else
    [ ! -e "$pf/TrevixH32.exe" ] && [ ! -e "$pf/TrevixH32.dll" ] || scn_fail "the 32-bit package has a companion"
  fi
  [ -f "$pf/Uninstall.exe" ] || scn_fail "no uninstaller"
  [ -n "$(start_menu_entry)" ] || scn_fail "no Start-menu entry"
  testbed_wine reg query "$run_key" /v Trevalis 2>/dev/null | grep -qF 'C:\Program Files\Trevalis\Trevix.exe' ||
    scn_fail "no Run value for the installed program"
  reg_has "$uninstall_key" /v UninstallString || scn_fail "no uninstall entry"
}

# The uninstaller copies itself away and returns at once: wait for its work.
uninstall_silently() {
  testbed_wine "$pf/Uninstall.exe" /S "$@" || scn_fail "the uninstaller failed (exit $?)"
  local i
  for ((i = 0; i < 300; i++)); do
    [ ! -e "$pf" ] && ! reg_has "$uninstall_key" && return 0
    sleep 0.1
  done
  find "$pf" >&2
  scn_fail "the uninstaller left the program folder or its entry behind"
}

# INSTALL.LOG as the control program appends it, with a settings folder in
# the middle of lines that must never lead to a deletion.
settings_folder() {
  mkdir -p "$1" && echo "nMaxRecent = 8" >"$1/settings.cfg" && echo keep >"$1/favourite.QZ00"
}
write_log() {
  local c="$TESTBED_C"
  settings_folder "$c/cfg-a"
  settings_folder "$c/cfg-c"
  mkdir -p "$c/cfg-b" "$c/cfg-e" "$c/cfg-wild"
  echo keep >"$c/cfg-e/favourite.QZ00"
  settings_folder "$c/cfg-wild"
  echo "nMaxRecent = 8" >"$c/windows/settings.cfg"
  echo "nMaxRecent = 8" >"$c/settings.cfg"
  echo "not a folder" >"$c/cfg-file"
  printf '%s\r\n' "" "Non-System File: " "File Tree: C:\\*.*" \
    "Non-System File: " "File Tree: C:\\windows\\*.*" \
    "File Tree: C:\\cfg-b\\..\\cfg-c\\*.*" "File Tree: C:\\cfg-file\\*.*" \
    "File Tree: cfg-a\\*.*" "File Tree: C:\\cfg-w*\\*.*" "File Tree: C:\\cfg-e\\*.*" \
    "File Tree: C:\\cfg-a" "File Tree: C:\\Program Files\\*.*" \
    "Non-System File: " "File Tree: C:\\cfg-a\\*.*" >"$pf/INSTALL.LOG"
}
expect_untouched() {
  local c="$TESTBED_C" f
  for f in windows/settings.cfg settings.cfg cfg-b cfg-c/settings.cfg cfg-c/favourite.QZ00 \
    cfg-e/favourite.QZ00 cfg-wild/settings.cfg cfg-file windows/notepad.exe; do
    [ -e "$c/$f" ] || scn_fail "the uninstaller deleted C:\\$f"
  done
}

echo "install, then Trevix from the installed folder serves notepad's Open dialog"
install_silently
cd "$pf"
testbed_wine_bg 'C:\Program Files\Trevalis\Trevix.exe'
trevix=$TESTBED_BG_PID
testbed_wine "$(scn_program scn_startup_probe)" expect-hidden || scn_fail "the installed Trevix did not come up"
# Not from the program folder: a process's current folder cannot be removed.
cd "$TESTBED_C"
btn_notepad_dialog
btn_expect "$dlg" class=1 active=1
btn_probe post "$dlg" syscommand 0xF060 || scn_fail "cannot close the Open dialog"

echo "silent uninstall: Trevix ended, program files gone, settings kept"
write_log
uninstall_silently
testbed_wait "$trevix" 20 || scn_fail "Trevix was not ended by the uninstaller (exit $?)"
[ -z "$(start_menu_entry)" ] || scn_fail "the Start-menu entry is left"
! reg_has "$run_key" /v Trevalis || scn_fail "the Run value is left"
[ -f "$TESTBED_C/cfg-a/settings.cfg" ] || scn_fail "a silent uninstall deleted a settings folder"
expect_untouched

echo "silent uninstall with /REMOVESETTINGS: only the settings folder goes"
install_silently
write_log
uninstall_silently /REMOVESETTINGS
[ ! -e "$TESTBED_C/cfg-a" ] || scn_fail "the settings folder C:\\cfg-a was kept"
expect_untouched
scn_pass
