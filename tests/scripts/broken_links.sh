#!/bin/sh
# Two computer players play through a proxy that breaks their connection
# at random moments (see broken_links.py beside this script); every break
# is taken up again and the games end alike. The short run of the test
# suite; the long one is broken_links.py with more matches (docs/lockstep.md).
#
# Runs in a network namespace of its own where the system allows it.
# Usage: broken_links.sh BUILD_DIR SOURCE_DIR
build=$(cd "${1:?build dir}" && pwd) || exit 1
src=$(cd "${2:?source dir}" && pwd) || exit 1

. "$src/tests/scripts/lib/common.sh"
own_network "$0" "$build" "$src"

needs_tools "python3" python3
needs_executables "$build/dravolinth-bot"
exec python3 "$src/tests/scripts/broken_links.py" "$build" "$src" --matches 4 --games 2
