#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real game and scaffle-pack where a file system, a folder's modes or another program stand
# in a writer's way. Every case checks the exit status, what was said (the box over the game,
# or scaffle-pack's lines) and the bytes of sfcat.sfc.
# Usage: hostile_storage.sh path/to/scaffle95 CASE path/to/no-modes-shim.so
#   save-without-modes     fchmod and fchown fail with ENOSYS: Ctrl+S and File > Exit save "On"
#                          without a word
#   build-without-modes    the same for scaffle-pack build over a pack whose sounds are "Off":
#                          built, the setting kept
#   save-unlisted-folder   the program folder may be written but not listed (0311), played by
#                          its owner: Exit saves "On" into the player's own folder without a
#                          word, and the next start reads it there
#   build-unlisted-folder  scaffle-pack build into such a folder: status 1, the reason, nothing
#                          written
#   two-games              two games of one player on two displays: A turns Sounds off and
#                          exits; B, started before, exits after without touching Sounds; the
#                          file says "Off"
#   held-lock              another program holds the folder: Exit's box says that the setting
#                          was not saved and to set it again next time; the file is as it was
set -euo pipefail

usage="usage: hostile_storage.sh path/to/scaffle95 CASE path/to/no-modes-shim.so"
game=${1:?$usage}
case_name=${2:?$usage}
shim=$(realpath "${3:?$usage}")
[ -f "$shim" ] || { echo "no shim at $shim" >&2; exit 1; }
pack_tool="$(dirname "$game")/scaffle-pack"
# The box is read over the accessibility bus, on a session bus of this script's own.
if [ "$case_name" = held-lock ]; then
    # shellcheck source=own_session_bus.sh
    source "$(dirname "$0")/own_session_bus.sh"
fi
# shellcheck source=own_display.sh
source "$(dirname "$0")/own_display.sh"
require_tools Xvfb xdotool setpriv flock
[ "$case_name" != held-lock ] || require_tools dbus-send "$at_spi_bus_launcher"

# Root may write anything, so the player is nobody then; a player's files are theirs, and so
# are its runtime and temporary folders (the script's own are root's, mode 0700).
as_player() {
    if [ "$(id -u)" = 0 ]; then
        mkdir -p -m 0700 "$work/player-run" "$work/player-tmp"
        chown nobody:"$(id -gn nobody)" "$work/player-run" "$work/player-tmp"
        setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups -- \
            env XDG_RUNTIME_DIR="$work/player-run" TMPDIR="$work/player-tmp" "$@"
    else
        "$@"
    fi
}
give_to_player() {
    [ "$(id -u)" = 0 ] && chown -R nobody:"$(id -gn nobody)" "$@"
    return 0
}
# The shim goes in before a sanitizer's run-time, which then must not insist on coming first.
without_modes() {
    env LD_PRELOAD="$shim" ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" "$@"
}

chmod 755 "$work"
program="$work/game"
mkdir "$program"
cp "$game" "$program/scaffle95"
category_record "Person" "e2e.sfp" "Off" >"$program/sfcat.sfc"
phrase_record "CAT" >"$program/e2e.sfp"
chmod 644 "$program/sfcat.sfc" "$program/e2e.sfp"
mkdir "$work/home"
export HOME="$work/home" XDG_DATA_HOME="$work/home/data"
own="$XDG_DATA_HOME/scaffle95"

# A pack source whose one phrase is DOG.
mkdir "$work/source"
printf 'Person | e2e.sfp\n' >"$work/source/categories.txt"
printf 'Dog\n' >"$work/source/e2e.sfp.txt"
chmod -R a+rX "$work/source"

# Fails unless the file $1 is the one record of the program folder with the setting $2.
expect_category_file() {
    [ -f "$1" ] || fail "there is no $1"
    cmp -s "$1" <(category_record "Person" "e2e.sfp" "$2") ||
        fail "$1 holds \"$(cat -v "$1")\", not the record with the setting \"$2\""
}

# The text of the game's box named "Scaffle 95", as a screen reader reads it.
box_text() {
    timeout 60 /usr/bin/python3 "$(dirname "$0")/box_text.py" "Scaffle 95" 30 2>"$work/box.log" || true
}

# Starts the game on $DISPLAY with the command "$@" before it, and waits for its window.
start_game() {
    "$@" "$program/scaffle95" >"$work/game.log" 2>&1 &
    game_pid=$!
    window=$(named_window "Scaffle 95" 20) && [ -n "$window" ] ||
        fail "no window named \"Scaffle 95\" appeared"
}

# The game has been told to exit: it must end with status 0 and no box over it (a box would
# hold it up), having printed nothing.
expect_silent_exit() {
    if ! timeout 20 tail --pid="$game_pid" -f /dev/null; then
        if other_window "Scaffle 95" 1 >/dev/null; then
            fail "File > Exit showed a box over the game"
        fi
        fail "the game did not end after File > Exit"
    fi
    wait_for_exit 1
    [ "$status" = 0 ] || fail "File > Exit ended the game with status $status"
    if grep -v XDG_RUNTIME_DIR "$work/game.log" | grep -q .; then
        fail "the game printed: $(cat "$work/game.log")"
    fi
    window=
}

# Ctrl+S, then File > Exit.
toggle_and_exit() {
    press "$window" ctrl+s alt+f x
    expect_silent_exit
}

# The permission bits of $1, which tell whether the shim was in the writer.
mode_of() {
    stat -c %a "$1"
}

case "$case_name" in
save-without-modes)
    start_x_server
    start_game without_modes
    toggle_and_exit
    expect_category_file "$program/sfcat.sfc" On
    # Without fchmod the new file keeps the mode it was made with, not the old file's 644.
    [ "$(mode_of "$program/sfcat.sfc")" = 600 ] ||
        fail "sfcat.sfc has mode $(mode_of "$program/sfcat.sfc"): the shim was not in the game"
    said="no message"
    ;;
build-without-modes)
    status=0
    without_modes "$pack_tool" build "$work/source" "$program" >"$work/pack.out" 2>"$work/pack.log" ||
        status=$?
    [ "$status" = 0 ] || fail "scaffle-pack build ended with status $status"
    said=$(cat "$work/pack.out")
    [ "$said" = "Wrote $program/sfcat.sfc (1 record, sounds Off, kept) and 1 phrase file (1 phrase); 4 warnings" ] ||
        fail "scaffle-pack build said \"$said\""
    # A pack of one category is warned of the four it lacks, and nothing else.
    if grep -v ': warning: no record carries the category ' "$work/pack.log" | grep -q .; then
        fail "scaffle-pack build complained"
    fi
    expect_category_file "$program/sfcat.sfc" Off
    cmp -s "$program/e2e.sfp" <(phrase_record "Dog") || fail "e2e.sfp does not hold DOG"
    [ "$(mode_of "$program/e2e.sfp")" = 600 ] ||
        fail "e2e.sfp has mode $(mode_of "$program/e2e.sfp"): the shim was not in the build"
    ;;
save-unlisted-folder)
    give_to_player "$program" "$work/home"
    chmod 311 "$program"
    start_x_server
    start_game as_player
    toggle_and_exit
    expect_category_file "$program/sfcat.sfc" Off
    expect_category_file "$own/sfcat.sfc" On
    # Had the next start read the program folder's "Off", the same keys would store "On".
    start_game as_player
    toggle_and_exit
    expect_category_file "$own/sfcat.sfc" Off
    expect_category_file "$program/sfcat.sfc" Off
    said="no message"
    ;;
build-unlisted-folder)
    give_to_player "$program"
    chmod 311 "$program"
    status=0
    as_player "$pack_tool" build "$work/source" "$program" >"$work/pack.out" 2>"$work/pack.log" ||
        status=$?
    [ "$status" = 1 ] || fail "scaffle-pack build ended with status $status, not 1"
    said=$(cat "$work/pack.log")
    said=$(grep -v ': warning: no record carries the category ' <<<"$said")
    expected="scaffle-pack: $program: error: the folder may be written but not read, and a writer \
must read it to keep other writers out (Permission denied)
scaffle-pack: 1 error, 4 warnings; nothing was written"
    [ "$said" = "$expected" ] || fail "scaffle-pack build said \"$said\""
    chmod 755 "$program"
    [ "$(cd "$program" && echo *)" = "e2e.sfp scaffle95 sfcat.sfc" ] ||
        fail "the build left $(cd "$program" && echo *)"
    expect_category_file "$program/sfcat.sfc" Off
    cmp -s "$program/e2e.sfp" <(phrase_record "CAT") || fail "the build changed e2e.sfp"
    ;;
two-games)
    category_record "Person" "e2e.sfp" "On" >"$program/sfcat.sfc"
    start_x_server
    display_a=$DISPLAY
    Xvfb -displayfd 4 -screen 0 1024x768x24 -nolisten tcp 4>"$work/display-b" 2>"$work/xvfb-b.log" &
    helper_pids+=($!)
    for _ in $(seq 100); do
        [ -s "$work/display-b" ] && break
        sleep 0.1
    done
    [ -s "$work/display-b" ] || fail "the second X server did not become ready"
    display_b=":$(tr -d '[:space:]' <"$work/display-b")"

    # B starts first, and reads "On".
    export DISPLAY=$display_b
    start_game
    pid_b=$game_pid window_b=$window
    mv "$work/game.log" "$work/game-b.log"
    helper_pids+=("$pid_b")
    # A turns Sounds off and exits.
    export DISPLAY=$display_a
    start_game
    toggle_and_exit
    expect_category_file "$program/sfcat.sfc" Off
    # B exits without touching Sounds.
    export DISPLAY=$display_b
    kill -0 "$pid_b" 2>/dev/null || fail "game B ended by itself"
    game_pid=$pid_b window=$window_b
    mv "$work/game-b.log" "$work/game.log"
    press "$window" alt+f x
    expect_silent_exit
    expect_category_file "$program/sfcat.sfc" Off
    said="no message"
    ;;
held-lock)
    start_x_server
    start_accessibility_bus
    start_game
    # Taken after the start, so the game does not inherit it.
    exec 9<"$program"
    flock -n 9 || fail "the folder could not be locked for the case"
    press "$window" ctrl+s alt+f x
    box=$(other_window "Scaffle 95" 20) || fail "File > Exit showed no box while the folder was held"
    said=$(box_text)
    expected="Could not save the sound setting in $program/sfcat.sfc: another program kept this \
folder busy for as long as the game could wait, so the setting was not saved; set Sounds again \
the next time you play."
    grep -qxF "$expected" <<<"$said" || fail "the box said: $said"
    press "$box" Return
    wait_for_exit 20
    [ "$status" = 0 ] || fail "after the box the game ended with status $status"
    exec 9<&-
    expect_category_file "$program/sfcat.sfc" Off
    said=$expected
    ;;
*) echo "$usage" >&2; exit 2 ;;
esac
echo "$case_name: status ${status:-0}, $said"
