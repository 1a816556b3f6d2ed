#!/bin/sh
# A person at the game window plays the computer opponent until the first
# fight, and reads everything from the window's pictures: the status line
# above the log (shown without F2) says what to do; a piece picked up marks
# the regions it may enter; the fight's result writes its line to the log.
#
# The window is the server (-s) and plays side 1; the computer player
# connects as a client, takes the token to move first and plays side 0.
# The person deploys five pieces, presses ready and then, whenever the
# status line asks, moves a piece forward (into a region the window marks
# once the piece is picked up), or chooses a fight card, until the status
# line shows a fight's result.
#
# The computer player's own choices follow its seed (-r:9): its first move
# leaves this player a turn before the first fight.
#
# The status is told by comparing the window's status line with the
# pictures tools/snapshot draws of every status text (same window size,
# same drawing); a region is marked when its middle looks different once a
# piece is held. Each input waits for what it must show (a picture, or the
# line arriving at the computer player, which prints every line it
# applies). Screenshots of the new elements are kept in build/guide-shots/.
#
# The game always uses TCP port 5555: when it can, the script runs in a
# network namespace of its own; CTest also holds the port5555 lock for it.
# Needs a display, xdotool, ImageMagick and the snapshot tool.
# Usage: gui_first_fight.sh BUILD_DIR SOURCE_DIR
build=$(cd "${1:?build dir}" && pwd) || exit 1
src=$(cd "${2:?source dir}" && pwd) || exit 1

. "$src/tests/scripts/lib/common.sh"
own_network "$0" "$build" "$src"

game="$build/dravolinth"
bot="$build/dravolinth-bot"
snapshot="$build/snapshot"
needs_executables "$game" "$bot" "$snapshot"
needs_tools "xdotool, imagemagick" xdotool import compare convert

CLEANUP_PIDS="game_pid bot_pid"
game_pid="" bot_pid=""
start_work
run_dir "$work/gui"
run_dir "$work/snap"
mkdir "$work/bot" "$work/status" || exit 1
cp "$src/assets/drav.dat" "$work/bot/" || exit 1
shots="$build/guide-shots"
mkdir -p "$shots" || exit 1

# Status texts by index (two per phase: may act, waits).
MY_TURN=0 CHOOSE_TARGET=2 CHOOSE_CARD=4 RESULT=6 RESULT_WAIT=7 CARD_MOVE=8 DEFENDER_OPTION=12
DEPLOY=18 GAME_OVER=24 GAME_OVER_WAIT=25

printed() { grep -q -E -- "$2" "$work/$1/out"; }
applied() { grep -q -E -- "^Lines [0-9]+ [0-9]+ [0-9a-f]+: (.* \| )?S $1( \||$)" "$work/bot/out"; }

# snap SCENARIO [OPTIONS]: side 1's view of the scenario, its rectangles
# and its picture.
snap() {
  name=$1
  shift
  (cd "$work/snap" && "$snapshot" --side 1 --size "${WIDTH}x${HEIGHT}" --scenario "$name" --rects "$@" \
    --out "$work/snap/$name$tag.png") > "$work/snap/$name$tag.rects" 2> /dev/null
}
# rect SCENARIO KIND INDEX [SHRINK]: the object's rectangle as an
# ImageMagick geometry, cut to the window; with SHRINK only its middle
# (width and height divided by SHRINK).
rect() {
  awk -v k="$2" -v i="$3" -v s="${4:-1}" -v w="$WIDTH" -v h="$HEIGHT" '$1 == k && $2 == i {
      l = $3 < 0 ? 0 : $3; r = $4 > w ? w : $4; t = $5 < 0 ? 0 : $5; b = $6 > h ? h : $6
      cw = int((r - l) / s); ch = int((b - t) / s)
      print cw "x" ch "+" int(l + (r - l - cw) / 2) "+" int(t + (b - t - ch) / 2); exit }' "$work/snap/$1.rects"
}
centre() {
  awk -v k="$2" -v i="$3" '$1 == k && $2 == i {print int(($3 + $4) / 2), int(($5 + $6) / 2); exit}' \
    "$work/snap/$1.rects"
}
# area GEOMETRY: its pixel count.
area() { echo "$1" | sed 's/+.*//; s/x/ * /' | xargs expr; }
# differ A B GEOMETRY: pixels of the two pictures that differ inside GEOMETRY.
differ() {
  convert "$1" -crop "$3" +repage "$work/a.png" && convert "$2" -crop "$3" +repage "$work/b.png" || return 1
  compare -metric AE -fuzz 10% "$work/a.png" "$work/b.png" null: 2>&1 | sed 's/[^0-9].*//'
}
# same A B GEOMETRY: at most 2 % of the pixels differ.
same() { n=$(differ "$@"); [ -n "$n" ] && [ $((n * 50)) -le "$(area "$3")" ]; }
shot() { import -window "$window" "$1" 2> /dev/null; }
# rest: the pointer where nothing lies (no information panel).
rest() { xdotool mousemove --window "$window" 2 2; }
click_at() { xdotool mousemove --window "$window" $1 click 1; rest; }

# strips: each status picture's status line cut out once.
strips() {
  while read -r word index geometry; do
    [ "$word" = status ] || continue
    convert "$work/status/status-$index.png" -crop "$geometry" +repage "$work/status/strip-$index.png" || return 1
  done < "$work/status.list"
}
# status: the index of the status text the window's status line shows now
# (empty when none matches).
status() {
  shot "$work/now.png" || return 1
  cut_for=""
  while read -r word index geometry; do
    [ "$word" = status ] || continue
    if [ "$geometry" != "$cut_for" ]; then
      convert "$work/now.png" -crop "$geometry" +repage "$work/now-strip.png" || return 1
      cut_for=$geometry
    fi
    n=$(compare -metric AE -fuzz 10% "$work/now-strip.png" "$work/status/strip-$index.png" null: 2>&1 |
      sed 's/[^0-9].*//')
    if [ -n "$n" ] && [ $((n * 50)) -le "$(area "$geometry")" ]; then
      echo "$index"
      return 0
    fi
  done < "$work/status.list"
}
# status_is INDEX...: the status line shows one of these texts.
status_is() {
  now=$(status)
  for want in "$@"; do [ "$now" = "$want" ] && return 0; done
  return 1
}
# steady FILE: two pictures in a row alike (nothing moving), the last kept.
steady() {
  shot "$work/steady-a.png" && sleep 0.3 && shot "$1" &&
    same "$work/steady-a.png" "$1" "${WIDTH}x$((HEIGHT - 60))+0+0"
}

(cd "$work/gui" && exec "$game" -s -n:Ann > out 2> err) &
game_pid=$!
wait_for "$HANG" has_window "$game_pid" || fail "the game opened no window"
window=$(window_of "$game_pid")
if ok; then
  eval "$(xdotool getwindowgeometry --shell "$window")"
  tag=""
  for scenario in tokens lineup deployment play; do snap "$scenario" || fail "snapshot: no $scenario"; done
  tag="-held"
  snap lineup --hold 9 || fail "snapshot: no lineup with piece 9 held"
  tag=""
  (cd "$work/snap" && "$snapshot" --side 1 --size "${WIDTH}x${HEIGHT}" --scenario deployment \
    --status-pictures "$work/status" --out "$work/snap/unused.png") > "$work/status.list" 2> /dev/null &&
    strips || fail "snapshot: no status pictures"
fi

if ok; then
  (cd "$work/bot" && exec "$bot" -c:127.0.0.1 -n:Computer -d:150 -r:9 -t:1 -v > out 2> err) &
  bot_pid=$!
  wait_for "$HANG" printed gui "permission granted" || fail "the game accepted no client"
  wait_for "$HANG" shows_tokens "$window" || fail "the game shows no first-player tokens"
fi

if ok; then
  click_at "$(centre tokens button 0)"  # move second: this player takes side 1
  wait_for "$HANG" applied "P 0" || fail "the computer player did not receive the token"
  wait_for "$HANG" printed gui "^Srand:" || fail "no game started"
  # The status line says what to do, nobody pressed F2.
  wait_for "$HANG" status_is $DEPLOY || fail "the status line does not ask to deploy"
  shot "$shots/status-line-deployment.png"
fi

if ok; then
  # Piece 9 picked up: region 1 looks as the snapshot with piece 9 held
  # draws it (marked), and did not before.
  held=$(rect lineup-held region 1 2)
  shot "$work/before.png"
  same "$work/before.png" "$work/snap/lineup-held.png" "$held" &&
    fail "region 1 looks marked before a piece is picked up"
  click_at "$(centre lineup piece 9)"
  held_shown() { shot "$work/now.png" && same "$work/now.png" "$work/snap/lineup-held.png" "$held"; }
  wait_for "$HANG" held_shown || fail "no region is marked while piece 9 is held"
  cp "$work/now.png" "$shots/marks-deployment.png"
  click_at "$(centre lineup region 1)"
  wait_for "$HANG" applied "W 9 1 [0-9]+" || fail "piece 9 did not reach region 1"
  region=2
  # The others: each picked up (no longer where the lineup has it), then
  # put down.
  lineup_piece() { shot "$work/now.png" && same "$work/now.png" "$work/snap/lineup.png" "$(rect lineup piece $1)"; }
  picked_up() { ! lineup_piece "$1"; }
  for piece in 10 11 12 13; do
    ok || break
    wait_for "$HANG" lineup_piece $piece || { fail "piece $piece is not shown in the lineup"; break; }
    click_at "$(centre lineup piece $piece)"
    wait_for "$HANG" picked_up $piece || { fail "piece $piece was not picked up"; break; }
    click_at "$(centre lineup region $region)"
    wait_for "$HANG" applied "W $piece $region [0-9]+" || fail "piece $piece did not reach region $region"
    region=$((region + 1))
  done
fi

if ok; then
  ready_shown() { shot "$work/now.png" && same "$work/now.png" "$work/snap/deployment.png" "$(rect deployment button 4)"; }
  wait_for "$HANG" ready_shown || fail "no ready button"
  click_at "$(centre deployment button 4)"
  wait_for "$HANG" applied "R 4" || fail "the computer player did not receive the ready button"
fi

# Where this player's pieces stand (piece:region), from the lines applied.
places="9:1 10:2 11:3 12:4 13:5"
place_of() { for pr in $places; do [ "${pr%%:*}" = "$1" ] && echo "${pr#*:}"; done; }
moved() { places="$(for pr in $places; do [ "${pr%%:*}" = "$1" ] || echo "$pr"; done) $1:$2"; }
holds_own() { for pr in $places; do [ "${pr#*:}" = "$1" ] && return 0; done; return 1; }

# One turn of this player: the piece standing farthest forward (not the key
# piece, which could walk home and end the game) is picked up; of the
# regions that look different once it is held, the farthest forward
# without a piece of this player's is where it goes.
play_turn() {
  best="" from=-1
  for pr in $places; do
    p=${pr%%:*} r=${pr#*:}
    [ "$p" = 9 ] && continue
    [ "$r" -gt "$from" ] && best=$p from=$r
  done
  wait_for "$HANG" steady "$work/before.png" || { fail "the board never came to rest"; return 1; }
  click_at "$(centre lineup region "$from")"
  # The piece rises and the marks show: wait for a change, then for rest.
  lifted() { steady "$work/held.png" && ! same "$work/before.png" "$work/held.png" "$(rect lineup region "$from" 2)"; }
  wait_for "$HANG" lifted || { fail "no piece was picked up in region $from"; return 1; }
  to=-1 marked=0
  r=0
  while [ $r -lt 16 ]; do
    if [ $r -ne "$from" ] && ! same "$work/before.png" "$work/held.png" "$(rect lineup region $r 2)"; then
      marked=$((marked + 1))
      holds_own $r || to=$r
    fi
    r=$((r + 1))
  done
  [ $marked -gt 0 ] || { fail "no region is marked while the piece in region $from is held"; return 1; }
  [ "$to" -ge 0 ] || { fail "every marked region holds a piece of this player"; return 1; }
  [ -f "$shots/marks-turn.png" ] || cp "$work/held.png" "$shots/marks-turn.png"
  click_at "$(centre lineup region "$to")"
  wait_for "$HANG" applied "M [0-9]+ $to [0-9]+" || { fail "no move into region $to"; return 1; }
  p=$(grep -o -E "S M [0-9]+ $to [0-9]+" "$work/bot/out" | tail -n 1 | cut -d' ' -f3)
  moved "$p" "$to"
}

# A fight card of this player's that neither retreats nor is put aside.
choose_card() {
  cp "$work/now.png" "$shots/choosing-a-card.png"
  for card in 11 12 13 14 15 18 16; do
    before=$(status)
    at=$(centre play card $card)
    [ -n "$at" ] || continue  # not in its hand
    click_at "$at"
    changed() { ! status_is "$before"; }
    wait_for 20 changed && return 0
  done
  fail "no fight card was taken"
}

# grey_in_log: pixels of the log's rows in the colour of system lines
# (the input line's row left out), in $grey.
log_rows="${WIDTH}x38+0+$((HEIGHT - 52))"
grey_in_log() {
  shot "$work/now.png" &&
    grey=$(convert "$work/now.png" -crop "$log_rows" +repage -fuzz 8% -fill white -opaque "rgb(204,204,204)" \
      -fill black +opaque white -format "%[fx:int(mean*w*h)]" info:)
}
more_grey() { grey_in_log && [ "$grey" -gt $((grey_before + 100)) ]; }

turns=0
fought=""
grey_before=""
while ok && [ -z "$fought" ] && [ $turns -lt 40 ]; do
  wait_for "$HANG" status_is $MY_TURN $CHOOSE_TARGET $CHOOSE_CARD $DEFENDER_OPTION $RESULT $RESULT_WAIT \
    $CARD_MOVE $GAME_OVER $GAME_OVER_WAIT ||
    { fail "the status line never asked this player to act (status '$(status)')"; break; }
  if [ -z "$grey_before" ]; then
    grey_in_log && grey_before=$grey
    cp "$work/now.png" "$shots/status-line-turn.png"
  fi
  echo "status $now"
  case "$now" in
    $MY_TURN) play_turn; turns=$((turns + 1)) ;;
    $CHOOSE_CARD | $DEFENDER_OPTION) choose_card ;;
    $RESULT | $RESULT_WAIT | $GAME_OVER | $GAME_OVER_WAIT) fought=yes ;;
    *) fail "status $now: a choice this script does not make" ;;
  esac
done
if ok && [ -z "$fought" ]; then fail "no fight in $turns turns"; fi

if ok; then
  # The result is shown: the fight's line stands in the log (system grey
  # in the log's rows, more than before the fight).
  wait_for "$HANG" more_grey || fail "the fight's line is not in the log ($grey grey pixels, $grey_before before)"
  cp "$work/now.png" "$shots/fight-line.png"
fi

if ok; then
  kill "$bot_pid"
  if wait_for "$HANG" ended "$game_pid"; then
    wait "$game_pid"; status=$?; game_pid=""
    [ "$status" -eq 0 ] || fail "the game ended with status $status after the computer player left"
    if printed gui "WARNING"; then fail "the game refused a message: $(grep WARNING "$work/gui/out" | head -n 3)"; fi
  else
    fail "the game still runs without its peer"
  fi
fi

if ! ok; then
  [ -f "$work/now.png" ] && cp "$work/now.png" "$shots/at-failure.png"
  show_outputs gui bot
  exit 1
fi
echo "window against the computer player until the first fight ($turns turns): status line, marks and the fight's line shown"
