#!/bin/sh
# The scripts' test that the game shows its first-player tokens (and so
# takes clicks and keys) on stored middle columns of the game window: the
# connection screen, two frames of its farewell (which drops every input:
# an emblem zoomed over dark blue, lit runs on no black) and the tokens on
# the game's black. Taking a farewell frame for the tokens made a click on
# a token go nowhere. Needs ImageMagick.
# Usage: token_column.sh BUILD_DIR SOURCE_DIR
src=$(cd "${2:?source dir}" && pwd) || exit 1
. "$src/tests/scripts/lib/common.sh"
needs_tools imagemagick convert identify

columns="$src/tests/fixtures/token_column"
for case in "connection-screen no" "farewell-emblem-1 no" "farewell-emblem-2 no" "tokens yes"; do
  set -- $case
  if "$src/tests/scripts/lib/shows_tokens.sh" --picture "$columns/$1.png"; then seen=yes; else seen=no; fi
  [ "$seen" = "$2" ] || fail "$1: tokens seen: $seen, expected $2"
done
ok || exit 1
echo "tokens told from the connection screen and its farewell"
