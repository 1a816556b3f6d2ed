#!/usr/bin/env python3
"""How long the real program takes to notice network faults, against goals.

Plays rows of tests/scripts/network_faults.py (which check only what
happens, with bounds that catch a hang) several times and holds the time
each took against its goal:

  a killed peer (game or fake client): the survivor ends within 1.0 s;
  a client that does not greet: the next one is served within 2 s after
  the 5 s greeting time;
  a server that never answers, or answers odd lines only: the game gives
  up within 1.5 s after its 20 s reply time;
  an endless greeting: cut off within 2 s after the greeting time.

Usage: network_timings.py BUILD_DIR SOURCE_DIR [RUNS]   (port 5555 must be free)
Prints min / median / max per figure; exit status 1 when a figure misses
its goal or a row fails.
"""
import os
import shutil
import statistics
import sys
import tempfile

GREETING_S = 5
REPLY_S = 20
GOALS = {  # figure -> the most it may take, seconds
    "lost peer: server killed, the client ends": 1.0,
    "lost peer: client killed, the server ends": 1.0,
    "lost peer: a fake client killed, the server ends": 1.0,
    "a silent client dropped: the next one served after": GREETING_S + 2.0,
    "a silent server given up after": REPLY_S + 1.5,
    "a babbling server given up after": REPLY_S + 1.5,
    "an endless greeting cut off after": GREETING_S + 2.0,
}


def main():
    if len(sys.argv) not in (3, 4):
        print(__doc__)
        return 2
    build, source = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    runs = int(sys.argv[3]) if len(sys.argv) == 4 else 5
    sys.path.insert(0, os.path.join(source, "tests", "scripts"))
    import network_faults as faults
    faults.EXE = os.path.join(build, "dravolinth")
    faults.SOURCE = source
    # The quick rows as often as asked, the slow ones (the reply time is
    # 20 s) once or twice.
    rows = [(lambda w: faults.peer_killed(w, "server"), runs), (lambda w: faults.peer_killed(w, "client"), runs),
            (faults.fake_peer_killed, runs), (faults.silent_client, max(1, runs // 3)),
            (faults.silent_server, max(1, runs // 3)), (lambda w: faults.silent_server(w, True), max(1, runs // 3)),
            (faults.bad_greetings, max(1, runs // 3))]
    work = tempfile.mkdtemp(prefix="drav-timings-")
    failures = 0
    try:
        for row, times in rows:
            for _ in range(times):
                try:
                    row(work)
                except faults.Failure as e:
                    print("row failed:", e)
                    failures += 1
                shutil.rmtree(work, ignore_errors=True)
                os.mkdir(work)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("%-52s %5s %7s %7s %7s %7s" % ("figure", "runs", "min", "median", "max", "goal"))
    for name, goal in GOALS.items():
        values = faults.MEASURED.get(name, [])
        if not values:
            print("%-52s %5d %7s %7s %7s %7.1f  NOT MEASURED" % (name, 0, "-", "-", "-", goal))
            failures += 1
            continue
        worst = max(values)
        missed = worst > goal
        failures += missed
        print("%-52s %5d %7.2f %7.2f %7.2f %7.1f%s" % (name, len(values), min(values), statistics.median(values),
                                                      worst, goal, "  MISSED" if missed else ""))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
