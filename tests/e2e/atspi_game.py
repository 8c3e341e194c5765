# SPDX-License-Identifier: MIT
"""What the AT-SPI clients of the end-to-end tests share: failing with a message, running the
GLib loop that delivers events, waiting for a condition, and finding the game's tree."""
import sys
import time

import pyatspi
from gi.repository import GLib


def fail(message):
    print("FAILED: " + message, file=sys.stderr)
    sys.exit(1)


def pump(seconds):
    """Runs the GLib loop that delivers events for a while."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.02)


def wait_for(condition, what, seconds=20):
    """The first true value of condition() within seconds; fails the test naming what. An
    object that goes away while condition() reads the tree (a box closing) means not yet."""
    end = time.monotonic() + seconds
    gone = None
    while time.monotonic() < end:
        pump(0.05)
        try:
            value = condition()
        except GLib.GError as error:
            gone = error
            continue
        if value:
            return value
    fail("timed out waiting for " + what + ("" if gone is None else " (last: %s)" % gone))


def find_game():
    """The game's application object on the accessibility bus, or None."""
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == "scaffle95":
            return app
    return None


def walk(node):
    """The node and everything below it, depth first."""
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)
