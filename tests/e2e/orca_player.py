#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Plays one whole game with Orca running, by keys alone, and checks what Orca spoke.

Usage: orca_player.py ORCA_LAUNCHER GAME PHRASE WORK
  ORCA_LAUNCHER  orca_in_session.py
  GAME           the game in its program directory, whose only phrase is PHRASE
  PHRASE         "JANE DOE": two hits (E, A), two misses (T, S), the solve (J, N, D, O), the
                 same phrase again, eight more misses to the game over, then Ctrl+N
  WORK           a private folder for the logs

Orca writes its debug log to a terminal this script reads, so that every spoken line arrives
at once; each line "SPEECH OUTPUT: '...'" is what a player hears. Every spoken line, with the
keys between them, goes to $SCAFFLE_TRANSCRIPT. Exits non-zero at the first check that fails.
"""
import os
import pty
import re
import signal
import subprocess
import sys
import threading
import time
import tty
import uuid

launcher, game, phrase, work = sys.argv[1:5]
secrets = [phrase] + [word for word in phrase.split() if len(word) >= 3]
transcript_path = os.environ.get("SCAFFLE_TRANSCRIPT", os.path.join(work, "spoken.log"))
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)'(?: voice=\w+)?\s*[\[{]")

children = []


def fail(message):
    print("FAILED: " + message, file=sys.stderr)
    print("What Orca spoke:", file=sys.stderr)
    with open(transcript_path, encoding="utf-8") as spoken:
        sys.stderr.write(spoken.read())
    sys.exit(1)


class Speech:
    """Orca's debug log, read from a terminal: the spoken lines, with when they came."""

    def __init__(self):
        self.lines = []
        self.last_output = time.monotonic()
        self.lock = threading.Lock()
        self.master, self.slave = pty.openpty()
        tty.setraw(self.slave)
        self.path = os.ttyname(self.slave)
        self.debug = open(os.path.join(work, "orca-debug.log"), "wb")
        self.transcript = open(transcript_path, "w", encoding="utf-8")
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        pending = b""
        while True:
            try:
                data = os.read(self.master, 65536)
            except OSError:
                return
            if not data:
                return
            self.debug.write(data)
            pending += data
            *whole, pending = pending.split(b"\n")
            for raw in whole:
                match = SPOKEN.search(raw.decode("utf-8", errors="replace"))
                with self.lock:
                    self.last_output = time.monotonic()
                    if match:
                        self.lines.append((time.monotonic(), match.group(1)))
                        self.note("SPEECH OUTPUT: '%s'" % match.group(1))

    def note(self, line):
        self.transcript.write(line + "\n")
        self.transcript.flush()

    def count(self):
        with self.lock:
            return len(self.lines)

    def since(self, start):
        with self.lock:
            return [text for _, text in self.lines[start:]]

    def wait_quiet(self, quiet=1.0, limit=10):
        """Waits until Orca has said nothing for quiet seconds."""
        time.sleep(0.3)
        end = time.monotonic() + limit
        while time.monotonic() < end:
            with self.lock:
                last = self.lines[-1][0] if self.lines else 0
            if time.monotonic() - last >= quiet:
                return
            time.sleep(0.05)

    def wait_for(self, start, pattern, what, limit=20):
        end = time.monotonic() + limit
        while time.monotonic() < end:
            for text in self.since(start):
                if re.search(pattern, text):
                    return text
            time.sleep(0.05)
        fail("Orca did not say %s (no spoken line matched %r)" % (what, pattern))


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True, timeout=20)


speech = Speech()


def press(*keys, what=None, settle=True):
    """Sends keys as a player types them; returns what Orca spoke about them, and when the
    first line after the key's own echo came."""
    start = speech.count()
    speech.note("# keys: %s%s" % (" ".join(keys), " (%s)" % what if what else ""))
    sent = time.monotonic()
    for key in keys:
        if key.startswith("+"):
            xdotool("keydown", key[1:])
        elif key.startswith("-"):
            xdotool("keyup", key[1:])
        else:
            xdotool("key", key)
    if settle:
        speech.wait_quiet()
    return speech.since(start), start, sent


def echo_only(spoken, key):
    """True when Orca said nothing but the echo of key."""
    return all(text.strip().lower() == key.lower() for text in spoken)


def check_secret_kept(spoken, moment):
    for text in spoken:
        for secret in secrets:
            if secret.upper() in text.upper():
                fail("%s Orca said %r, which gives away %r" % (moment, text, secret))


def latency(start, sent):
    """Seconds from a key to the first line after its echo."""
    with speech.lock:
        times = [when for when, _ in speech.lines[start + 1:start + 2]]
    return "%.2f s" % (times[0] - sent) if times else "none"


def start_orca():
    env = dict(os.environ, SCAFFLE_ORCA_SESSION=str(uuid.uuid4()))
    log = open(os.path.join(work, "orca.log"), "w")
    orca = subprocess.Popen(["/usr/bin/python3", launcher, "--debug-file=" + speech.path],
                            env=env, stdin=subprocess.DEVNULL, stdout=log,
                            stderr=subprocess.STDOUT)
    children.append(orca)
    end = time.monotonic() + 60
    while time.monotonic() < end:
        if any("Screen reader on" in text for text in speech.since(0)):
            return orca
        if orca.poll() is not None:
            fail("Orca ended with status %d before it spoke" % orca.returncode)
        time.sleep(0.1)
    fail("Orca did not say that the screen reader is on")


def start_game():
    log = open(os.path.join(work, "game.log"), "w")
    proc = subprocess.Popen([game], stdin=subprocess.DEVNULL, stdout=log,
                            stderr=subprocess.STDOUT)
    children.append(proc)
    found = subprocess.run(["timeout", "20", "xdotool", "search", "--sync", "--onlyvisible",
                            "--name", "^Scaffle 95$"], stdout=subprocess.PIPE, text=True)
    if not found.stdout.split():
        fail("no window named \"Scaffle 95\" appeared")
    window = found.stdout.split()[0]
    xdotool("windowactivate", "--sync", window)
    xdotool("windowfocus", "--sync", window)
    return proc


def end_children(*_):
    for child in reversed(children):
        if child.poll() is None:
            child.terminate()
    for child in reversed(children):
        try:
            child.wait(timeout=5)
        except subprocess.TimeoutExpired:
            child.kill()


def expect(keys, pattern, what, moment=None):
    """Presses keys, then waits until Orca says a line that matches pattern; checks that
    nothing it said since gives the phrase away while it is hidden. Returns that line."""
    _, first, sent = press(*keys, what=what, settle=False)
    line = speech.wait_for(first, pattern, "%s after %s" % (what, " ".join(keys)))
    speech.wait_quiet()
    if moment:
        check_secret_kept(speech.since(first), moment)
    return line, first, sent


def leave_menu_bar():
    """Escape, one at a time, until the focus is back on the board."""
    for _ in range(3):
        spoken, first, _ = press("Escape", what="leave the menu bar")
        if any(text.startswith("Phrase: ") for text in speech.since(first)):
            return
    fail("Escape did not bring the focus back to the board")


def play():
    hidden = "before the phrase was found"
    start_orca()
    start = speech.count()
    speech.note("# the game starts")
    start_game()
    speech.wait_for(start, r"^Person\. 2 words, 4 and 3 letters\. Misses: 0 of 10\.$",
                    "the new puzzle at the start")
    speech.wait_for(start, r"^Phrase: .*blank", "the board, which has the focus")
    speech.wait_quiet()
    check_secret_kept(speech.since(start), hidden)

    _, first, sent = expect(["e"], r"^E: 2\. Word 1: blank, blank, blank, E\. Word 2: blank, "
                            r"blank, E\.$", "the hit E", hidden)
    print("a hit was told %s after its key" % latency(first, sent))
    expect(["a"], r"^A: 1\. Word 1: blank, A, blank, E\.$", "the hit A", hidden)

    for key, what in (("e", "a repeat"), ("1", "a key the game ignores")):
        spoken, _, _ = press(key, what=what)
        speech.wait_quiet(quiet=1.5)
        if not echo_only(spoken, key):
            fail("after %s Orca said more than the key: %r" % (what, spoken))

    _, first, sent = expect(["t"], r"^T: not in the phrase\. Misses: 1 of 10, rope\.$",
                            "the miss T", hidden)
    print("a miss was told %s after its key" % latency(first, sent))
    expect(["s"], r"^S: not in the phrase\. Misses: 2 of 10, head\.$", "the miss S", hidden)

    board = r"Word 1: blank, A, blank, E\. Word 2: blank, blank, E\. Misses: 2 of 10 \(T, S\)"
    expect(["KP_Enter"], r"^Phrase: .*" + board, "the board's words on \"where am I\"", hidden)
    expect(["KP_Subtract", "KP_Up"], board, "the board's words in flat review", hidden)
    expect(["KP_Subtract"], r"Leaving flat review", "the end of flat review")

    expect(["j"], r"^J: 1\.", "the hit J", hidden)
    expect(["n"], r"^N: 1\.", "the hit N", hidden)
    expect(["d"], r"^D: 1\.", "the hit D", hidden)
    _, first, _ = expect(["o"], r"You Won!!", "the \"You Won!!\" box")
    solved = speech.wait_for(first, r"^Solved: %s\. Correct phrases: 1\.$" % phrase, "the solve")
    spoken = speech.since(first)
    if spoken.index(solved) > next(i for i, text in enumerate(spoken) if "You Won!!" in text):
        fail("the solve was spoken after the \"You Won!!\" box: %r" % spoken)

    # The only phrase has been played: after the box, a notice says the list starts over.
    expect(["Return"], r"Scaffle 95", "the notice that every phrase was played")
    expect(["Return"], r"^Person\. 2 words, 4 and 3 letters\. Misses: 2 of 10 \(none on this "
           r"phrase\)\.$", "the next puzzle after the boxes", "on the next puzzle")

    parts = ["body", "left arm", "right arm", "left leg", "right leg", "eyes", "nose"]
    for count, (key, part) in enumerate(zip("bcfghik", parts), start=3):
        expect([key], r"^%s: not in the phrase\. Misses: %d of 10, %s\.$"
               % (key.upper(), count, part), "the miss " + key.upper(), "before the game over")
    expect(["l"], r"^L: not in the phrase\. Misses: 10 of 10, mouth\. Game over\. The phrase "
           r"was: %s\. Correct phrases: 1\.$" % phrase, "the game over with the phrase")

    _, new_game, _ = expect(["ctrl+n"], r"^Person\. 2 words, 4 and 3 letters\. Misses: 0 of 10\.$",
                            "the new puzzle after Ctrl+N", "after New Game")

    # Alt alone moves to the menu bar, where F opens File; Escape leaves it again.
    _, first, _ = expect(["+Alt_L", "-Alt_L", "f"], r"^New Game", "the File menu after Alt and F")
    if any("not in the phrase" in text for text in speech.since(first)):
        fail("F after Alt alone was taken as a guess: %r" % speech.since(first))
    leave_menu_bar()
    expect(["F10"], r"^File\.?$", "the File menu after F10")
    leave_menu_bar()
    expect(["f"], r"^F: not in the phrase\. Misses: 1 of 10, rope\.$", "a plain F, a miss")
    check_secret_kept(speech.since(new_game), "after New Game")
    print("ok: Orca told the whole game, the board on demand, and the menu bar by keys")


signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
try:
    play()
finally:
    end_children()
