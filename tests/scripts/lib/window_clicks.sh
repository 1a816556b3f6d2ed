# Clicks on the objects of a real game window, each only once the window
# shows it where the game will look for it, and the focus for keys
# (sourced after common.sh).
#
# tools/snapshot lays out a scenario (tokens, lineup, deployment, ...) for
# side 1 with the game's own code, in a window of the game's size: the
# screen rectangle of every object and the picture. An object counts as
# shown when the window's pixels inside its rectangle match the picture's
# there; only then is it clicked, so a click never lands on an object that
# is still moving or fading in. Between clicks the pointer rests in the
# window's top left corner, where nothing lies (no information panel).
#
# The caller sets $snapshot (the tool), $work, $window (the game window's
# id) and makes $work/snap a run directory (run_dir). Needs xdotool and
# ImageMagick (import, convert, compare).

# scenario NAME: $work/snap/NAME.rects ("kind index left right top bottom")
# and NAME.png for the size of $window.
scenario() {
  eval "$(xdotool getwindowgeometry --shell "$window")"
  (cd "$work/snap" && "$snapshot" --side 1 --size "${WIDTH}x${HEIGHT}" --scenario "$1" --rects \
    --out "$work/snap/$1.png") > "$work/snap/$1.rects" 2> "$work/snap/$1.err" ||
    { fail "snapshot $1: $(tail -n 3 "$work/snap/$1.err")"; return 1; }
}

# crop_of SCENARIO KIND INDEX: "WxH+X+Y" of the object's rectangle inside
# the window, empty when the scenario does not show it.
crop_of() {
  awk -v k="$2" -v i="$3" -v w="$WIDTH" -v h="$HEIGHT" '$1 == k && $2 == i {
      l = $3 < 0 ? 0 : $3; r = $4 >= w ? w - 1 : $4; t = $5 < 0 ? 0 : $5; b = $6 >= h ? h - 1 : $6
      if (r > l && b > t) print (r - l + 1) "x" (b - t + 1) "+" l "+" t
    }' "$work/snap/$1.rects"
}

# shown SCENARIO KIND INDEX: the window shows the object as the scenario
# does: at most 5% of the rectangle's pixels differ by more than 10%.
shown() {
  crop=$(crop_of "$@")
  [ -n "$crop" ] || return 1
  import -window "$window" "$work/snap/window.png" 2> /dev/null || return 1
  convert "$work/snap/window.png" -crop "$crop" +repage "$work/snap/actual.png" &&
    convert "$work/snap/$1.png" -crop "$crop" +repage "$work/snap/expected.png" || return 1
  area=$(echo "$crop" | awk -F'[x+]' '{ print $1 * $2 }')
  differing=$(compare -metric AE -fuzz 10% "$work/snap/actual.png" "$work/snap/expected.png" null: 2>&1 |
    sed 's/[^0-9].*//')
  [ -n "$differing" ] && [ "$differing" -le $((area / 20)) ]
}

# click_on SCENARIO KIND INDEX: a left click in the middle of the object
# once the window shows it (within 30 s).
click_on() {
  ok || return 1
  crop=$(crop_of "$@")
  [ -n "$crop" ] || { fail "no $2 $3 on the screen in scenario $1"; return 1; }
  if ! wait_for 30 shown "$@"; then
    cp "$work/snap/window.png" "$work/snap/$1-$2-$3.actual.png" 2> /dev/null
    fail "the window never showed $2 $3 as in scenario $1"
    return 1
  fi
  click_now "$@"
}

# click_now SCENARIO KIND INDEX: a left click in the middle of the object
# without waiting for its picture: for a region while a piece is held,
# which the game marks where the piece may go (the board does not move).
click_now() {
  ok || return 1
  crop=$(crop_of "$@")
  [ -n "$crop" ] || { fail "no $2 $3 on the screen in scenario $1"; return 1; }
  point=$(echo "$crop" | awk -F'[x+]' '{ print int($3 + $1 / 2), int($4 + $2 / 2) }')
  xdotool mousemove --window "$window" $point click 1
  xdotool mousemove --window "$window" 0 0
}

# focus_window ID: keys go to the focused window (no window manager runs
# on the test display): the window gets the focus and the pointer.
focus_window() {
  xdotool mousemove --window "$1" 0 0
  xdotool windowfocus --sync "$1" 2> /dev/null
  wait_for 5 sh -c "[ \"\$(xdotool getwindowfocus)\" = \"$1\" ]" || fail "cannot focus window $1"
}
