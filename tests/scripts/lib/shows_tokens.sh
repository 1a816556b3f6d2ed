#!/bin/sh
# shows_tokens.sh WINDOW: succeeds when the game window shows the
# first-player choice, that is the game is laid out and takes keys: down
# the middle column above the message-log panel, three runs of lit pixels
# at least 10 high (the three stacked tokens) on the dark background of
# the game (the connection screen is light). Needs ImageMagick.
window=${1:?window}
picture=$(mktemp --suffix=.png) || exit 1
trap 'rm -f "$picture"' EXIT
import -window "$window" "$picture" 2> /dev/null || exit 1
eval "$(xdotool getwindowgeometry --shell "$window")"
convert "$picture" -crop "1x$((HEIGHT - 70))+$((WIDTH / 2))+0" +repage -depth 8 txt:- |
  awk -F'[(),]' '/^[0-9]/ {
      lit = ($4 + $5 + $6 > 90)
      if (lit) { run++ } else { dark++; if (run >= 10) runs++; run = 0 }
      pixels++
    }
    END { if (run >= 10) runs++; exit !(runs >= 3 && 4 * dark > pixels) }'
