# Steps against a running Trevix from another process, for the scenarios of
# the favourites and of the control window (sourced after scenario.sh):
#   e2e ARGS...    scn_e2e_trevix: requests, shortcuts, compiles, tabs, sizes
#   page ARGS...   scn_favpage: the favourites page, its tree and its menu
#   wait_tree T    polls up to 5 s until the favourites tree reads T
#   drag_grip DX DY  drags the control window's size grip

e2e() {
  testbed_wine "$(scn_program scn_e2e_trevix)" "$@" | tr -d '\r'
  return "${PIPESTATUS[0]}"
}

page() {
  testbed_wine "$(scn_program scn_favpage)" "$@"
}

# A change that reaches the program by a posted request or through its
# watcher shows in the tree a moment later.
wait_tree() {
  local i
  for ((i = 0; i < $(testbed_scaled 25); i++)); do
    page expect-tree "$1" >/dev/null && return 0
    sleep 0.2
  done
  page expect-tree "$1"
}

# Drags the size grip by dx, dy with the mouse, at a hand's pace: on a loaded
# machine Wine enters its sizing loop some time after the button goes down, and
# moves that arrive before it are lost.
drag_grip() {
  local gx gy
  read -r gx gy < <(e2e grip) || scn_fail "no size grip"
  xdotool mousemove "$gx" "$gy" mousedown 1 sleep 0.3 mousemove $((gx + $1 / 2)) $((gy + $2 / 2)) \
    sleep 0.2 mousemove $((gx + $1)) $((gy + $2)) sleep 0.3 mouseup 1
  testbed_wine "$(scn_program scn_control_probe)" expect-visible >/dev/null
}
