#!/usr/bin/env bash
# A change of look while windows are open: the buttons of a window and of a
# message box over it are drawn themed; the visual styles go off (as a
# switch to the Windows Classic look does) and both are drawn as classic push
# buttons at the next repaint, without a restart; the styles come back on and
# the buttons look exactly as they did before (no image of the old look is
# kept). Wine changes the look only for the process that asks, and repaints
# no frames at the change: the host switches itself and the frames are redrawn.
set -uo pipefail
source "$(dirname "$0")/lib/scenario.sh"
source "$(dirname "$0")/lib/buttons.sh"

scn_start
btn_start_host --size 400x300 --themed
btn_probe post "$hw" msgbox || scn_fail "post"
box="$(btn_find "Button Box")"
[ -n "$box" ] || scn_fail "the message box did not show"
btn_expect "$box" active=1 kinds=3400

redraw() {
  btn_probe post "$hw" redraw && btn_probe post "$box" redraw || scn_fail "post"
}

echo "themed"
btn_layout "$box" themed
btn_layout "$hw" themed
xdotool mousemove "$CAPTION_X" "$CAPTION_Y"
themed="$TESTBED_RUN/themed.png"
btn_wait_shows "$themed" 0 '#800000' || scn_fail "no stay-on-top pin"
cp "$themed" "$TESTBED_DIR/theme-change-themed.png"

echo "the visual styles go off"
btn_probe post "$hw" theme off || scn_fail "post"
redraw
btn_layout "$box" classic
btn_layout "$hw" classic
classic="$TESTBED_RUN/classic.png"
btn_wait_diff "$themed" "$classic" 0 differs || scn_fail "the stay-on-top button kept its themed look"
btn_shows "$classic" 1 '#000000' || scn_fail "no roll-up icon on the classic button"
cp "$classic" "$TESTBED_DIR/theme-change-classic.png"

echo "and on again"
btn_probe post "$hw" theme on || scn_fail "post"
redraw
btn_layout "$box" themed
btn_layout "$hw" themed
btn_wait_diff "$themed" "$TESTBED_RUN/again.png" 0 equals || scn_fail "the themed look did not come back as it was"
[ "$(btn_diff "$themed" "$TESTBED_RUN/again.png" 1)" -eq 0 ] || scn_fail "the roll-up button did not come back as it was"

btn_probe post "$box" syscommand 0xF060 || scn_fail "post"
btn_probe post "$hw" quit || scn_fail "post"
testbed_wait "$host" 20 || scn_fail "the host did not end cleanly (exit $?)"
scn_pass
