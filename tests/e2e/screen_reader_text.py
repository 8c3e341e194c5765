#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Asks every text of the running game for its pieces, as any AT-SPI client may, and checks
that each request is answered at once.

Usage: screen_reader_text.py PHRASE HITS MISSES
  PHRASE  the only phrase of the game's data, in capitals
  HITS    letters of the phrase
  MISSES  letters outside the phrase (unused here)

Every object of the game's tree that offers a text is asked for the character, word, sentence
and line at, before and after the offsets -1, 0, its length and its length + 1 (each AT-SPI
boundary kind), on a fresh puzzle, after the hits and with the "You Won!!" box up. A request
that takes longer than BOUND seconds, or that the game does not answer, fails the test.
"""
import sys
import time

import pyatspi

sys.dont_write_bytecode = True  # nothing generated beside the sources
from atspi_game import fail, find_game, pump, wait_for, walk  # noqa: E402

phrase, hits = sys.argv[1], sys.argv[2]
BOUND = 2.0
BOUNDARIES = {
    pyatspi.TEXT_BOUNDARY_CHAR: "char",
    pyatspi.TEXT_BOUNDARY_WORD_START: "word start",
    pyatspi.TEXT_BOUNDARY_WORD_END: "word end",
    pyatspi.TEXT_BOUNDARY_SENTENCE_START: "sentence start",
    pyatspi.TEXT_BOUNDARY_SENTENCE_END: "sentence end",
    pyatspi.TEXT_BOUNDARY_LINE_START: "line start",
    pyatspi.TEXT_BOUNDARY_LINE_END: "line end",
}
# A wedged game would hold a call for D-Bus's default 25 s: give up well before.
pyatspi.setTimeout(int(BOUND * 1000 * 2), 20000)


def timed(what, call):
    begun = time.monotonic()
    try:
        result = call()
    except Exception as error:  # a refusal is an answer; a timeout is not
        if "Timeout" in str(error) or "NoReply" in str(error):
            fail("%s got no answer within %.1f s: %s" % (what, time.monotonic() - begun, error))
        result = None
    took = time.monotonic() - begun
    if took > BOUND:
        fail("%s took %.2f s" % (what, took))
    return result, took


def ask_every_text(app, moment):
    asked = 0
    worst = 0.0
    for node in walk(app):
        try:
            text = node.queryText()
        except NotImplementedError:
            continue
        label = "%s %r (%s)" % (node.getRoleName(), (node.name or "")[:30], moment)
        count, _ = timed(label + " characterCount", lambda: text.characterCount)
        count = count or 0
        for offset in (-1, 0, count, count + 1):
            for boundary, kind in BOUNDARIES.items():
                for name in ("getTextAtOffset", "getTextBeforeOffset", "getTextAfterOffset"):
                    call = getattr(text, name)
                    _, took = timed("%s %s(%d, %s)" % (label, name, offset, kind),
                                    lambda: call(offset, boundary))
                    worst = max(worst, took)
                    asked += 1
            _, took = timed("%s getText(%d, -1)" % (label, offset),
                            lambda: text.getText(offset, -1))
            asked += 1
    if asked == 0:
        fail("no object offers a text %s" % moment)
    print("%s: %d requests answered, the slowest in %.3f s" % (moment, asked, worst))


def press(node):
    action = node.queryAction()
    names = [action.getName(i).lower() for i in range(action.nActions)]
    action.doAction(names.index("press"))


def letter_of(app, letter):
    for node in walk(app):
        if node.getRoleName() == "push button" and node.name == letter:
            return node
    fail("no push button named " + letter)


def board_of(app):
    for node in walk(app):
        if (node.name or "").startswith("Phrase. "):
            return node
    fail("no board in the game's tree")


app = wait_for(find_game, "the game in the accessibility tree")
board = board_of(app)
wait_for(lambda: board.queryText().characterCount > 0, "the board's text")
ask_every_text(app, "on a fresh puzzle")
for letter in hits:
    press(letter_of(app, letter))
    wait_for(lambda: "Found" in board.queryText().getText(0, -1), "the hit " + letter)
ask_every_text(app, "after the hits")
for letter in sorted(set(c for c in phrase if c.isalpha()) - set(hits)):
    press(letter_of(app, letter))
wait_for(lambda: any(node.name == "You Won!!" for node in walk(app)), "the \"You Won!!\" box")
ask_every_text(app, "with the \"You Won!!\" box up")
print("ok: every text request was answered at once")
