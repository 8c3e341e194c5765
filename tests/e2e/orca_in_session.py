#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Runs /usr/bin/orca with its arguments, as one screen reader of one test session.

Orca refuses to start while any other Orca of the same user runs on the machine. Test
sessions that run side by side each have their own desktop, so here that check only counts
the Orcas whose environment carries the same SCAFFLE_ORCA_SESSION marker as this one.
"""
import importlib.machinery
import importlib.util
import os
import subprocess
import sys

MARKER = "SCAFFLE_ORCA_SESSION"


def session_of(pid):
    try:
        with open("/proc/%d/environ" % pid, "rb") as environ:
            for entry in environ.read().split(b"\0"):
                name, _, value = entry.partition(b"=")
                if name.decode(errors="replace") == MARKER:
                    return value.decode(errors="replace")
    except OSError:
        pass
    return None


def other_orcas_of_this_session():
    found = subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"],
                           stdout=subprocess.PIPE, check=False).stdout.split()
    mine = os.environ[MARKER]
    return [int(pid) for pid in found
            if int(pid) != os.getpid() and session_of(int(pid)) == mine]


def main():
    if not os.environ.get(MARKER):
        print("%s must name this test session" % MARKER, file=sys.stderr)
        return 2
    loader = importlib.machinery.SourceFileLoader("orca_launcher", "/usr/bin/orca")
    loader_spec = importlib.util.spec_from_loader("orca_launcher", loader)
    launcher = importlib.util.module_from_spec(loader_spec)
    loader.exec_module(launcher)
    launcher.otherOrcas = other_orcas_of_this_session
    sys.argv[0] = "/usr/bin/orca"
    return launcher.main()


if __name__ == "__main__":
    sys.exit(main())
