#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Drives the real game under an X server of its own, in a program directory whose only phrase
# is "CAT" (sounds stored "Off"), with xdotool.
# Usage: real_window.sh path/to/scaffle95 SCENARIO
#   win         typing the answer brings up the "You Won!!" box
#   exit        after a win and the replay notice, Ctrl+S and File > Exit store "On" and end
#               the process with status 0
#   no-data     without a category file the game explains in a box and ends with status 1
set -euo pipefail

usage="usage: real_window.sh path/to/scaffle95 win|exit|no-data"
game=${1:?$usage}
scenario=${2:?$usage}
# shellcheck source=own_display.sh
source "$(dirname "$0")/own_display.sh"
require_tools Xvfb xdotool
make_program_dir "$game" "CAT"
start_x_server

[ "$scenario" = no-data ] && rm "$work/sfcat.sfc"

"$work/scaffle95" >"$work/game.log" 2>&1 &
game_pid=$!

window=$(timeout 20 xdotool search --sync --name '^Scaffle 95$' | head -n 1) ||
    fail "no window named \"Scaffle 95\" appeared"

if [ "$scenario" = no-data ]; then
    box=$(other_window "Scaffle 95") || fail "no box explained the missing category file"
    press "$box" Return
    wait_for_exit 20
    [ "$status" = 1 ] || fail "the game ended with status $status instead of 1"
    echo "ended: the missing data was explained and the status is 1"
    exit 0
fi

timeout 10 xdotool windowfocus --sync "$window" || fail "the game window took no focus"
sleep 0.5
xdotool type --delay 150 "cat"

won=$(other_window "You Won!!") || fail "typing the answer did not bring up the \"You Won!!\" box"
kill -0 "$game_pid" 2>/dev/null || fail "the game ended by itself"
echo "solved: the \"You Won!!\" box is shown"
[ "$scenario" = win ] && exit 0

# The only phrase has been played, so the game says the list starts over, then shows it again.
press "$won" Return
notice=$(other_window "Scaffle 95") || fail "no notice said that every phrase has been played"
press "$notice" Return
sleep 0.5
press "$window" ctrl+s alt+f x
wait_for_exit 20
[ "$status" = 0 ] || fail "File > Exit ended the game with status $status"
setting=$(dd if="$work/sfcat.sfc" bs=1 skip=90 count=3 2>/dev/null)
[ "$setting" = "On " ] || fail "File > Exit stored \"$setting\" instead of \"On \""
[ "$(stat -c %s "$work/sfcat.sfc")" = 190 ] || fail "the category file changed its length"
echo "exited: the sound setting \"On\" is stored"
