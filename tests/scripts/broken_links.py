#!/usr/bin/env python3
"""Two computer players, each a process of its own, play whole games
through a TCP proxy that breaks their connection at random moments: in the
middle of a line, in both directions at once, right after a first-player
token, a card of a fight or an undo request (each player asks to take back
some of its moves), and for a while at a time (no
connection possible until it ends). After every break the client reaches
the server again through the proxy and the session goes on. The breaks
begin once the two players share the session's secret (a break before
that ends both programs, as with a peer that cannot resume).

Checked for every match: both players end with status 0 once their games
are played (no program ended by a break); the running digests they print
after every line they apply agree at every point both passed (so no line
was lost or applied twice: each digest covers the count and the content of
the lines of both directions); the results agree game by game; the digest
check found no difference; no line of either was dropped as malformed,
illegal or stale; and each break was taken up again.

Usage: broken_links.py BUILD_DIR SOURCE_DIR [--matches N] [--games N]
       [--seed S] [--outage SECONDS] [--modes MODE,...] [--quiet]
Prints one line per match and the figures at the end; exits 1 on a failure.
"""
import argparse
import os
import random
import re
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
from waits import wait_until  # noqa: E402

HANG_S = 300  # a bound that only catches a hang
# Each player asks to take back its move in this share of its turns, so
# that breaks fall around undo requests, grants and declines too.
UNDO = "-u:15"


class Proxy:
    """Forwards one connection at a time between the client and the server,
    and breaks it when told; new connections are refused during an outage."""

    def __init__(self, server_port, rng, plan):
        self.server_port = server_port
        self.rng = rng
        self.plan = plan  # list of (mode, lines before the break, outage seconds)
        self.listener = None
        self.port = 0
        self.lock = threading.Lock()
        self.pair = None
        self.lines = 0
        self.breaks = 0
        self.done = False
        # Breaks begin once the session can be taken up again (the client
        # has kept the secret); a break before ends both, as it should.
        self.armed = False
        self.modes_used = {}
        self.open_listener()
        threading.Thread(target=self.accept_loop, daemon=True).start()

    def open_listener(self):
        listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        listener.bind(("127.0.0.1", self.port))
        listener.listen(8)
        self.port = listener.getsockname()[1]
        self.listener = listener

    def accept_loop(self):
        while not self.done:
            listener = self.listener
            if listener is None:
                time.sleep(0.05)  # an outage: nothing to accept until it ends
                continue
            try:
                listener.settimeout(0.2)
                client, _ = listener.accept()
            except (socket.timeout, OSError):
                continue
            try:
                server = socket.create_connection(("127.0.0.1", self.server_port), timeout=5)
            except OSError:
                client.close()
                continue
            for s in (client, server):
                s.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
                s.settimeout(None)
            with self.lock:
                self.pair = (client, server)
            threading.Thread(target=self.forward, args=(client, server), daemon=True).start()
            threading.Thread(target=self.forward, args=(server, client), daemon=True).start()

    @staticmethod
    def reset(s):
        """Closes with a reset, as a middlebox or a lost route would."""
        try:
            s.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        except OSError:
            pass
        # A close alone would wait for the other thread's read on it to end.
        try:
            s.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
        try:
            s.close()
        except OSError:
            pass

    def break_now(self, mode, outage_s):
        with self.lock:
            pair, self.pair = self.pair, None
        if pair is None:
            return
        self.breaks += 1
        self.modes_used[mode] = self.modes_used.get(mode, 0) + 1
        if outage_s > 0:
            listener, self.listener = self.listener, None
            listener.close()
        if mode == "one side first":
            # The break's shape, not a wait: the client's side goes a moment
            # before the server's.
            self.reset(pair[0])
            time.sleep(0.05)
            self.reset(pair[1])
        else:
            for s in pair:
                self.reset(s)
        if outage_s > 0:
            time.sleep(outage_s)  # the outage itself: no connection can be made meanwhile
            self.open_listener()

    def next_break(self):
        return self.plan[0] if self.plan else None

    def forward(self, source, sink):
        while True:
            try:
                data = source.recv(4096)
            except OSError:
                return
            if not data:
                self.reset(sink)
                return
            if not self.armed and b"& session-kept" in data:
                self.armed = True
                try:
                    sink.sendall(data)
                except OSError:
                    return
                continue
            planned = self.next_break()
            cut = None
            if planned is not None and self.armed:
                mode, after, _ = planned
                new_lines = data.count(b"\n")
                # A letter that does not come soon (a player that never
                # asks for an undo) does not hold the plan up.
                waited_too_long = self.lines + new_lines >= after + 40
                if mode.startswith("after ") and self.lines >= after and not waited_too_long:
                    letter = mode[-1].encode()
                    at = data.find(b"\n" + letter) if not data.startswith(letter) else -1
                    if data.startswith(letter) or at >= 0:
                        end = data.find(b"\n", at + 1 if at >= 0 else 0)
                        cut = end + 1 if end >= 0 else len(data)
                elif (not mode.startswith("after ") or waited_too_long) and self.lines + new_lines >= after:
                    cut = len(data)
                    if mode == "mid-line" and len(data) > 1:
                        cut = len(data) // 2 if data.find(b"\n") != len(data) // 2 - 1 else 1
                self.lines += new_lines
            try:
                sink.sendall(data if cut is None else data[:cut])
            except OSError:
                return
            if cut is not None:
                with self.lock:
                    if not self.plan or self.plan[0] is not planned:
                        continue
                    self.plan.pop(0)
                    self.lines = 0
                self.break_now(planned[0], planned[2])
                return

    def close(self):
        self.done = True
        with self.lock:
            pair, self.pair = self.pair, None
        for s in pair or ():
            self.reset(s)
        if self.listener:
            self.listener.close()


MODES = ["both at once", "mid-line", "one side first", "after P", "after C", "after u", "outage"]


def make_plan(rng, games, outage_s, modes):
    plan = []
    for _ in range(games):
        for _ in range(rng.randint(1, 5)):
            mode = rng.choice(modes)
            plan.append((mode, rng.randint(3, 25), (outage_s or rng.uniform(1.5, 4.0)) if mode == "outage" else 0))
    return plan


def wait_for(path, pattern, seconds):
    """The first match of pattern in the file at path, once it is there."""
    def search():
        try:
            with open(path, errors="replace") as f:
                return re.search(pattern, f.read(), re.M)
        except OSError:
            return None
    return wait_until(seconds, search)


def play_match(build, src, work, index, games, rng, outage_s, modes):
    bot = os.path.join(build, "dravolinth-bot")
    tag = os.path.join(work, "match%d" % index)
    server_out, client_out = open(tag + ".server", "w"), open(tag + ".client", "w")
    server = subprocess.Popen([bot, "-s", "-p:0", "-d:0", "-g:%d" % games, "-r:%d" % rng.randint(1, 99999), "-t:2", UNDO],
                              cwd=work, stdout=server_out, stderr=subprocess.STDOUT)
    procs = [server]
    proxy = None
    try:
        m = wait_for(tag + ".server", r"^Listening on port (\d+)$", HANG_S)
        if not m:
            return "the server did not listen", None
        plan = make_plan(rng, games, outage_s, modes)
        planned = len(plan)
        proxy = Proxy(int(m.group(1)), rng, plan)
        client = subprocess.Popen([bot, "-c:127.0.0.1", "-p:%d" % proxy.port, "-d:0", "-g:%d" % games,
                                   "-r:%d" % rng.randint(1, 99999), UNDO],
                                  cwd=work, stdout=client_out, stderr=subprocess.STDOUT)
        procs.append(client)
        statuses = []
        for p in procs:
            try:
                statuses.append(p.wait(timeout=HANG_S + games * 60))
            except subprocess.TimeoutExpired:
                return "still playing after %d s" % (HANG_S + games * 60), None
        proxy.close()
        if statuses != [0, 0]:
            return "statuses %s" % statuses, None
        outputs = {}
        for role in ("server", "client"):
            with open("%s.%s" % (tag, role), errors="replace") as f:
                outputs[role] = f.read()
        for role, text in outputs.items():
            if "WARNING!!!" in text.replace("Unandled message", ""):
                bad = [l for l in text.splitlines() if "WARNING!!!" in l]
                return "%s dropped a line: %s" % (role, bad[:3]), None
            if len(re.findall(r"^Game \d+ over", text, re.M)) != games:
                return "%s did not finish its %d games" % (role, games), None
            m = re.search(r"^Digests compared with the peer's: (\d+), differing: (\d+)$", text, re.M)
            if not m or m.group(2) != "0":
                return "%s: digest check %s" % (role, m.group(0) if m else "missing"), None
        results = [[l.split()[1] + " " + l.split()[12] for l in t.splitlines() if re.match(r"^Game \d+ over", l)]
                   for t in outputs.values()]
        if results[0] != results[1]:
            return "the results differ", None
        compared = subprocess.run(["awk", "-f", os.path.join(src, "tools", "compare_digests.awk"),
                                   tag + ".server", tag + ".client"], capture_output=True, text=True)
        if compared.returncode != 0:
            return "running digests: " + compared.stdout.strip(), None
        resumes = sum(int(m.group(1)) for m in
                      re.finditer(r"^Connection taken up again: (\d+) times", outputs["client"], re.M))
        again = sum(int(m.group(1)) for t in outputs.values() for m in
                    re.finditer(r"lines sent again: (\d+)", t))
        if proxy.breaks > 0 and resumes == 0:
            return "%d breaks, never taken up again" % proxy.breaks, None
        undos = len(re.findall(r"^Lines \d+ \d+ [0-9a-f]+: [SC] u$", outputs["server"], re.M))
        return None, {"breaks": proxy.breaks, "planned": planned, "resumes": resumes, "again": again, "undos": undos,
                      "modes": dict(proxy.modes_used), "compared": compared.stdout.strip()}
    finally:
        if proxy:
            proxy.close()
        for p in procs:
            if p.poll() is None:
                p.kill()
                p.wait()
        server_out.close()
        client_out.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("src")
    parser.add_argument("--matches", type=int, default=2)
    parser.add_argument("--games", type=int, default=1)
    parser.add_argument("--seed", type=int, default=int(time.strftime("%Y%m%d")))
    parser.add_argument("--outage", type=float, default=0, help="seconds of every outage (default 1.5-4)")
    parser.add_argument("--modes", default=",".join(MODES), help="the kinds of break, comma-separated: " + ", ".join(MODES))
    parser.add_argument("--quiet", action="store_true")
    args = parser.parse_args()
    args.build, args.src = os.path.abspath(args.build), os.path.abspath(args.src)
    rng = random.Random(args.seed)
    work = tempfile.mkdtemp()
    shutil.copy(os.path.join(args.src, "assets", "drav.dat"), work)
    totals = {"breaks": 0, "resumes": 0, "again": 0, "undos": 0, "modes": {}}
    failures = 0
    started = time.monotonic()
    try:
        for index in range(args.matches):
            failure, figures = play_match(args.build, args.src, work, index, args.games, rng, args.outage,
                                          args.modes.split(","))
            if failure:
                failures += 1
                print("match %d: FAILED: %s" % (index, failure), flush=True)
                for role in ("server", "client"):
                    path = os.path.join(work, "match%d.%s" % (index, role))
                    if os.path.exists(path):
                        print("--- %s (last lines)" % role)
                        with open(path, errors="replace") as f:
                            print("".join(f.readlines()[-25:]))
                continue
            for key in ("breaks", "resumes", "again", "undos"):
                totals[key] += figures[key]
            for mode, n in figures["modes"].items():
                totals["modes"][mode] = totals["modes"].get(mode, 0) + n
            if not args.quiet:
                print("match %d: %d breaks, taken up again %d times, %d lines sent again; %s" %
                      (index, figures["breaks"], figures["resumes"], figures["again"], figures["compared"]),
                      flush=True)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("%d matches of %d games (seed %d) in %.0f s: %d failed; %d breaks (%s), taken up again %d times, "
          "%d lines sent again; %d undo requests" %
          (args.matches, args.games, args.seed, time.monotonic() - started, failures, totals["breaks"],
           ", ".join("%s %d" % kv for kv in sorted(totals["modes"].items())), totals["resumes"], totals["again"],
           totals["undos"]))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
