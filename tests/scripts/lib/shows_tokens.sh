#!/bin/sh
# shows_tokens.sh WINDOW: succeeds when the game window shows the
# first-player choice, that is the game is laid out and takes keys: down
# the middle column above the message-log panel, three runs of lit pixels
# at least 10 high (the three stacked tokens) on the black background of
# the game. The connection screen is light, and its farewell (during which
# the game takes no input) zooms its emblem over a dark blue: lit runs
# there, but no black. Needs ImageMagick.
# shows_tokens.sh --picture FILE: the same of a picture of the window (a
# column of it is enough: the middle one is read).
if [ "$1" = --picture ]; then
  picture=${2:?picture}
  eval "$(identify -format 'WIDTH=%w HEIGHT=%h' "$picture")" || exit 1
else
  window=${1:?window}
  picture=$(mktemp --suffix=.png) || exit 1
  trap 'rm -f "$picture"' EXIT
  import -window "$window" "$picture" 2> /dev/null || exit 1
  eval "$(xdotool getwindowgeometry --shell "$window")"
fi
convert "$picture" -crop "1x$((HEIGHT - 70))+$((WIDTH / 2))+0" +repage -depth 8 txt:- |
  awk -F'[(),]' '/^[0-9]/ {
      sum = $4 + $5 + $6
      if (sum > 90) { run++ } else { if (run >= 10) runs++; run = 0 }
      if (sum <= 30) black++
      pixels++
    }
    END { if (run >= 10) runs++; exit !(runs >= 3 && 4 * black > pixels) }'
