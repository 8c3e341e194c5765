#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real game over a program directory the player may not write, played as an unprivileged
# user (nobody, when the suite runs as root) with XDG_DATA_HOME in a temporary folder.
# Usage: per_player.sh path/to/scaffle95 SCENARIO
#   read-only-dir   the program directory may not be written
#   read-only-file  the folder may be written, but its sfcat.sfc is read-only (root's)
#     In both: Ctrl+S and File > Exit show no message and leave the program directory as it
#     was; the player's sfcat.sfc holds "Off"; at the next start Sounds is unticked.
#   own-pack        a pack built with scaffle-pack into the per-player directory is played
set -euo pipefail

usage="usage: per_player.sh path/to/scaffle95 read-only-dir|read-only-file|own-pack"
game=${1:?$usage}
scenario=${2:?$usage}
pack_tool="$(dirname "$game")/scaffle-pack"
# shellcheck source=own_display.sh
source "$(dirname "$0")/own_display.sh"
require_tools Xvfb xdotool setpriv

# Root may write anything, so the game runs as nobody then; a player's files are theirs.
nobody_environment
as_player() {
    "${as_nobody[@]}" HOME="$work/home" XDG_DATA_HOME="$work/home/data" "$@"
}
give_to_player() {
    [ "$(id -u)" = 0 ] && chown -R nobody:"$(id -gn nobody)" "$@"
    return 0
}

chmod 755 "$work"
program="$work/game"
mkdir "$program"
cp "$game" "$program/scaffle95"
category_record "Person" "e2e.sfp" "On" >"$program/sfcat.sfc"
phrase_record "CAT" >"$program/e2e.sfp"
chmod 644 "$program/sfcat.sfc" "$program/e2e.sfp"
mkdir "$work/home"
give_to_player "$work/home"
own="$work/home/data/scaffle95"

case "$scenario" in
read-only-dir | own-pack) chmod 555 "$program" ;;
read-only-file)
    give_to_player "$program"
    chown root:root "$program/sfcat.sfc" 2>/dev/null || true
    chmod 444 "$program/sfcat.sfc"
    ;;
*) echo "$usage" >&2; exit 2 ;;
esac

snapshot() {
    (cd "$program" && find . -printf '%p %m %u %g %s\n' | sort && sha256sum -- *)
}
snapshot >"$work/before"

start_x_server

start_game() {
    # Not through the function, so that $! is the game's own process.
    "${as_nobody[@]}" HOME="$work/home" XDG_DATA_HOME="$work/home/data" "$program/scaffle95" \
        >"$work/game.log" 2>&1 &
    game_pid=$!
    window=$(named_window "Scaffle 95") || fail "no window named \"Scaffle 95\" appeared"
}

# Ctrl+S, then File > Exit: no message may hold the game up, and it ends with status 0.
toggle_sounds_and_exit() {
    start_game
    press "$window" ctrl+s alt+f x
    wait_for_exit 20
    [ "$status" = 0 ] || fail "File > Exit ended the game with status $status"
    window=
}

setting_in() {
    dd if="$1" bs=1 skip=90 count=100 status=none
}

if [ "$scenario" = own-pack ]; then
    mkdir "$work/mypack"
    printf 'Person | own.sfp\n' >"$work/mypack/categories.txt"
    printf 'Dog\n' >"$work/mypack/own.sfp.txt"
    chmod -R a+rX "$work/mypack"
    as_player "$pack_tool" build "$work/mypack" "$own" >"$work/pack.log" 2>&1 ||
        fail "scaffle-pack build into the per-player directory failed"
    start_game
    type_into "$window" "dog"
    other_window "You Won!!" >/dev/null || fail "typing the per-player pack's phrase won nothing"
    echo "own pack: the phrase of the per-player directory is the one played"
    exit 0
fi

toggle_sounds_and_exit
snapshot >"$work/after"
cmp -s "$work/before" "$work/after" ||
    fail "the program directory changed: $(diff "$work/before" "$work/after" || true)"
[ -f "$own/sfcat.sfc" ] || fail "File > Exit made no $own/sfcat.sfc"
[ "$(setting_in "$own/sfcat.sfc")" = "$(record_field Off 100)" ] ||
    fail "the player's sfcat.sfc holds \"$(setting_in "$own/sfcat.sfc")\" instead of \"Off\""
cmp -s <(head -c 90 "$own/sfcat.sfc") <(head -c 90 "$program/sfcat.sfc") ||
    fail "the player's sfcat.sfc is not a copy of the shipped one"

# Started with Sounds unticked, Ctrl+S ticks it and Exit stores "On"; had the start read the
# shipped "On", the same keys would store "Off".
toggle_sounds_and_exit
[ "$(setting_in "$own/sfcat.sfc")" = "$(record_field On 100)" ] ||
    fail "the next start did not show Sounds unticked (Ctrl+S then stored \"$(setting_in "$own/sfcat.sfc")\")"
snapshot >"$work/after"
cmp -s "$work/before" "$work/after" || fail "the second game changed the program directory"
echo "$scenario: the setting went to $own/sfcat.sfc, the program directory is unchanged"
