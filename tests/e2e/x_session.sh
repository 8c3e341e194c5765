# shellcheck shell=bash
# Shared by the real-window tests, sourced: a work folder removed at the end, an X server of
# their own, and helpers to find the game's windows and type into them.
# The sourcing script sets $usage and may set $game_pid; it calls start_x_server.

for tool in Xvfb xdotool; do
    if ! command -v "$tool" >/dev/null; then
        echo "$tool is not installed: run scripts/deps" >&2
        exit 1
    fi
done

work=$(mktemp -d)
xvfb_pid=
game_pid=
cleanup() {
    if [ -n "$game_pid" ]; then kill -KILL "$game_pid" 2>/dev/null || true; fi
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
    wait 2>/dev/null || true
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

# An X server on a free display; it writes the number it took once clients can connect.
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
    DISPLAY=":$(tr -d '[:space:]' <"$work/display")"
    export DISPLAY
    export QT_QPA_PLATFORM=xcb
    export SDL_AUDIODRIVER=dummy
}

# The id of the first visible window named exactly $1, within $2 seconds (default 20).
named_window() {
    timeout "${2:-20}" xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1
}

# The id of a window named exactly $1 other than the main window $window, once it is shown
# within $2 seconds (default 20).
other_window() {
    local id
    local tries=$((${2:-20} * 5))
    for _ in $(seq "$tries"); do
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

# Waits up to $1 seconds (default 20) for the game to end and sets $status to its exit status
# (128 + the signal's number when a signal ended it). Not in a subshell: only this shell can
# wait for its child.
# shellcheck disable=SC2034 # status is read by the sourcing script
wait_for_exit() {
    status=0
    timeout "${1:-20}" tail --pid="$game_pid" -f /dev/null || fail "the game did not end"
    wait "$game_pid" || status=$?
    game_pid=
}
