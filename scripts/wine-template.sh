#!/usr/bin/env bash
# Builds a Windows XP Wine prefix of <bits> (32 or 64) in <dir>; testbed.sh
# copies it for every run. Called by testbed.sh under its template lock, not by
# hand. Editing this file makes testbed.sh rebuild the template (its checksum is
# in the stamp).
#   wine-template.sh <dir> <bits>
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/wine-arch.sh"

dir="$1"
bits="$2"
loader="$(wine_arch_loader "$bits")"
# As the test bed's programs: no address-space randomisation, which now and
# then took the place of Wine's shared user data (docs/wine-notes.md).
start=()
setarch "$(uname -m)" -R true 2>/dev/null && start=(setarch "$(uname -m)" -R)
home="$dir.home"
rm -rf "$dir" "$home"
mkdir -p "$home"

export WINEPREFIX="$dir" WINEARCH="$(wine_arch_prefix_kind "$bits")" WINEDEBUG=-all
# No Mono/Gecko install prompts and no desktop menu entries.
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d"
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share"
export XDG_CACHE_HOME="$home/.cache"
unset DISPLAY WAYLAND_DISPLAY

timeout 180 "${start[@]}" "$loader" wineboot -i >/dev/null 2>&1

reg="$dir/drive_c/trv-template.reg"
# A 64-bit prefix refuses `winecfg -v winxp`; the registry value works in
# both (XP reports 5.1).
cat >"$reg" <<'EOF'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine]
"Version"="winxp"

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Decorated"="N"

[HKEY_CURRENT_USER\Software\Wine\WineDbg]
"ShowCrashDialog"=dword:00000000

[HKEY_CURRENT_USER\Software\Wine\DllOverrides]
"mscoree"=""
"mshtml"=""
"winemenubuilder.exe"=""
EOF
timeout 60 "${start[@]}" "$loader" regedit /S 'C:\trv-template.reg' >/dev/null 2>&1
rm -f "$reg"
timeout 60 wineserver -w

# wineboot links the user's shell folders to $HOME; make them plain folders so
# that every copy of the prefix is self-contained.
for link in "$dir"/drive_c/users/*/* "$dir"/drive_c/users/*/AppData/Roaming/Microsoft/Windows/*; do
  if [ -L "$link" ]; then
    rm "$link"
    mkdir "$link"
  fi
done
rm -rf "$home"

# This Wine's boot leaves C:\windows\Fonts empty although its registry points
# there: without Wine's own fonts (Tahoma, Marlett) title-bar buttons show
# letters instead of glyphs.
cp -n /usr/share/wine/fonts/* "$dir/drive_c/windows/Fonts/"

grep -q '"Version"="winxp"' "$dir/user.reg" || { echo "wine-template: registry settings missing" >&2; exit 1; }
