#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Prints the text of the game's box named TITLE, read over AT-SPI once the box is there.

Usage: box_text.py TITLE [SECONDS]
Exits non-zero, saying what it saw, when no such box with text appears within SECONDS
(default 20).
"""
import sys
import time

import pyatspi

sys.dont_write_bytecode = True  # nothing generated beside the sources
from atspi_game import walk  # noqa: E402

title = sys.argv[1]
seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 20.0


def box_text():
    """The labels of the box, one a line; None while there is none."""
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is None or app.name != "scaffle95":
            continue
        for node in walk(app):
            if node.getRoleName() in ("alert", "dialog") and node.name == title:
                labels = [n.name for n in walk(node) if n.getRoleName() == "label" and n.name]
                if labels:
                    return "\n".join(labels)
    return None


end = time.monotonic() + seconds
seen = "no box"
while time.monotonic() < end:
    try:
        text = box_text()
    except Exception as error:  # the tree changes while it is walked
        text, seen = None, "the tree: %s" % error
    if text:
        print(text)
        sys.exit(0)
    time.sleep(0.1)
print("no box named %r with text within %g s (%s)" % (title, seconds, seen), file=sys.stderr)
sys.exit(1)
