#!/usr/bin/env python3
"""Network faults between real processes on loopback, as one table.

Each row starts the real game (under the display the caller provides)
against another real game or against a fake peer written here that speaks
the greeting lines and then whatever the fault needs, and checks what the
game does: it reports a lost peer and ends with status 0, drops a silent
or babbling client after its greeting time and goes on listening, gives up
on a silent server after its reply time, reassembles half lines, drops
over-long lines without losing the next one, works through a flood in
order, and gets over a refused connection. Throughout, the game must stay
responsive: a line typed into its window reaches the peer, or a key ends
it.

Each step waits for what the game shows or prints, never for a time; the
time limits here only catch a hang (a busy machine may be slow).
bench/network_timings.sh measures how long the game takes.

Usage: network_faults.py BUILD_DIR SOURCE_DIR   (port 5555 must be free)
Prints the table; exit status 1 when a row fails.
"""
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
from waits import wait_until  # noqa: E402

PORT = 5555
FONT = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"
GREETING_TIMEOUT_S = 5    # the server drops a client that does not greet
REPLY_TIMEOUT_S = 20      # the client gives up waiting for the answer
HANG_S = 120              # what must come comes within this, however busy the machine


# What the games print when a broken connection will be waited for, and
# when it broke.
RESUMABLE = "A broken connection will be waited for"
LINK_LOST = "Connection to the opponent lost: waiting for it to come back"
LINK_BACK = "Connection to the opponent taken up again"


class Failure(Exception):
    pass


# How long each timed step took, by name: bench/network_timings.py holds
# them against the goals; the rows here only check what happened.
MEASURED = {}


def measured(name, seconds):
    MEASURED.setdefault(name, []).append(seconds)
    return seconds


class Game:
    """One run of the real program in a directory of its own."""

    # Every game a row starts: whatever the row did, they are killed when it
    # ends, so a failed row leaves no game holding the port for the next.
    started = []

    def __init__(self, work, name, *args):
        self.dir = os.path.join(work, name)
        os.mkdir(self.dir)
        for f in ("drav.dat", "Texture1.png", "Texture2.png"):
            src = os.path.join(SOURCE, "assets", f)
            if os.path.exists(src):
                shutil.copy(src, self.dir)
        shutil.copy(FONT, os.path.join(self.dir, "arial.ttf"))
        self.out_path = os.path.join(self.dir, "out")
        self.out = open(self.out_path, "wb")
        self.proc = subprocess.Popen([EXE] + list(args), cwd=self.dir, stdin=subprocess.DEVNULL,
                                     stdout=self.out, stderr=subprocess.STDOUT)
        self.window = None
        Game.started.append(self)

    def text(self):
        with open(self.out_path, "rb") as f:
            return f.read().decode("latin-1")

    def printed(self, what, seconds):
        return wait_until(seconds, lambda: what in self.text())

    def status(self, seconds):
        try:
            return self.proc.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            return None

    def running(self):
        return self.proc.poll() is None

    def stop(self):
        if self.running():
            self.proc.kill()
            self.proc.wait()
        self.out.close()

    def rss_kb(self):
        with open("/proc/%d/status" % self.proc.pid) as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
        return 0

    def find_window(self, seconds=HANG_S):
        def search():
            r = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(self.proc.pid),
                                "--name", "^Dravolinth$"], capture_output=True, text=True)
            ids = r.stdout.split()
            return ids[-1] if ids else None
        self.window = wait_until(seconds, search, 0.1)
        if not self.window:
            raise Failure("no window")
        return self.window

    def move_to(self, x, y):
        """Two windows side by side: a window under another shows nothing."""
        w = self.window or self.find_window()
        subprocess.run(["xdotool", "windowmove", "--sync", w, str(x), str(y)], check=False)

    def focus(self):
        # No window manager runs on the test display: the pointer and the
        # focus are moved to the window, and the focus must be seen there.
        w = self.window or self.find_window()
        subprocess.run(["xdotool", "mousemove", "--window", w, "2", "2"], check=False)
        subprocess.run(["xdotool", "windowfocus", "--sync", w], check=False, stderr=subprocess.DEVNULL)
        focused = lambda: subprocess.run(["xdotool", "getwindowfocus"], capture_output=True,
                                         text=True).stdout.strip() == w
        if not wait_until(HANG_S, focused, 0.1):
            raise Failure("cannot focus the window")

    def shows_tokens(self):
        """The game is laid out: its window shows the first-player tokens."""
        script = os.path.join(SOURCE, "tests", "scripts", "lib", "shows_tokens.sh")
        w = self.window or self.find_window()
        return subprocess.run([script, w], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0

    def laid_out(self):
        if not wait_until(HANG_S, self.shows_tokens, 0.2):
            raise Failure("the game was not laid out after the connection")

    def error_shown(self):
        """The connection screen shows a failure: its text is drawn in a
        bright red that nothing else on the screen has."""
        w = self.window or self.find_window()
        raw = subprocess.run("import -window %s -depth 8 rgb:- 2> /dev/null" % w, shell=True,
                             capture_output=True).stdout
        red = sum(1 for i in range(0, len(raw) - 2, 3) if raw[i] > 200 and raw[i + 1] < 100 and raw[i + 2] < 100)
        return red >= 20

    def keys(self, *names):
        self.focus()
        subprocess.run(["xdotool", "key", "--delay", "50"] + list(names), check=False)

    def type_line(self, text):
        self.focus()
        subprocess.run(["xdotool", "type", "--delay", "20", text], check=False)
        subprocess.run(["xdotool", "key", "Return"], check=False)


class Peer:
    """A fake peer on one socket: lines of text, CR LF on the wire."""

    def __init__(self, sock):
        self.sock = sock
        self.buffer = b""

    @staticmethod
    def connect(seconds=HANG_S):
        def attempt():
            try:
                return socket.create_connection(("127.0.0.1", PORT), timeout=1)
            except OSError:
                return None
        sock = wait_until(seconds, attempt, 0.1)
        if not sock:
            raise Failure("cannot connect to the game on port %d" % PORT)
        return Peer(sock)

    def send(self, data):
        self.sock.sendall(data if isinstance(data, bytes) else data.encode("latin-1"))

    def line(self, seconds):
        """The next line, None at the time limit, "" at the end of stream."""
        end = time.monotonic() + seconds
        while b"\n" not in self.buffer:
            left = end - time.monotonic()
            if left <= 0:
                return None
            self.sock.settimeout(left)
            try:
                chunk = self.sock.recv(65536)
            except socket.timeout:
                return None
            except OSError:
                return ""
            if not chunk:
                return ""
            self.buffer += chunk
        line, self.buffer = self.buffer.split(b"\n", 1)
        return line.rstrip(b"\r").decode("latin-1")

    def line_starting(self, prefix, seconds):
        end = time.monotonic() + seconds
        while True:
            line = self.line(max(0.0, end - time.monotonic()))
            if line is None or line == "":
                return line
            if line.startswith(prefix):
                return line

    def greet(self, seconds=HANG_S, name="Fake"):
        self.send("Hello_I_m _%s\r\n" % name)
        answer = self.line_starting("Ok_I_m", seconds)
        if not answer:
            raise Failure("no answer to the greeting")

    def close(self):
        try:
            self.sock.close()
        except OSError:
            pass


def unhandled(text):
    """The warning the game prints for a line with an unknown letter."""
    return 'WARNING!!! Unandled message: "%s"' % text


MARKERS = [0]


def marker_seen(game, peer, seconds):
    """Sends a line the game reports with a line end (the warning for an
    unknown letter has none, and standard output goes out by lines) and
    waits until the report, and so everything before it, is printed."""
    MARKERS[0] += 1
    line = "M mark%d" % MARKERS[0]
    peer.send(line + "\r\n")
    return game.printed('Malformed message dropped: "%s"' % line, seconds)


def chat_reaches_peer(game, peer, word):
    game.type_line(word)
    return peer.line_starting("! " + word, HANG_S) == "! " + word


def server_with_peer(work, name):
    game = Game(work, name, "-s", "-n:Host")
    game.find_window()
    peer = Peer.connect()
    peer.greet()
    if not game.printed("permission granted...", HANG_S):
        raise Failure("no handshake")
    game.laid_out()  # after the success animation, keys count
    return game, peer


# --------------------------------------------------------------- the rows

def protocol_only_peer(work):
    """A peer that speaks the game's protocol alone: it hears the game's one
    announcement of its extensions (a line whose letter it does not know),
    then only lines of the protocol; a digest line of its own is an unknown
    message to the game, and its leaving ends the game with status 0."""
    game, peer = server_with_peer(work, "protocol_only_peer")
    first = peer.line(HANG_S)
    if not first or not first.startswith("& dravolinth-extensions "):
        raise Failure("the first line after the greeting: %r" % first)
    peer.send("# 0 0 0123456789abcdef\r\n")
    if not marker_seen(game, peer, HANG_S) or unhandled("# 0 0 0123456789abcdef") not in game.text():
        raise Failure("the digest line of a peer that did not announce was not an unknown message")
    game.type_line("plain")
    heard = []
    while True:
        line = peer.line(HANG_S)
        if line is None or line == "":
            raise Failure("the chat line did not arrive; heard %r" % heard)
        heard.append(line)
        if line == "! plain":
            break
    if any(line[:1] in "&#%" for line in heard):
        raise Failure("an extension line after the announcement: %r" % heard)
    peer.close()
    status = game.status(HANG_S)
    game.stop()
    if status != 0 or "OPPONENT DISCONNETTED!" not in game.text():
        raise Failure("status %s when the peer left" % status)
    return "one announcement, then the protocol alone; its leaving: status 0"


def peer_killed(work, which):
    """Two real games that can take a broken connection up again; one is
    killed (SIGKILL) after the handshake: the other waits for it, says so,
    and its player's Escape still ends it at once."""
    server = Game(work, "server_" + which, "-s", "-n:Ann")
    server.find_window()
    client = Game(work, "client_" + which, "-c:127.0.0.1", "-n:Bob")
    client.find_window()
    # Side by side wherever the library first put them (one SDL centres
    # its windows, one on top of the other).
    server.move_to(0, 0)
    client.move_to(640, 0)
    client.keys("Return")
    if not (server.printed("permission granted...", HANG_S) and client.printed("All OK I'm accepted!", HANG_S)):
        raise Failure("no handshake")
    server.laid_out()
    client.laid_out()
    if not (server.printed(RESUMABLE, HANG_S) and client.printed(RESUMABLE, HANG_S)):
        raise Failure("no session secret shared")
    victim, survivor = (server, client) if which == "server" else (client, server)
    victim.proc.send_signal(signal.SIGKILL)
    start = time.monotonic()
    waits = survivor.printed(LINK_LOST, HANG_S)
    took = measured("lost peer: %s killed, the %s waits" % (which, "client" if which == "server" else "server"),
                    time.monotonic() - start)
    victim.stop()
    if not waits or not survivor.running():
        survivor.stop()
        raise Failure("the survivor did not wait for its peer")
    survivor.focus()
    survivor.keys("Escape")
    status = survivor.status(HANG_S)
    survivor.stop()
    if status != 0:
        raise Failure("status %s after Escape while waiting" % status)
    return "waits (said after %.2f s); Escape: status 0" % took


def connection_killed(work):
    """Two real games that can take a broken connection up again; the
    system kills the client's end of their connection (ss -K) twice: the
    client says that it waits, reaches the server again, and both say that
    the connection is taken up again. Then the client's
    player leaves with Escape, and the server ends at once. (The runner
    stops both games after the row, however it ends.)"""
    server = Game(work, "server_link", "-s", "-n:Ann")
    server.find_window()
    client = Game(work, "client_link", "-c:127.0.0.1", "-n:Bob")
    client.find_window()
    server.move_to(0, 0)
    client.move_to(640, 0)
    client.keys("Return")
    if not (server.printed(RESUMABLE, HANG_S) and client.printed(RESUMABLE, HANG_S)):
        raise Failure("no session secret shared")
    took = []
    for n in (1, 2):
        killed = subprocess.run(["ss", "-K", "dst", "127.0.0.1", "dport", "=", "5555"], capture_output=True, text=True)
        start = time.monotonic()
        # The client sees the break; the server may take the client's new
        # connection before it reads the end of the old one.
        lost = wait_until(HANG_S, lambda: client.text().count(LINK_LOST) >= n)
        if not lost and n == 1 and killed.returncode != 0:
            return "skipped: ss -K cannot kill sockets here (%s)" % killed.stderr.strip()
        back = wait_until(HANG_S, lambda: server.text().count(LINK_BACK) >= n and client.text().count(LINK_BACK) >= n)
        took.append(time.monotonic() - start)
        if not (lost and back) or not server.running() or not client.running():
            raise Failure("break %d: lost %s, back %s" % (n, lost, back))
    client.keys("Escape")
    status = server.status(HANG_S)
    if status != 0 or "OPPONENT DISCONNETTED!" not in server.text():
        raise Failure("the server after the client's Escape: status %s" % status)
    return "waited and came back in %s s; Escape: status 0" % ", ".join("%.1f" % t for t in took)


def fake_peer_killed(work):
    """A fake client process greets, exchanges lines and is killed."""
    game = Game(work, "fake_killed", "-s", "-n:Host")
    game.find_window()
    child = subprocess.Popen([sys.executable, __file__, "--hold-peer"], stdout=subprocess.PIPE)
    if child.stdout.readline().strip() != b"greeted":
        child.kill()
        raise Failure("the fake peer could not greet")
    # The lines are applied in the game's main loop.
    ok = game.printed('Malformed message dropped: "M mark0"', HANG_S) and unhandled("Zhello") in game.text()
    child.kill()
    child.wait()
    start = time.monotonic()
    status = game.status(HANG_S)
    took = measured("lost peer: a fake client killed, the server ends", time.monotonic() - start)
    game.stop()
    if not ok:
        raise Failure("the peer's line was not received")
    if status != 0 or "OPPONENT DISCONNETTED!" not in game.text():
        raise Failure("status %s after %.2f s" % (status, took))
    return "status 0, OPPONENT DISCONNETTED! after %.2f s" % took


def hold_peer():
    """--hold-peer: greets, sends one line, then waits to be killed."""
    peer = Peer.connect()
    peer.greet()
    peer.send("Zhello\r\nM mark0\r\n")
    print("greeted", flush=True)
    while True:
        time.sleep(1)


def silent_client(work):
    """A client connects and says nothing; the next one is served."""
    game = Game(work, "silent_client", "-s", "-n:Host")
    game.find_window()
    silent = Peer.connect()
    start = time.monotonic()
    if not game.printed("Found a client...", HANG_S):
        raise Failure("the silent client was not taken")
    polite = Peer.connect()  # waits in the queue behind the silent one
    polite.greet(HANG_S)
    took = measured("a silent client dropped: the next one served after", time.monotonic() - start)
    dropped = silent.line(HANG_S) == ""
    if not game.printed("permission granted...", HANG_S):
        raise Failure("the second client was not served")
    game.laid_out()  # keys are dropped during the success animation
    ok = chat_reaches_peer(game, polite, "alive")
    polite.close()
    silent.close()
    status = game.status(HANG_S)
    game.stop()
    if not dropped:
        raise Failure("the silent client was not disconnected")
    # Not before the greeting time (a busy machine may make it longer).
    if took < GREETING_TIMEOUT_S - 0.5:
        raise Failure("the next client waited only %.1f s" % took)
    if not ok or status != 0:
        raise Failure("chat %s, status %s" % (ok, status))
    return "dropped after %.1f s, next client served" % took


def silent_after_greeting(work):
    """The peer greets and then stays silent: the game goes on by itself."""
    game, peer = server_with_peer(work, "silent_after_greeting")
    time.sleep(3)  # the fault: three seconds of silence
    ok = chat_reaches_peer(game, peer, "still")
    # Escape is pressed again only when the game has not ended after a
    # while; a game that no longer reads its keys never ends.
    presses = 0
    status = None
    while status is None and presses < 2:
        game.keys("Escape")
        presses += 1
        start = time.monotonic()
        status = game.status(10 if presses == 1 else HANG_S)
        took = time.monotonic() - start
    peer.close()
    game.stop()
    if not ok or status != 0:
        raise Failure("chat %s, Escape pressed %d times: status %s" % (ok, presses, status))
    return "responsive; Escape ends it (0) in %.2f s%s" % (took, "" if presses == 1 else " (second press)")


def silent_server(work, odd_answers=False):
    """A server accepts the game's connection, reads the greeting and never
    answers (or answers only with odd lines, every second): the game gives
    up within its reply time and stays usable."""
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", PORT))
    listener.listen(1)
    game = Game(work, "odd_server" if odd_answers else "silent_server", "-c:127.0.0.1", "-n:Bob")
    try:
        game.find_window()
        game.keys("Return")
        listener.settimeout(HANG_S)
        conn, _ = listener.accept()
        peer = Peer(conn)
        greeting = peer.line(HANG_S)
        start = time.monotonic()
        end = None
        while end is None and time.monotonic() - start < REPLY_TIMEOUT_S + HANG_S:
            if odd_answers:
                try:
                    peer.send("Nope\r\n")
                except OSError:
                    end = ""
                    break
            end = peer.line(1 if odd_answers else REPLY_TIMEOUT_S + HANG_S)
        took = measured("a %s server given up after" % ("babbling" if odd_answers else "silent"),
                        time.monotonic() - start)
        if not greeting or not greeting.startswith("Hello_I_m _Bob"):
            raise Failure("greeting %r" % greeting)
        if end != "":
            raise Failure("the game still waits after %.1f s" % took)
        # Not before the reply time (a busy machine may make it longer).
        if took < REPLY_TIMEOUT_S - 0.5:
            raise Failure("the game gave up after %.1f s" % took)
        game.keys("Escape", "Escape")
        status = game.status(HANG_S)
        if status != 0:
            raise Failure("Escape, Escape: status %s" % status)
        return "gave up after %.1f s; Escape ends it (0)" % took
    finally:
        listener.close()
        game.stop()


def half_line(work):
    """Half a line, a stall, then the rest (also a CR and its LF apart)."""
    game, peer = server_with_peer(work, "half_line")
    peer.send("Zha")
    time.sleep(2)  # the fault: a stall in the middle of a line
    responsive = chat_reaches_peer(game, peer, "during")
    peer.send("lf\r")
    time.sleep(1.5)  # the fault: the line end split
    peer.send("\nZnext\r\n")
    seen = marker_seen(game, peer, HANG_S)
    whole = seen and unhandled("Zhalf") + unhandled("Znext") in game.text()
    early = unhandled("Zha") in game.text()
    peer.close()
    status = game.status(HANG_S)
    game.stop()
    if not responsive:
        raise Failure("a typed line did not leave while half a line was pending")
    if not whole or early:
        raise Failure("the line was not put together whole")
    if status != 0:
        raise Failure("status %s after the peer left" % status)
    return "line whole after a 2 s stall; chat went out meanwhile"


def long_lines(work):
    """A line of a million characters, one just too long, one that just fits."""
    game, peer = server_with_peer(work, "long_lines")
    rss_before = game.rss_kb()
    longest = "Z" + "b" * 2558
    peer.send("Z" + "a" * 1000000 + "\r\n" + "Z" + "c" * 2559 + "\r\n" + longest + "\r\nZafter\r\n")
    after = marker_seen(game, peer, HANG_S) and unhandled("Zafter") in game.text()
    fits = unhandled(longest) in game.text()
    dropped = len(re.findall(r"Line of (\d+) characters dropped", game.text()))
    rss_after = game.rss_kb()
    ok = chat_reaches_peer(game, peer, "fine")
    peer.close()
    game.stop()
    if not after or not fits or dropped != 2:
        raise Failure("next line %s, longest kept %s, dropped %d" % (bool(after), fits, dropped))
    if not ok:
        raise Failure("the connection did not go on")
    return "2 dropped, 2559 kept, next line read; memory +%d KB" % (rss_after - rss_before)


def flood(work, kind):
    """10,000 lines in one burst: unknown letters (no frame each) or chat
    lines (a frame each); all handled in order, the game responsive."""
    game, peer = server_with_peer(work, "flood_" + kind)
    rss_before = game.rss_kb()
    if kind == "chat":
        burst = "".join("! flood %d\r\n" % i for i in range(10000))
    else:
        burst = "".join("Z%d\r\n" % i for i in range(10000))
    start = time.monotonic()
    peer.send(burst)
    responsive = chat_reaches_peer(game, peer, "meanwhile")
    finished = marker_seen(game, peer, 180 + HANG_S)
    took = time.monotonic() - start
    rss_after = game.rss_kb()
    peer.close()
    status = game.status(HANG_S)
    game.stop()
    if not finished:
        raise Failure("not through after %.0f s" % took)
    if kind != "chat":
        seen = [int(n) for n in re.findall(r'Unandled message: "Z(\d+)"', game.text())]
        if seen != list(range(10000)):
            raise Failure("%d of 10000 lines, in order: %s" % (len(seen), seen == sorted(seen)))
    if not responsive or status != 0:
        raise Failure("chat during the flood %s, status %s" % (responsive, status))
    return "all 10,000 in order in %.1f s; memory +%d KB" % (took, rss_after - rss_before)


def refused(work):
    """Nothing listens: the attempt fails at once; the next one, with a
    server, succeeds."""
    game = Game(work, "refused", "-c:127.0.0.1", "-n:Bob")
    listener = None
    try:
        game.find_window()
        game.keys("Return")
        tried = game.printed("Sending play request!...", HANG_S)
        # The attempt is over once the screen shows why it failed.
        failed = wait_until(HANG_S, game.error_shown, 0.2)
        alive = game.running()
        listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        listener.bind(("127.0.0.1", PORT))
        listener.listen(1)
        game.keys("Return")
        listener.settimeout(HANG_S)
        conn, _ = listener.accept()
        peer = Peer(conn)
        greeting = peer.line(HANG_S)
        peer.send("Ok_I_m _Fake\r\n")
        accepted = game.printed("All OK I'm accepted!", HANG_S)
        peer.close()
        status = game.status(HANG_S)
        if not tried or not failed or not alive:
            raise Failure("attempt %s, failure shown %s, alive %s" % (bool(tried), bool(failed), alive))
        if not greeting or not accepted or status != 0:
            raise Failure("second attempt: greeting %r, accepted %s, status %s" % (greeting, bool(accepted), status))
        return "refused, screen kept; second attempt connected"
    finally:
        if listener:
            listener.close()
        game.stop()


def bad_greetings(work):
    """A greeting of another protocol, and one that never ends; then a
    proper client is served."""
    game = Game(work, "bad_greetings", "-s", "-n:Host")
    game.find_window()
    web = Peer.connect()
    web.send("GET / HTTP/1.1\r\nHost: x\r\n\r\n")
    refused_web = game.printed("No buono! Results=0", HANG_S) and web.line(HANG_S) == ""
    endless = Peer.connect()
    start = time.monotonic()
    cut = False
    try:
        while time.monotonic() - start < GREETING_TIMEOUT_S + HANG_S:
            endless.send("x" * 4096)
            time.sleep(0.05)  # the fault: a greeting that goes on and on
    except OSError:
        cut = True
    took = measured("an endless greeting cut off after", time.monotonic() - start)
    dropped = game.printed("No greeting within", HANG_S)
    polite = Peer.connect()
    polite.greet()
    game.laid_out()  # keys are dropped during the success animation
    ok = chat_reaches_peer(game, polite, "served")
    polite.close()
    web.close()
    endless.close()
    game.stop()
    if not refused_web:
        raise Failure("the other protocol's greeting was not refused")
    if not dropped or not cut:
        raise Failure("the endless greeting was not cut off (%.1f s)" % took)
    if not ok:
        raise Failure("the proper client was not served")
    return "both refused; the next client served"


ROWS = [
    ("peer killed mid-game (server killed)", "client waits; Escape", lambda w: peer_killed(w, "server")),
    ("peer killed mid-game (client killed)", "server waits; Escape", lambda w: peer_killed(w, "client")),
    ("connection killed twice", "taken up again", connection_killed),
    ("fake peer killed after lines", "status 0", fake_peer_killed),
    ("client connects, stays silent", "dropped after 5 s", silent_client),
    ("peer silent after the greeting", "game responsive", silent_after_greeting),
    ("server accepts, never answers", "gives up after 20 s", silent_server),
    ("server answers odd lines only", "gives up after 20 s", lambda w: silent_server(w, True)),
    ("half a line and a stall", "reassembled", half_line),
    ("lines far over the limit", "dropped, next read", long_lines),
    ("flood of 10,000 unknown lines", "all, in order", lambda w: flood(w, "unknown")),
    ("flood of 10,000 chat lines", "all, responsive", lambda w: flood(w, "chat")),
    ("refused connection", "screen kept", refused),
    ("bad and endless greetings", "refused, next served", bad_greetings),
    ("a peer of the game's protocol alone", "as the protocol says", protocol_only_peer),
]


def main():
    global EXE, SOURCE
    if len(sys.argv) == 2 and sys.argv[1] == "--hold-peer":
        hold_peer()
        return 0
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    EXE = os.path.join(os.path.abspath(sys.argv[1]), "dravolinth")
    SOURCE = os.path.abspath(sys.argv[2])
    only = os.environ.get("DRAV_FAULT_ROWS")  # a regular expression, to run some rows
    work = tempfile.mkdtemp(prefix="drav-faults-")
    failures = 0
    print("%-40s %-24s %-6s %s" % ("fault", "expected", "result", "measured"))
    try:
        for name, expected, row in ROWS:
            if only and not re.search(only, name):
                continue
            start = time.monotonic()
            try:
                detail = row(work)
                result = "pass"
            except Failure as e:
                detail = str(e)
                result = "FAIL"
                failures += 1
            finally:
                for game in Game.started:
                    game.stop()
                Game.started.clear()
            print("%-40s %-24s %-6s %s (%.0f s)" % (name, expected, result, detail, time.monotonic() - start),
                  flush=True)
    finally:
        if failures and os.environ.get("KEEP_FAULT_RUNS"):
            print("runs kept in", work)
        else:
            shutil.rmtree(work, ignore_errors=True)
    return 1 if failures else 0


EXE = SOURCE = None

if __name__ == "__main__":
    sys.exit(main())
