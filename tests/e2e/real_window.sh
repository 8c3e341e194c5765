#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Drives the real game under an X server of its own, in a program directory whose only phrase
# is "CAT" (sounds stored "Off"), with xdotool.
# Usage: real_window.sh path/to/scaffle95 SCENARIO
#   win         typing the answer brings up the "You Won!!" box
#   exit        after a win and the replay notice, Ctrl+S and File > Exit store "On" and end
#               the process with status 0
#   no-data     without a category file the game explains in a box and ends with status 1
#   try         "scaffle-pack try" (from beside the game) plays a pack of one "Movies" record
#               whose only phrase is "CAT" from its sources, in a folder of its own: typing the
#               answer wins, File > Exit ends it with status 0, the folder is gone and the data
#               beside the game are unchanged
set -euo pipefail

usage="usage: real_window.sh path/to/scaffle95 win|exit|no-data|try"
game=${1:?$usage}
scenario=${2:?$usage}
# shellcheck source=own_display.sh
source "$(dirname "$0")/own_display.sh"
require_tools Xvfb xdotool
make_program_dir "$game" "CAT"
start_x_server

[ "$scenario" = no-data ] && rm "$work/sfcat.sfc"

if [ "$scenario" = try ]; then
    # A pack from text sources, tried with the game as built; its data must stay as they are.
    mkdir "$work/source" "$work/tmp"
    printf '# one category, one phrase\nMovies | e2e.sfp\n' >"$work/source/categories.txt"
    printf 'Cat\n' >"$work/source/e2e.sfp.txt"
    game_dir=$(dirname "$game")
    data_before=$(cd "$game_dir" && cat sfcat.sfc ./*.sfp 2>/dev/null | md5sum)
    TMPDIR="$work/tmp" "$game_dir/scaffle-pack" try --game "$game" "$work/source" \
        >"$work/try.log" 2>&1 &
else
    "$work/scaffle95" >"$work/game.log" 2>&1 &
fi
game_pid=$!

window=$(named_window "Scaffle 95") || fail "no window named \"Scaffle 95\" appeared"

if [ "$scenario" = no-data ]; then
    box=$(other_window "Scaffle 95") || fail "no box explained the missing category file"
    press "$box" Return
    wait_for_exit 20
    [ "$status" = 1 ] || fail "the game ended with status $status instead of 1"
    echo "ended: the missing data was explained and the status is 1"
    exit 0
fi

if [ "$scenario" = try ]; then
    played=$(find "$work/tmp" -mindepth 1 -maxdepth 1 -name 'scaffle-pack-try-*')
    [ -f "$played/sfcat.sfc" ] || fail "try made no program directory with a pack in $work/tmp"
    [ "$(head -c 6 "$played/sfcat.sfc")" = "Movies" ] || fail "the pack's category is not first"
    # The sound player goes beside the copy, so that the tried pack plays its cues.
    cmp -s "$game_dir/scaffle95-sdl-player.so" "$played/scaffle95-sdl-player.so" ||
        fail "try put no sound player beside the game copy"
fi

type_into "$window" "cat"

won=$(other_window "You Won!!") || fail "typing the answer did not bring up the \"You Won!!\" box"
kill -0 "$game_pid" 2>/dev/null || fail "the game ended by itself"
echo "solved: the \"You Won!!\" box is shown"
[ "$scenario" = win ] && exit 0

if [ "$scenario" = try ]; then
    import -window root -depth 8 "$work/try.png" 2>/dev/null || true
fi

# The only phrase has been played, so the game says the list starts over, then shows it again.
press_to_close "$won" Return
notice=$(other_window "Scaffle 95") || fail "no notice said that every phrase has been played"
press_to_close "$notice" Return
press "$window" ctrl+s alt+f x
wait_for_exit 20
[ "$status" = 0 ] || fail "File > Exit ended the game with status $status"
if [ "$scenario" = try ]; then
    [ ! -e "$played" ] || fail "try left its folder $played behind"
    data_after=$(cd "$game_dir" && cat sfcat.sfc ./*.sfp 2>/dev/null | md5sum)
    [ "$data_after" = "$data_before" ] || fail "try changed the data beside the game"
    echo "tried: the pack was played, its folder is gone and the game's own data are unchanged"
    exit 0
fi
setting=$(dd if="$work/sfcat.sfc" bs=1 skip=90 count=3 2>/dev/null)
[ "$setting" = "On " ] || fail "File > Exit stored \"$setting\" instead of \"On \""
[ "$(stat -c %s "$work/sfcat.sfc")" = 190 ] || fail "the category file changed its length"
echo "exited: the sound setting \"On\" is stored"
