#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Plays the real game through its accessibility tree, as a screen reader would: the game under
# an X server, a session bus and an accessibility bus of its own, and a pyatspi client that
# presses the letter buttons and reads the board through a lost game and a solved puzzle. The
# only phrase is "QUIZ JOCKEY".
# Usage: screen_reader.sh path/to/scaffle95 path/to/CLIENT
#   CLIENT  screen_reader_client.py, or screen_reader_text.py (every text request answered)
set -euo pipefail

usage="usage: screen_reader.sh path/to/scaffle95 path/to/CLIENT"
game=${1:?$usage}
client=${2:?$usage}

# Everything below runs on a session bus of its own, which ends with this script.
# shellcheck source=own_session_bus.sh
source "$(dirname "$0")/own_session_bus.sh"

# shellcheck source=own_display.sh
source "$(dirname "$0")/own_display.sh"
require_tools Xvfb dbus-send "$at_spi_bus_launcher"
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
    { echo "python3-pyatspi is not installed: run scripts/deps" >&2; exit 1; }

make_program_dir "$game" "QUIZ JOCKEY"
start_x_server
# The game turns its accessibility on only because the bus asks it to, as with a screen reader.
unset QT_LINUX_ACCESSIBILITY_ALWAYS_ON QT_ACCESSIBILITY

start_accessibility_bus

"$work/scaffle95" >"$work/game.log" 2>&1 &
game_pid=$!

timeout 120 /usr/bin/python3 "$client" "QUIZ JOCKEY" EQ ABDFGHLMNP ||
    fail "the screen reader client $(basename "$client") found a fault"
