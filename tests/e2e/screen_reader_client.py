#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Plays the running game as a screen reader user would, over AT-SPI with pyatspi.

Usage: screen_reader_client.py PHRASE HITS MISSES
  PHRASE  the only phrase of the game's data, in capitals
  HITS    letters of the phrase to press first, in order
  MISSES  ten letters outside the phrase, pressed after the hits

After the tenth miss it starts a New Game from the menu, solves the phrase and closes the
"You Won!!" box and the notice that follows through their OK buttons. Prints the board's text
at each step and exits non-zero at the first check that fails.
"""
import re
import sys

import pyatspi

sys.dont_write_bytecode = True  # nothing generated beside the sources
from atspi_game import fail, find_game, pump, wait_for, walk  # noqa: E402

phrase, hits, misses = sys.argv[1], sys.argv[2], sys.argv[3]
# The letters pressed so far: a word all of whose letters are found is shown, no secret.
guessed = set()


def secrets():
    words = [phrase] + [word for word in phrase.split() if len(word) >= 3]
    return [word for word in words if not set(c for c in word if c.isalpha()) <= guessed]


def spoken_texts(node):
    """Everything assistive technology can read of one object."""
    texts = [node.name or "", node.description or ""]
    try:
        text = node.queryText()
        texts.append(text.getText(0, -1))
    except NotImplementedError:
        pass
    try:
        texts.append(str(node.queryValue().currentValue))
    except NotImplementedError:
        pass
    return texts


def check_no_secret(app, moment):
    for node in walk(app):
        for text in spoken_texts(node):
            for secret in secrets():
                if secret.upper() in text.upper():
                    fail("%s: %s %r reads %r, which gives away %r"
                         % (moment, node.getRoleName(), node.name, text, secret))


def is_board(node):
    return node is not None and (node.name or "").startswith("Phrase. ")


def board_of(app):
    for node in walk(app):
        if is_board(node):
            return node
    fail("no object named \"Phrase. \" and the board's words in the game's tree")


def letter_of(app, letter):
    for node in walk(app):
        # A guessed letter is named as guessed.
        if node.getRoleName() == "push button" and node.name in (letter, letter + " guessed"):
            return node
    fail("no push button named " + letter)


def board_text(board):
    return board.queryText().getText(0, -1)


def sensitive(node):
    return node.getState().contains(pyatspi.STATE_SENSITIVE)


def press(node):
    if node.getRoleName() == "push button" and len(node.name or "") == 1:
        guessed.add(node.name)
    action = node.queryAction()
    names = [action.getName(i).lower() for i in range(action.nActions)]
    if "press" not in names:
        fail("button %s offers no press action, only %r" % (node.name, names))
    action.doAction(names.index("press"))


board_events = []
announced = {"object:text-changed:insert", "object:property-change:accessible-name"}


def on_event(event):
    if is_board(event.source):
        board_events.append(event.type)


pyatspi.Registry.registerEventListener(
    on_event, "object:text-changed", "object:property-change:accessible-name")

# What every event carried, for the check that none gives the answer away before it is shown.
carried = []


def on_any_event(event):
    # Text taken away was shown already: the game over's words go when the next puzzle comes.
    if not event.type.startswith("object:text-changed:delete"):
        carried.append((event.type, str(event.any_data)))


pyatspi.Registry.registerEventListener(on_any_event, "object", "window")


def check_no_secret_carried(moment):
    for kind, data in carried:
        for secret in secrets():
            if secret.upper() in data.upper():
                fail("%s: the event %s carried %r, which gives away %r"
                     % (moment, kind, data, secret))

app = wait_for(find_game, "the game in the accessibility tree", 20)
board = board_of(app)
wait_for(lambda: board_text(board), "the board's text")
check_no_secret(app, "at the start")

text = board_text(board)
print("fresh puzzle: " + text)
if not text.startswith("Person."):
    fail("the board's text does not name the category first: " + text)
lengths = [str(len(word)) for word in phrase.split()]
if "%d words, %s and %s letters." % (len(lengths), ", ".join(lengths[:-1]), lengths[-1]) not in text:
    fail("the board's text does not give the word lengths of a fresh puzzle: %s" % text)
if board.name != "Phrase. " + text:
    fail("the board's name does not carry its text: %r" % board.name)

# Hits: each shows its letter on the board and turns its button insensitive.
for letter in hits:
    button = letter_of(app, letter)
    before = board_text(board)
    del board_events[:]
    press(button)
    wait_for(lambda: board_text(board) != before, "the board's text after pressing " + letter)
    # Events reach a client late on a loaded machine (a sanitizer build beside the whole suite).
    wait_for(lambda: announced <= set(board_events),
             "the board's text-changed and name-changed events after pressing " + letter, 30)
    if sensitive(button):
        fail("the button %s is still sensitive after its guess" % letter)
    if button.description != "already guessed":
        fail("the guessed button %s is described %r" % (letter, button.description))
    shown = board_text(board)
    if not re.search(r"Found [A-Z, ]*\b%s\b" % letter, shown):
        fail("pressing %s did not show it on the board: %s" % (letter, shown))
    check_no_secret(app, "after pressing " + letter)
print("letters found: " + board_text(board))

# Pressing a guessed letter again does nothing.
before = board_text(board)
press(letter_of(app, hits[0]))
pump(0.5)
if board_text(board) != before:
    fail("pressing the guessed letter %s again changed the board" % hits[0])

# Misses: each raises the count of 10.
for count, letter in enumerate(misses, start=1):
    button = letter_of(app, letter)
    del board_events[:]
    press(button)
    wait_for(lambda: "Misses %d of 10" % count in board_text(board),
             "the miss count %d after pressing %s" % (count, letter))
    # Events reach a client late on a loaded machine (a sanitizer build beside the whole suite).
    wait_for(lambda: announced <= set(board_events),
             "the board's text-changed and name-changed events after pressing " + letter, 30)
    if count == 1:
        print("after a miss: " + board_text(board))
    if count < 10:
        check_no_secret(app, "after the miss " + letter)
        check_no_secret_carried("up to the miss " + letter)
if not carried:
    fail("no event arrived at all")

figure = [node for node in walk(board) if node.name == "Gallows"]
if not figure or not figure[0].description.startswith("gallows, 10 of 10 parts drawn: rope, head"):
    fail("the gallows figure is described %r" % (figure[0].description if figure else None))

over = board_text(board)
print("game over: " + over)
if not over.startswith("Game over.") or phrase not in over:
    fail("after the tenth miss the board does not say the game is over with the phrase: " + over)


def letters_still_open():
    """The letters still sensitive or described as guessed; none once the game is over."""
    return [(letter, letter_of(app, letter).description) for letter in
            "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
            if sensitive(letter_of(app, letter)) or letter_of(app, letter).description]


# The letters are closed once the game-over sequence has run, which may be a moment after the
# board says so.
wait_for(lambda: not letters_still_open(), "every letter insensitive and undescribed after the "
         "game over", 20)

def find_named(role, name):
    for node in walk(app):
        if node.getRoleName() == role and node.name == name:
            return node
    return None


def close_box(title):
    """Reads the modal box named title and presses its OK button; returns its text."""
    box = wait_for(lambda: next((node for node in walk(app)
                                 if node.getRoleName() in ("alert", "dialog")
                                 and node.name == title), None),
                   "the box " + title)
    words = " ".join(node.name for node in walk(box) if node.getRoleName() == "label")
    ok = next((node for node in walk(box)
               if node.getRoleName() == "push button" and node.name == "OK"), None)
    if ok is None:
        fail("the box %s has no OK button" % title)
    press(ok)
    wait_for(lambda: not any(node.name == title and node.getRoleName() in ("alert", "dialog")
                             for node in walk(app)), "the box %s to close" % title)
    return words


# File > New Game through its menu item, then the same phrase solved letter by letter.
new_game = find_named("menu item", "New Game")
if new_game is None:
    fail("no menu item New Game")
del carried[:]  # the game over has told the phrase; the new puzzle hides it again
guessed.clear()
new_game.queryAction().doAction(0)
wait_for(lambda: "Found" not in board_text(board) and "Misses 0 of 10" in board_text(board),
         "a fresh puzzle after New Game")
check_no_secret(app, "after New Game")
letters = sorted(set(c for c in phrase if c.isalpha()))
for letter in letters[:-1]:
    press(letter_of(app, letter))
    wait_for(lambda: re.search(r"Found [A-Z, ]*\b%s\b" % letter, board_text(board)),
             "the guess " + letter)
check_no_secret(app, "one letter before the solve")
check_no_secret_carried("from New Game to one letter before the solve")
press(letter_of(app, letters[-1]))
solved = wait_for(lambda: board_text(board).startswith("Solved, " + phrase) and board_text(board),
                  "the board to tell the solve")
print("solved: " + solved)
if "Correct phrases 1." not in solved:
    fail("the solve did not raise the score: " + solved)
won = close_box("You Won!!")
if "You Solved The Puzzle" not in won:
    fail("the You Won!! box reads %r" % won)
# The only phrase has been played: the game says the list starts over, and shows it again.
close_box("Scaffle 95")
again = wait_for(lambda: board_text(board).startswith("Person.") and board_text(board),
                 "the next puzzle after the solve")
if "Correct phrases 1." not in again or "Found" in again:
    fail("the next puzzle does not keep the score: " + again)
print("ok: a game was lost and a puzzle solved through the accessibility tree")
