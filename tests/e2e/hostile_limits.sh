#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The game, or scaffle-pack try with it, under a small limit of the system or without a display.
# Each row of the table either ends with status 1 and one line on standard error that names
# what is missing and what to do, or the game starts, shows its window and ends cleanly by
# File > Exit (status 0, the setting saved). Never a signal, never a hang: every wait is for a
# condition, within a generous bound, and reports what it saw.
# Usage: hostile_limits.sh path/to/scaffle95 path/to/scaffle-pack game|try KIND
#   open-files  prlimit --nofile=N for N from 4 to 24, and a soft limit of 14 under a hard one
#               the game may raise it to
#   stack       a stack of 96 KiB, as a hard limit and as a soft one
#   no-display  no display variable at all, and one naming a display nobody serves
set -euo pipefail

usage="usage: hostile_limits.sh path/to/scaffle95 path/to/scaffle-pack game|try KIND"
game=${1:?$usage}
pack=${2:?$usage}
program=${3:?$usage}
kind=${4:?$usage}
case "$program" in game | try) ;; *) echo "$usage" >&2; exit 2 ;; esac
# shellcheck source=own_display.sh
source "$(dirname "$0")/own_display.sh"
require_tools Xvfb xdotool prlimit

# The game in a program directory of one phrase, sounds "Off"; the same pack as try's source.
make_program_dir "$game" "CAT"
cp "$work/sfcat.sfc" "$work/sfcat.sfc.first"
mkdir "$work/source" "$work/tmp"
printf '%s\n' "Person | person.sfp" "Thing | thing.sfp" "Place | place.sfp" "Movies | movies.sfp" \
    "T.V. Shows | tv.sfp" >"$work/source/categories.txt"
for file in person:CAT thing:KITE place:ROME movies:JAWS tv:FRIENDS; do
    echo "${file#*:}" >"$work/source/${file%:*}.sfp.txt"
done
# try's folder goes here, so that one left behind shows; Qt's runtime folder does not.
export TMPDIR="$work/tmp"
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
unset XDG_SESSION_TYPE

if [ "$program" = game ]; then
    command=("$work/scaffle95")
    prefix="Scaffle 95"
else
    command=("$pack" try --game "$game" "$work/source")
    prefix="scaffle-pack: the game"
fi

# Starts the program of this test after "$@" (prlimit or env and their arguments) with only the
# standard descriptors open, so that the figures do not depend on what the suite's caller left
# open. Its output goes to run.out and run.log.
start() {
    (
        for fd in "/proc/$BASHPID/fd/"*; do
            fd=${fd##*/}
            [ "$fd" -le 2 ] || eval "exec $fd>&-" 2>/dev/null || true
        done
        exec "$@" "${command[@]}"
    ) >"$work/run.out" 2>"$work/run.log" </dev/null &
    game_pid=$!
}

# Waits up to 30 s for the program to end or for the game's window; $window is its id, or empty
# when the program ended first.
ended_or_window() {
    window=
    for _ in $(seq 300); do
        window=$(xdotool search --onlyvisible --name '^Scaffle 95$' 2>/dev/null | head -n 1 || true)
        [ -n "$window" ] && return 0
        kill -0 "$game_pid" 2>/dev/null || return 0
        sleep 0.1
    done
    fail "$row: within 30 s the program neither ended nor showed its window"
}

# What the program said on standard error.
told() {
    cat "$work/run.log"
}

# The row ended by itself: status 1, the one line matching $1 (an extended regular expression,
# after the prefix), and nothing made.
expect_message() {
    wait_for_exit 30
    [ "$status" = 1 ] || fail "$row: status $status, not 1; it said: $(told)"
    local said
    said=$(told)
    [ "$(wc -l <<<"$said")" = 1 ] || fail "$row: more than one line: $said"
    [[ "$said" =~ ^"$prefix cannot start: "$1$ ]] || fail "$row: it said \"$said\""
    [ -z "$(ls -A "$TMPDIR")" ] || fail "$row: try left $(ls -A "$TMPDIR") behind"
    table+=("$row: status 1: $said")
}

# The row showed the window: Sounds on, then File > Exit, which must save and end with 0.
expect_clean_exit() {
    press "$window" ctrl+s alt+f x
    wait_for_exit 30
    [ "$status" = 0 ] || fail "$row: File > Exit ended with status $status; it said: $(told)"
    if [ "$program" = game ]; then
        local setting
        setting=$(dd if="$work/sfcat.sfc" bs=1 skip=90 count=3 2>/dev/null)
        [ "$setting" = "On " ] || fail "$row: File > Exit stored \"$setting\", not \"On \""
        cp "$work/sfcat.sfc.first" "$work/sfcat.sfc"
    fi
    [ -z "$(ls -A "$TMPDIR")" ] || fail "$row: try left $(ls -A "$TMPDIR") behind"
    table+=("$row: started, File > Exit saved, status 0")
}

table=()
case "$kind" in
open-files)
    start_x_server
    needed=
    for n in $(seq 4 24) "14:$(ulimit -Hn)"; do
        row="nofile=$n"
        start prlimit --nofile="$n" --
        ended_or_window
        if [ -z "$window" ]; then
            expect_message "the system lets it have only ${n%%:*} files open at once, and it needs ([0-9]+)\. Raise the limit \(for example with \"ulimit -n ([0-9]+)\"\) and start it again\."
            [ "${BASH_REMATCH[1]}" = "${BASH_REMATCH[2]}" ] || fail "$row: two figures"
            [ "${needed:=${BASH_REMATCH[1]}}" = "${BASH_REMATCH[1]}" ] ||
                fail "$row: needs ${BASH_REMATCH[1]}, an earlier row $needed"
            [ "${n%%:*}" -lt "$needed" ] || fail "$row: refused, although it needs only $needed"
        else
            [ "$n" != "${n%%:*}" ] || [ -n "$needed" ] || fail "$row: started below every refused row"
            [ "$n" != "${n%%:*}" ] || [ "$n" -ge "$needed" ] ||
                fail "$row: started, although it said it needs $needed"
            expect_clean_exit
        fi
    done
    [ "${table[-1]}" = "nofile=14:$(ulimit -Hn): started, File > Exit saved, status 0" ] ||
        fail "under a soft limit the game did not raise it: ${table[-1]}"
    started=$(printf '%s\n' "${table[@]}" | grep -c '^nofile=[0-9]*: started' || true)
    [ "$started" -ge 1 ] || fail "no row from 4 to 24 started: $(printf '%s; ' "${table[@]}")"
    ;;
stack)
    start_x_server
    row="stack=96KiB"
    start prlimit --stack=98304 --
    ended_or_window
    [ -z "$window" ] || fail "$row: the window showed on a stack of 96 KiB"
    expect_message "the system gives it a stack of only 96 KiB, and it needs 1024 KiB\. Raise the limit \(for example with \"ulimit -s 1024\"\) and start it again\."
    # ulimit counts the stack in KiB, prlimit in bytes.
    hard=$(ulimit -Hs)
    [ "$hard" = unlimited ] || hard=$((hard * 1024))
    row="stack=96KiB:$hard"
    start prlimit --stack="98304:$hard" --
    ended_or_window
    [ -n "$window" ] || fail "$row: it ended under a soft limit it may raise: $(told)"
    expect_clean_exit
    ;;
no-display)
    # It is the game that finds no display, and try ends with its status and its line.
    prefix="Scaffle 95"
    advice="\. Start it from a desktop session, or set DISPLAY to a running X server\."
    row="no display variable"
    start env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM
    expect_message "there is no display to show its window on \(neither DISPLAY nor WAYLAND_DISPLAY is set\)$advice"
    # A display number no server answers on.
    free=$((RANDOM % 1000 + 5000))
    while [ -e "/tmp/.X11-unix/X$free" ]; do free=$((free + 1)); done
    row="DISPLAY=:$free, nobody there"
    start env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=":$free"
    expect_message "the display it was given \(DISPLAY=\":$free\"\) cannot be reached$advice"
    ;;
*)
    echo "$usage" >&2
    exit 2
    ;;
esac
printf '%s\n' "${table[@]}"
