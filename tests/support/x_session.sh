# Shared by the scripts that drive the real game under an X server of their own. Source it
# after "set -euo pipefail". It makes $work, a temporary folder removed on exit together with
# the X server and the game, and defines:
#   fail MESSAGE  prints "FAILED: MESSAGE" and every non-empty *.log in $work, then exits 1
#   start_xvfb    starts Xvfb on a free display, waits until it takes clients, exports DISPLAY
#   other_window TITLE   prints the id of a shown window titled exactly TITLE other than $window
#   press WINDOW KEY...  focuses WINDOW and presses the keys
#   exit_status   waits for the game ($game_pid) to end and prints its exit status
# Set game_pid to the game's process id so that the exit stops it too.

work=$(mktemp -d)
xvfb_pid=
game_pid=
x_session_cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap x_session_cleanup EXIT

fail() {
    echo "FAILED: $*" >&2
    for log in "$work"/*.log; do
        [ -s "$log" ] && { echo "--- $(basename "$log")"; cat "$log"; } >&2
    done
    exit 1
}

# Xvfb writes the display number it took to fd 3 once clients can connect.
start_xvfb() {
    local tool
    for tool in Xvfb xdotool; do
        command -v "$tool" >/dev/null || fail "$tool is not installed: run scripts/deps"
    done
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
}

# The id of a window named exactly $1 other than the main window, once it is shown.
other_window() {
    local id
    for _ in $(seq 100); do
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

# Waits for the game to end and prints its exit status.
exit_status() {
    local status=0
    timeout 20 tail --pid="$game_pid" -f /dev/null || fail "the game did not end"
    wait "$game_pid" || status=$?
    game_pid=
    echo "$status"
}
