#!/bin/sh
# failed_tests.sh LOG: from the console output of a test stage, the result
# line of every test that did not pass and the last lines of what it printed
# (CTest's --output-on-failure block), so that the end of a long run says
# what failed; the last lines of LOG when it names no failed test (a build
# that broke, a stage without CTest).
# Each block runs from a result line that is not "Passed" to the next line
# CTest prints about another test.
LOG=$1
KEEP=${FAILED_TEST_LINES:-60}
awk -v keep="$KEEP" '
  function flush() {
    if (n == 0) return
    from = n > keep ? n - keep + 1 : 1
    if (from > 1) print "   [" from - 1 " earlier lines left out]"
    for (i = from; i <= n; i++) print lines[i]
    n = 0
  }
  /Test +#[0-9]+: / && /\*\*\*|Not Run|\(Failed\)|\(Timeout\)/ {
    flush(); found = 1; inblock = 1; print; next
  }
  /^ *Start +[0-9]+: / || /Test +#[0-9]+: / || /^[0-9]+% tests passed/ {
    flush(); inblock = 0; next
  }
  inblock { lines[++n] = $0 }
  END { flush(); exit found ? 0 : 1 }
' "$LOG" || tail -n 40 "$LOG"
