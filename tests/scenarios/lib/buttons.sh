# Helpers of the title-bar button scenarios, on top of scenario.sh.
#   source lib/scenario.sh; source lib/buttons.sh

# Runs scn_button_probe; its output without carriage returns.
btn_probe() {
  testbed_wine "$(scn_program scn_button_probe)" "$@" | tr -d '\r'
  return "${PIPESTATUS[0]}"
}

btn_expect() {
  btn_probe expect "$@" || scn_fail "expected $*"
}

# Prints the handle of a visible window with the given title.
btn_find() {
  btn_probe find "$1" | awk '/^WINDOW/ {print $2}'
}

# Starts scn_button_host with a window titled "Button Host" and the given
# options (--size WxH, --classic, --themed); sets host (its pid) and hw (its
# window's handle).
btn_start_host() {
  testbed_wine_bg "$(scn_program scn_button_host)" --title "Button Host" "$@"
  host=$TESTBED_BG_PID
  hw="$(btn_find "Button Host")"
  [ -n "$hw" ] || scn_fail "the host window did not show"
}

# Starts notepad and opens its Open dialog; sets dlg (the dialog's handle).
btn_notepad_dialog() {
  testbed_wine_bg notepad
  dlg="$(btn_probe notepad-open | awk '/^WINDOW/ {print $2}')"
  [ -n "$dlg" ] || scn_fail "notepad's Open dialog did not show"
}

# Checks the strip of a window (optionally its style, classic or themed) and
# sets BTN_CX/BTN_CY (centre of button i on the screen), BTN_RECT (x y w h of
# button i) and CAPTION_X/CAPTION_Y (a caption point left of the strip).
btn_layout() {
  local out i kind x y w h
  out="$(btn_probe layout "$@")" || {
    echo "$out"
    scn_fail "button layout of $1"
  }
  echo "$out" | sed 's/^/  /'
  BTN_CX=() BTN_CY=() BTN_RECT=()
  while read -r _ i kind x y w h; do
    BTN_CX[$i]=$((x + w / 2)) BTN_CY[$i]=$((y + h / 2)) BTN_RECT[$i]="$x $y $w $h"
  done < <(echo "$out" | grep '^BUTTON ')
  read -r _ CAPTION_X CAPTION_Y < <(echo "$out" | grep '^CAPTION ')
}

# Clicks button i. Two clicks on one spot within the double-click time would
# make a double click; single clicks are kept apart.
BTN_LAST_CLICK=0
btn_click() {
  local now gap
  now=$(date +%s%N)
  gap=$(((now - BTN_LAST_CLICK) / 1000000))
  [ "$gap" -lt 700 ] && sleep "0.$(printf %03d $((700 - gap)))"
  xdotool mousemove "${BTN_CX[$1]}" "${BTN_CY[$1]}" click 1
  BTN_LAST_CLICK=$(date +%s%N)
}

# Crops button i out of a screenshot into <out>.
btn_crop() {
  local shot="$1" i="$2" out="$3" x y w h
  read -r x y w h <<<"${BTN_RECT[$i]}"
  "$TESTBED_CONVERT" "$shot" -crop "${w}x${h}+$x+$y" +repage "$out"
}

# Number of pixels in which button i differs between two screenshots.
btn_diff() {
  local a="$TESTBED_RUN/diff-a.png" b="$TESTBED_RUN/diff-b.png"
  btn_crop "$1" "$3" "$a"
  btn_crop "$2" "$3" "$b"
  compare -metric AE "$a" "$b" null: 2>&1 | cut -d' ' -f1
}

# Succeeds when button i of a screenshot shows every colour given (#RRGGBB)
# and at most a quarter of it is the caption's colour.
btn_shows() {
  local shot="$1" i="$2" x y w h caption colour share histogram
  shift 2
  read -r x y w h <<<"${BTN_RECT[$i]}"
  histogram="$("$TESTBED_CONVERT" "$shot" -crop "${w}x${h}+$x+$y" +repage -depth 8 -format %c histogram:info:-)"
  for colour in "$@"; do
    grep -qi " $colour " <<<"$histogram" || {
      echo "button $i lacks $colour"
      return 1
    }
  done
  caption="$(testbed_pixel "$shot" "$CAPTION_X" "$CAPTION_Y")"
  share="$("$TESTBED_CONVERT" "$shot" -crop "${w}x${h}+$x+$y" +repage -fill black +opaque "$caption" \
    -fill white -opaque "$caption" -format '%[fx:int(100*mean)]' info:)"
  [ "$share" -le 25 ] || {
    echo "button $i is ${share}% caption colour $caption"
    return 1
  }
}

# Polls up to 5 s, scaled (a window's pixels reach the screen a moment after
# it painted) until a screenshot <shot> shows button i with the given colours.
btn_wait_shows() {
  local shot="$1" i
  for ((i = 0; i < $(testbed_scaled 25); i++)); do
    testbed_screenshot "$shot"
    btn_shows "$@" >/dev/null && return 0
    sleep 0.2
  done
  btn_shows "$@"
}

# Polls up to 5 s, scaled, until button i of a new screenshot <shot> differs
# from (`differs`) or equals (`equals`) the same button in <reference>.
btn_wait_diff() {
  local reference="$1" shot="$2" i="$3" want="$4" n k
  for ((k = 0; k < $(testbed_scaled 25); k++)); do
    testbed_screenshot "$shot"
    n="$(btn_diff "$reference" "$shot" "$i")"
    [ "$want" = differs ] && [ "${n:-0}" -gt 0 ] && return 0
    [ "$want" = equals ] && [ "${n:-1}" -eq 0 ] && return 0
    sleep 0.2
  done
  echo "button $i: $n pixels differ from $reference"
  return 1
}

# Polls up to 5 s, scaled, until no button of the strip laid out last shows
# any of the colours given (#RRGGBB) in a new screenshot <shot>.
strip_wait_plain() {
  local shot="$1" i k colour
  shift
  for ((k = 0; k < $(testbed_scaled 25); k++)); do
    testbed_screenshot "$shot"
    local shown=""
    for i in "${!BTN_RECT[@]}"; do
      for colour in "$@"; do
        btn_shows "$shot" "$i" "$colour" >/dev/null 2>&1 && shown="button $i shows $colour"
      done
    done
    [ -z "$shown" ] && return 0
    sleep 0.2
  done
  echo "$shown"
  return 1
}
