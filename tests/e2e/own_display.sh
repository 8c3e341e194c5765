# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by the end-to-end scripts after `set -euo pipefail`. It gives them a work folder that
# goes at exit together with every process they started (game_pid, xvfb_pid, helper_pids),
# fail() with the logs of that folder, a program directory of one phrase, an X server, and
# helpers to find the game's windows, type into them and wait for its end.

# shellcheck source=records.sh
source "$(dirname "${BASH_SOURCE[0]}")/records.sh"

require_tools() {
    local tool
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null; then
            echo "$tool is not installed: run scripts/deps" >&2
            exit 1
        fi
    done
}

work=$(mktemp -d)
xvfb_pid=
game_pid=
helper_pids=()
cleanup() {
    local pid
    for pid in "$game_pid" "${helper_pids[@]}" "$xvfb_pid"; do
        [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    # Folders a test made read-only would keep their files from a user who is not root.
    chmod -R u+rwX "$work" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAILED: $*" >&2
    for log in "$work"/*.log; do
        [ -s "$log" ] && { echo "--- $(basename "$log")"; cat "$log"; } >&2
    done
    exit 1
}

# The program directory: the game ($1) beside a category file of one record, sounds "Off", and
# its phrase file holding the one phrase $2.
make_program_dir() {
    cp "$1" "$work/scaffle95"
    category_record "Person" "e2e.sfp" "Off" >"$work/sfcat.sfc"
    phrase_record "$2" >"$work/e2e.sfp"
}

# An X server on a free display; it writes the number it took once clients can connect. The
# game is then told to use it, with silent sound.
start_x_server() {
    unset DISPLAY WAYLAND_DISPLAY
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || fail "the X server did not start"
        sleep 0.1
    done
    [ -s "$work/display" ] || fail "the X server did not become ready"
    export DISPLAY=":$(tr -d '[:space:]' <"$work/display")"
    export QT_QPA_PLATFORM=xcb
    export SDL_AUDIODRIVER=dummy
}

# The accessibility bus of this session (at-spi-bus-launcher), and the switch a screen reader
# turns on when it starts.
at_spi_bus_launcher=/usr/libexec/at-spi-bus-launcher
start_accessibility_bus() {
    "$at_spi_bus_launcher" --launch-immediately >"$work/bus.log" 2>&1 &
    helper_pids+=($!)
    # Asking whether the name has an owner does not start a second launcher through activation.
    for _ in $(seq 50); do
        dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null |
            grep -q 'boolean true' && break
        sleep 0.1
    done
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled \
        variant:boolean:true >/dev/null || fail "the accessibility bus did not start"
}

# The id of the first visible window named exactly $1, within $2 seconds (default 20).
named_window() {
    timeout "${2:-20}" xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1
}

# The id of a window named exactly $1 other than the main window $window, once it is shown
# within $2 seconds (default 20).
other_window() {
    local id
    for _ in $(seq $((${2:-20} * 5))); do
        for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
            [ "$id" != "${window:-}" ] && { echo "$id"; return 0; }
        done
        sleep 0.2
    done
    return 1
}

# Without a window manager keys go to the window that has the input focus.
press() {
    timeout 10 xdotool windowfocus --sync "$1" || fail "window $1 took no focus"
    sleep 0.3
    xdotool key --delay 100 "${@:2}"
}

# Waits up to $1 seconds for the game to end and sets $status to its exit status (128 + the
# number of the signal that ended it). Not in a subshell: only this shell can wait for its child.
# shellcheck disable=SC2034 # status is read by the sourcing script
wait_for_exit() {
    status=0
    timeout "$1" tail --pid="$game_pid" -f /dev/null || fail "the game did not end"
    wait "$game_pid" || status=$?
    game_pid=
}
