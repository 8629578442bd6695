#!/usr/bin/env bash
# Stay-on-top and roll-up on a plain window of our own process (whose system
# menu and window region only that process can read; classic buttons, by
# bNoXpStyle): buttons and
# system-menu items toggle both states and the images follow; a rolled
# window keeps its size, is maximised across the full width and unrolled by
# the control program's message; the three menu items follow SysTopmost and
# SysRollup; a press released outside a toggle only unpresses it; a quick
# double click is two presses, not a maximise.
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"
source "$(dirname "$0")/lib/buttons.sh"

scn_start
btn_start_host --size 600x400 --classic

# Menu bits: 1 separator, 2 stay-on-top, 4 its check, 8 roll-up, 16 its check, 32 at the end.
btn_expect "$hw" class=-1 active=1 kinds=3400 images=24-- topmost=0 rolled=0 rgn=none menu=43
btn_layout "$hw" classic
shot="$TESTBED_RUN/normal.png"
btn_wait_shows "$shot" 0 '#800000' '#FF0000' || scn_fail "no pin on the stay-on-top button"
btn_shows "$shot" 1 '#000000' || scn_fail "no triangle on the roll-up button"

echo "stay-on-top: button and system-menu item"
btn_click 0
btn_expect "$hw" topmost=1 images=34-- menu=47
btn_wait_diff "$shot" "$TESTBED_RUN/topmost.png" 0 differs || scn_fail "the stay-on-top image did not change"
btn_click 0
btn_expect "$hw" topmost=0 images=24-- menu=43
btn_probe post "$hw" syscommand 0xD210 || scn_fail "post"
btn_expect "$hw" topmost=1 images=34-- menu=47
btn_click 0
btn_expect "$hw" topmost=0 images=24-- menu=43

echo "roll-up: button, system-menu item, maximise, unroll message"
btn_click 1
btn_expect "$hw" rolled=strip rgn=full size=600x400 images=25-- menu=59
btn_click 1
btn_expect "$hw" rolled=0 rgn=none size=600x400 images=24-- menu=43
btn_probe post "$hw" syscommand 0xD220 || scn_fail "post"
btn_expect "$hw" rolled=strip rgn=full size=600x400 menu=59
# The strip follows the maximised width. (Wine then restores the window's
# size: it does so whenever a maximised window gets a region, with or
# without the hook library.)
btn_probe post "$hw" maximize || scn_fail "post"
btn_expect "$hw" rolled=strip rgn=maxfull
btn_probe post "$hw" restore || scn_fail "post"
btn_expect "$hw" maximized=0 rolled=strip
btn_probe post "$hw" place 100 80 600 400 || scn_fail "post"
btn_probe unroll "$hw" || scn_fail "the unroll message was not answered"
btn_expect "$hw" rolled=0 rgn=none images=24-- menu=43
btn_probe post "$hw" syscommand 0xD220 || scn_fail "post"
btn_expect "$hw" rolled=strip
btn_probe post "$hw" syscommand 0xD220 || scn_fail "post"
btn_expect "$hw" rolled=0 rgn=none

echo "system-menu items follow SysTopmost and SysRollup"
btn_probe set SysTopmost=0 && btn_probe post "$hw" redraw || scn_fail "set"
btn_expect "$hw" menu=41
btn_probe set SysRollup=0 && btn_probe post "$hw" redraw || scn_fail "set"
btn_expect "$hw" menu=0
btn_probe set SysTopmost=1 SysRollup=1 && btn_probe post "$hw" redraw || scn_fail "set"
btn_expect "$hw" menu=43

echo "a press released outside a toggle only unpresses it"
btn_layout "$hw" classic
btn_wait_shows "$shot" 0 '#800000' '#FF0000' || scn_fail "no pin on the stay-on-top button"
sleep 0.7
xdotool mousemove "${BTN_CX[0]}" "${BTN_CY[0]}" mousedown 1
btn_expect "$hw" pressed=1
btn_wait_diff "$shot" "$TESTBED_RUN/pressed.png" 0 differs || scn_fail "the held button was not drawn pressed"
xdotool mousemove "${BTN_CX[0]}" $((BTN_CY[0] + 150))
btn_wait_diff "$shot" "$TESTBED_RUN/dragged.png" 0 equals || scn_fail "the button stayed pressed outside"
btn_expect "$hw" pressed=1
xdotool mouseup 1
btn_expect "$hw" pressed=0 topmost=0 pos=100,80 size=600x400
btn_wait_diff "$shot" "$TESTBED_RUN/released.png" 0 equals || scn_fail "the released button is not drawn normal"

echo "three quick clicks on a toggle are three presses"
sleep 0.7
xdotool mousemove "${BTN_CX[0]}" "${BTN_CY[0]}" click --repeat 3 --delay 120 1
btn_expect "$hw" topmost=1 maximized=0 pos=100,80
btn_click 0
btn_expect "$hw" topmost=0

echo "junk in the slot: a stale press and image numbers out of range"
btn_probe slot "$hw" pressed=77 image0=200 image1=9 || scn_fail "slot"
xdotool mousemove "$CAPTION_X" "$CAPTION_Y"
btn_expect "$hw" responsive=1
btn_click 0
btn_expect "$hw" topmost=1 pressed=0
btn_click 0
btn_expect "$hw" topmost=0

btn_probe post "$hw" quit || scn_fail "post"
testbed_wait "$host" 20 || scn_fail "the host did not end cleanly (exit $?)"
scn_pass
