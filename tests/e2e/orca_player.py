#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Plays one whole game with Orca running, by keys alone, and checks what Orca spoke.

Usage: orca_player.py ORCA_LAUNCHER GAME KIND PHRASE CATEGORY WORK
  ORCA_LAUNCHER  orca_in_session.py
  GAME           the game in its program directory, whose only phrase is PHRASE, sounds on
  KIND           short ("JANE DOE"): hits, a repeat, misses, the board on demand, flat review,
                 Ctrl+S and the Sounds item, the menu bar by keys, a quick run of keys, the
                 solve, the game over; long (the 44-letter film title): the word counts of the
                 start, a hit and "where am I", punctuation, a solve and a game over; symbols
                 ("WALLACE & GROMIT"): a symbol is no word of 0 letters, two misses and the solve
  CATEGORY       the category of PHRASE
  WORK           a private folder for the logs

Orca writes its debug log to a terminal this script reads, so that every spoken line arrives
at once; each line "SPEECH OUTPUT: '...'" is what a player hears. Every spoken line, with the
keys between them, goes to $SCAFFLE_TRANSCRIPT, and so do the word counts and the times from a
key to its result. Exits non-zero at the first check that fails.
"""
import os
import pty
import re
import signal
import statistics
import subprocess
import sys
import threading
import time
import tty
import uuid

launcher, game, kind, phrase, category, work = sys.argv[1:7]
# The letters typed as guesses so far: a word all of whose letters are found is shown, no
# secret.
guessed = set()


def secrets():
    # "THE" is a word of the game's own sentences too.
    words = [phrase] + [word.strip(":") for word in phrase.split()
                        if len(word) >= 3 and word != "THE"]
    return [word for word in words if not set(c for c in word if c.isalpha()) <= guessed]
transcript_path = os.environ.get("SCAFFLE_TRANSCRIPT", os.path.join(work, "spoken.log"))
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)'(?: voice=\w+)?\s*[\[{]")
# Said as words by the speech engine at Orca's default punctuation level.
NAMED_MARKS = set(":()-&+/#*$\"")
# A result with sounds on is told within this many seconds of its key, while its cue plays.
RESULT_BOUND = 0.3
# Seconds Orca takes at its default rate to say "T, not in the phrase", the delay included.
MISS_HEARD = 2.2

children = []
timings = []
key_times = {}


def fail(message):
    print("FAILED: " + message, file=sys.stderr)
    print("What Orca spoke:", file=sys.stderr)
    with open(transcript_path, encoding="utf-8") as spoken:
        sys.stderr.write(spoken.read())
    sys.exit(1)


def spoken_words(text):
    """Words as the speech engine says them, a mark it names counted as a word."""
    count = 0
    in_word = False
    for c in text:
        if c in NAMED_MARKS:
            count += 1
            in_word = False
        elif c.isalnum() or c == "'":
            count += 0 if in_word else 1
            in_word = True
        else:
            in_word = False
    return count


class Speech:
    """Orca's debug log, read from a terminal: the spoken lines, with when they came."""

    def __init__(self):
        self.lines = []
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
                if match:
                    with self.lock:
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

    def timed_since(self, start):
        with self.lock:
            return list(self.lines[start:])

    def wait_quiet(self, start, quiet=1.0, limit=15):
        """Waits until Orca has said something since start and then nothing for quiet
        seconds (or, when it says nothing at all, for quiet seconds after the call)."""
        begun = time.monotonic()
        end = begun + limit
        while time.monotonic() < end:
            with self.lock:
                last = self.lines[-1][0] if len(self.lines) > start else begun
            if time.monotonic() - last >= quiet:
                return
            time.sleep(0.05)
        fail("Orca did not fall quiet within %d s" % limit)

    def wait_for(self, start, pattern, what, limit=20):
        end = time.monotonic() + limit
        while time.monotonic() < end:
            for when, text in self.timed_since(start):
                if re.search(pattern, text):
                    return when, text
            time.sleep(0.02)
        fail("Orca did not say %s (no spoken line matched %r)" % (what, pattern))


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True, timeout=20)


speech = Speech()


def send(*keys, what=None, delay=None):
    """Sends keys as a player types them; returns where Orca's lines about them start and
    when the last key went."""
    start = speech.count()
    speech.note("# keys: %s%s" % (" ".join(keys), " (%s)" % what if what else ""))
    alt = False
    for key in keys:
        alt = key == "+Alt_L" or (alt and key != "-Alt_L")
        if len(key) == 1 and key.isalpha() and not alt:
            guessed.add(key.upper())
    sent = time.monotonic()
    if delay is not None:
        sent = time.monotonic()
        xdotool("key", "--delay", str(delay), *keys)
        return start, sent
    for key in keys:
        sent = time.monotonic()
        if key.startswith("+"):
            xdotool("keydown", key[1:])
        elif key.startswith("-"):
            xdotool("keyup", key[1:])
        else:
            xdotool("key", key)
    return start, sent


def check_secret_kept(spoken, moment):
    for text in spoken:
        for secret in secrets():
            if re.search(r"\b%s\b" % re.escape(secret.upper()), text.upper()):
                fail("%s Orca said %r, which gives away %r" % (moment, text, secret))


def check_no_marks(spoken):
    for text in spoken:
        for mark in ":()":
            if mark in text:
                fail("Orca was handed %r, which the speech engine says as a word: %r"
                     % (mark, text))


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
            speech.wait_quiet(0)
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


def expect(keys, pattern, what, moment=None, timed=None, delay=None):
    """Presses keys, then waits until Orca says a line that matches pattern and falls quiet;
    checks that nothing it said since gives the phrase away while it is hidden and that no
    mark the speech engine says as a word was handed to it. With timed, notes how long the
    line took from the key. Returns the line and where the lines of the keys start."""
    first, sent = send(*keys, what=what, delay=delay)
    key_times[first] = sent
    when, line = speech.wait_for(first, pattern, "%s after %s" % (what, " ".join(keys)))
    if timed:
        key = key_time(first, keys[-1], sent)
        timings.append((timed, when - key, line))
        speech.note("# %s told %.3f s after its key" % (timed, when - key))
    # A player who waits until a miss has been said hears no repeat of it in the next line.
    speech.wait_quiet(first, quiet=MISS_HEARD if "not in the phrase" in line else 1.0)
    if moment:
        check_secret_kept(speech.since(first), moment)
    check_no_marks(speech.since(first))
    return line, first


def expect_words(line, bound, what):
    count = spoken_words(line)
    speech.note("# %s: %d words" % (what, count))
    if count > bound:
        fail("%s took %d words, more than %d: %r" % (what, count, bound, line))
    return count


def echo_only(keys, key, what):
    """Presses keys and checks that Orca said nothing but the echo of key."""
    first, _ = send(*keys, what=what)
    speech.wait_for(first, r"^%s\s*$" % re.escape(key), "the echo of " + key, limit=10)
    speech.wait_quiet(first, quiet=1.5)
    spoken = speech.since(first)
    if not all(text.strip().lower() == key.lower() for text in spoken):
        fail("after %s Orca said more than the key: %r" % (what, spoken))


def start_of_game(start_line):
    """The game starts: Orca tells the first puzzle in one utterance, the window's own
    words included."""
    hidden = "before the phrase was found"
    start_orca()
    start = speech.count()
    speech.note("# the game starts")
    start_game()
    speech.wait_for(start, start_line, "the new puzzle at the start")
    speech.wait_quiet(start, quiet=1.5)
    spoken = speech.since(start)
    told = [text for text in spoken if re.search(start_line, text)]
    if len(told) != 1:
        fail("the start told the puzzle %d times: %r" % (len(told), spoken))
    expect_words(" ".join(spoken), 30, "the start, all Orca said")
    check_secret_kept(spoken, hidden)
    check_no_marks(spoken)


def leave_menu_bar_once():
    """One Escape on the bare menu bar brings the board back."""
    line, _ = expect(["Escape"], r"^Phrase\. ", "the board after Escape on the menu bar")
    return line


def report_timings():
    """Results with sounds on each come within RESULT_BOUND of their key, while their cue
    plays."""
    results = [t for kind_, t, _ in timings if kind_ != "hit"]
    for kind_, seconds, line in timings:
        print("%-9s %.3f s  %r" % (kind_, seconds, line))
    if not results:
        return
    print("results with sounds on: median %.3f s, worst %.3f s over %d"
          % (statistics.median(results), max(results), len(results)))
    late = [(k, round(t, 3), line) for k, t, line in timings if k != "hit" and t > RESULT_BOUND]
    if late:
        fail("results told more than %.1f s after their key: %r" % (RESULT_BOUND, late))


def play_short():
    hidden = "before the phrase was found"
    start_of_game(r"^Phrase\. Person\. 2 words, 4 and 3 letters\. Misses 0 of 10\. "
                  r"Correct phrases 0\.")

    expect(["e"], r"^E, 2\. Word 1, 3 blanks, E\. Word 2, 2 blanks, E\.$", "the hit E", hidden,
           timed="hit")
    expect(["a"], r"^A, 1\. Word 1, blank, A, blank, E\.$", "the hit A", hidden, timed="hit")
    expect(["e"], r"^E, already guessed\.$", "the repeated E", hidden)
    echo_only(["1"], "1", "a key the game ignores")

    expect(["t"], r"^T, not in the phrase\. Misses 1 of 10, rope\.$", "the miss T", hidden,
           timed="miss")
    expect(["s"], r"^S, not in the phrase\. Misses 2 of 10, head\.$", "the miss S", hidden,
           timed="miss")

    board = (r"Person\. 2 words\. blank, A, blank, E\. 2 blanks, E\. Found A, E\. "
             r"Misses 2 of 10, T, S\. Correct phrases 0\.")
    expect(["KP_Enter"], r"^Phrase\. " + board, "the board's words on \"where am I\"", hidden)
    expect(["KP_Subtract", "KP_Up"], board, "the board's words in flat review", hidden)
    # Line by line down to the letter strip.
    for _ in range(6):
        first, _ = send("KP_Page_Up", what="the next line in flat review")
        speech.wait_for(first, r".", "the next line in flat review")
        speech.wait_quiet(first)
        strip = [text for text in speech.since(first) if re.search(r"\bB\b", text)]
        if strip:
            line = strip[-1]
            break
    else:
        fail("flat review found no letter strip")
    for letter in "AEST":
        if not re.search(r"\b%s guessed\b" % letter, line):
            fail("flat review did not read %s as guessed: %r" % (letter, line))
    if re.search(r"\b[BJ] guessed\b", line):
        fail("flat review read a letter not guessed as guessed: %r" % line)
    expect(["KP_Subtract"], r"Leaving flat review", "the end of flat review")

    # The Sounds state, by shortcut and on the item.
    expect(["ctrl+s"], r"^Sounds off\.?$", "Ctrl+S turning sounds off")
    expect(["+Alt_L", "o", "-Alt_L"], r"Select Categories", "the Options menu")
    expect(["Down"], r"^Sounds.*not checked", "the Sounds item, not checked")
    expect(["Return"], r"^Sounds on\.?$", "the Sounds item turning sounds on")
    expect(["+Alt_L", "o", "-Alt_L"], r"Select Categories", "the Options menu")
    expect(["Down"], r"^Sounds.*(?<!not )checked", "the Sounds item, checked")
    expect(["Escape"], r"Options", "the menu closed, the menu bar left")
    leave_menu_bar_once()

    # Never a dead key: Alt+O, Escape, Alt+O, Escape, Escape leaves the menu bar, and the next
    # letter is a guess that is spoken.
    expect(["+Alt_L", "o", "-Alt_L"], r"Select Categories", "the Options menu")
    expect(["Escape"], r"Options", "the Options menu closed")
    expect(["+Alt_L", "o", "-Alt_L"], r"Select Categories", "the Options menu again")
    expect(["Escape"], r"Options", "the Options menu closed again")
    leave_menu_bar_once()
    expect(["b"], r"^B, not in the phrase\. Misses 3 of 10, body\.$",
           "a letter after the menus, the miss B", hidden, timed="miss")
    # Ctrl+S on the bare menu bar: the state is told and the menu bar left.
    expect(["+Alt_L", "-Alt_L"], r"^left alt", "the menu bar after Alt alone")
    expect(["ctrl+s"], r"^Sounds off\.?$", "Ctrl+S on the menu bar")
    expect(["ctrl+s"], r"^Sounds on\.?$", "Ctrl+S again")
    expect(["c"], r"^C, not in the phrase\. Misses 4 of 10, left arm\.$",
           "a letter after Ctrl+S on the menu bar, the miss C", hidden, timed="miss")
    # Alt alone moves to the menu bar, where F opens File; Escape closes it and leaves.
    expect(["+Alt_L", "-Alt_L", "f"], r"^New Game", "the File menu after Alt and F")
    expect(["Escape"], r"File", "the File menu closed")
    leave_menu_bar_once()
    # F10 opens File; Escape closes it, and Escape on the bare menu bar leaves it.
    expect(["F10"], r"^File", "the File menu after F10")
    expect(["Escape"], r"^escape", "the File menu closed")
    leave_menu_bar_once()

    # A quick run, 60 ms apart: misses F and G around the hits J and N. The last line carries
    # the misses count, and every miss is named in what Orca said.
    first, _ = send("f", "j", "g", "n", what="a quick run", delay=60)
    speech.wait_for(first, r"^N, 1\.", "the hit N, the last of the run")
    speech.wait_quiet(first, quiet=1.5)
    spoken = [text for text in speech.since(first) if len(text) > 1]
    if not spoken or not re.search(r"Misses 6 of 10\.$", spoken[-1]):
        fail("the last line of the quick run carries no misses count: %r" % spoken)
    for letter in "FG":
        if not any(re.search(r"\b%s\b.*not in the phrase|Missed .*\b%s\b" % (letter, letter),
                             text) for text in spoken):
            fail("the miss %s of the quick run was never named: %r" % (letter, spoken))
    check_secret_kept(speech.since(first), hidden)
    check_no_marks(speech.since(first))

    expect(["d"], r"^D, 1\.", "the hit D", hidden, timed="hit")
    line, first = expect(["o"], r"You Won!!", "the \"You Won!!\" box")
    when, solved = speech.wait_for(first, r"^Solved, %s\. Correct phrases 1\.$" % phrase,
                                   "the solve")
    timings.append(("solve", when - key_time(first, "o", speech_key_time(first)), solved))
    spoken = speech.since(first)
    if spoken.index(solved) > next(i for i, text in enumerate(spoken) if "You Won!!" in text):
        fail("the solve was spoken after the \"You Won!!\" box: %r" % spoken)

    # The only phrase has been played: after the box, a notice says the list starts over; the
    # next puzzle is told once, when the focus comes back to the board.
    expect(["Return"], r"Scaffle 95", "the notice that every phrase was played")
    line, first = expect(["Return"], r"Person\. 2 words, 4 and 3 letters\. Misses 6 of 10\. "
                         r"Correct phrases 1\.",
                         "the next puzzle after the boxes", "on the next puzzle")
    told = [text for text in speech.since(first) if "2 words, 4 and 3 letters" in text]
    if len(told) != 1:
        fail("the next puzzle was told %d times: %r" % (len(told), told))

    parts = ["right leg", "eyes", "nose"]
    for count, (key, part) in enumerate(zip("bcf", parts), start=7):
        expect([key], r"^%s, not in the phrase\. Misses %d of 10, %s\.$"
               % (key.upper(), count, part), "the miss " + key.upper(), "before the game over",
               timed="miss")
    _, over = expect(["h"], r"^H, not in the phrase\. Misses 10 of 10, mouth\. Game over\. The phrase "
           r"was %s\. Correct phrases 1\.$" % phrase, "the game over with the phrase",
           timed="game over")
    check_nothing_after_the_game_over(over)

    expect(["ctrl+n"], r"^Person\. 2 words, 4 and 3 letters\. Misses 0 of 10\.$",
           "the new puzzle after Ctrl+N", "after New Game")


def key_time(first, key, sent):
    """When key reached the desktop: when Orca echoed it (xdotool takes a while to start), or
    else when it was sent."""
    for when, text in speech.timed_since(first):
        if text.strip().lower() == key.lower():
            return when
    return sent


def speech_key_time(first):
    return key_times[first]


def play_long():
    hidden = "before the phrase was found"
    start_of_game(r"^Phrase\. Person\. 10 words, 7, 2, 3, 9, 3, 5, 2, 3, 5 and 5 letters\. "
                  r"Misses 0 of 10\. Correct phrases 0\.")
    line, _ = expect(["e"], r"^E, 7\. Word 1, 5 blanks, E, blank\. Words 3, 5 and 8, 2 blanks, "
                     r"E\. Word 4, 6 blanks, E, 2 blanks, colon\. Word 6, 4 blanks, E\. Word 10, "
                     r"blank, E, 3 blanks\.$", "the hit E", hidden, timed="hit")
    expect_words(line, 40, "the hit E")
    expect(["z"], r"^Z, not in the phrase\. Misses 1 of 10, rope\.$", "the miss Z", hidden,
           timed="miss")
    line, _ = expect(["KP_Enter"], r"^Phrase\. Person\. 10 words\. 5 blanks, E, blank\. 2 letters\. "
                     r"2 blanks, E\. 6 blanks, E, 2 blanks, colon\. 2 blanks, E\. 4 blanks, E\. "
                     r"2 letters\. 2 blanks, E\. 5 letters\. blank, E, 3 blanks\. Found E\. "
                     r"Misses 1 of 10, Z\. Correct phrases 0\.", "\"where am I\"", hidden)
    expect_words(line, 75, "\"where am I\" after E")
    for letter in "art":
        line, _ = expect([letter], r"^%s, \d+\. " % letter.upper(), "the hit " + letter.upper(),
                         hidden, timed="hit")
        expect_words(line, 40, "the hit " + letter.upper())
    line, _ = expect(["KP_Enter"], r"^Phrase\. Person\. 10 words\. .*Found A, E, R, T\. "
                     r"Misses 1 of 10, Z\. Correct phrases 0\.", "\"where am I\"", hidden)
    expect_words(line, 75, "\"where am I\" after A, R, T")
    for letter in "pisofhcbnul":
        line, _ = expect([letter], r"^%s, \d+\. " % letter.upper(), "the hit " + letter.upper(),
                         hidden, timed="hit")
        expect_words(line, 40, "the hit " + letter.upper())
    line, _ = expect(["KP_Enter"], r"^Phrase\. Person\. 10 words\. .*Misses 1 of 10, Z\. ",
                     "\"where am I\" with one letter left", hidden)
    expect_words(line, 75, "\"where am I\" with one letter left")

    first, sent = send("k", what="the last letter")
    key_times[first] = sent
    when, solved = speech.wait_for(first, r"^Solved, PIRATES OF THE CARIBBEAN, THE CURSE OF THE "
                                   r"BLACK PEARL\. Correct phrases 1\.$", "the solve")
    sent = key_time(first, "k", sent)
    timings.append(("solve", when - sent, solved))
    speech.note("# solve told %.3f s after its key" % (when - sent))
    speech.wait_for(first, r"You Won!!", "the \"You Won!!\" box")
    speech.wait_quiet(first)
    check_no_marks(speech.since(first))
    expect(["Return"], r"Scaffle 95", "the notice that every phrase was played")
    line, first = expect(["Return"], r"Person\. 10 words, 7, 2, 3, 9, 3, 5, 2, 3, 5 and 5 "
                         r"letters\. Misses 1 of 10", "the next puzzle after the boxes",
                         "on the next puzzle")
    spoken = speech.since(first)
    expect_words(" ".join(t for t in spoken if t.strip().lower() != "return"), 30,
                 "the next puzzle, all Orca said")
    parts = ["head", "body", "left arm", "right arm", "left leg", "right leg", "eyes", "nose"]
    for count, (key, part) in enumerate(zip("dgjmqvwx", parts), start=2):
        expect([key], r"^%s, not in the phrase\. Misses %d of 10, %s\.$"
               % (key.upper(), count, part), "the miss " + key.upper(), "before the game over",
               timed="miss")
    _, over = expect(["y"], r"^Y, not in the phrase\. Misses 10 of 10, mouth\. Game over\. The phrase "
           r"was PIRATES OF THE CARIBBEAN, THE CURSE OF THE BLACK PEARL\. Correct phrases 1\.$",
           "the game over with the phrase", timed="game over")
    check_nothing_after_the_game_over(over)


def play_symbols():
    hidden = "before the phrase was found"
    start_of_game(r"^Phrase\. Person\. 2 words, 7 and 6 letters\. Misses 0 of 10\. "
                  r"Correct phrases 0\.")
    expect(["a"], r"^A, 2\. Word 1, blank, A, 2 blanks, A, 2 blanks\.$", "the hit A", hidden,
           timed="hit")
    expect(["KP_Enter"], r"^Phrase\. Person\. 2 words\. blank, A, 2 blanks, A, 2 blanks\. and\. "
           r"6 letters\. "
           r"Found A\. Misses 0 of 10\. Correct phrases 0\.", "\"where am I\"", hidden)
    expect(["z"], r"^Z, not in the phrase\. Misses 1 of 10, rope\.$", "the miss Z", hidden,
           timed="miss")
    expect(["q"], r"^Q, not in the phrase\. Misses 2 of 10, head\.$", "the miss Q", hidden,
           timed="miss")
    for letter in "wlcegromit":
        expect([letter], r"^%s, \d+\.|^Solved" % letter.upper(), "the hit " + letter.upper(),
               hidden if letter != "t" else None, timed="hit" if letter != "t" else "solve")
    speech.wait_for(0, r"^Solved, WALLACE and GROMIT\. Correct phrases 1\.$", "the solve")


def check_nothing_after_the_game_over(first):
    """The reveal of a game over is told with it, not again as hits."""
    for text in speech.since(first):
        if re.match(r"^[A-Z], \d+\.", text):
            fail("after the game over Orca said %r" % text)


def play():
    if kind == "short":
        play_short()
    elif kind == "long":
        play_long()
    elif kind == "symbols":
        play_symbols()
    else:
        fail("no game named %r" % kind)
    report_timings()
    print("ok: Orca told the %s game by keys, short first, at once and with nothing lost" % kind)


signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
try:
    play()
finally:
    end_children()
