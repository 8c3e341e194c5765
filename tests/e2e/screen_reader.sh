#!/usr/bin/env bash
# Plays the real game through its accessibility tree, as a screen reader would: the game under
# an X server, a session bus and an accessibility bus of its own, and a pyatspi client that
# presses the letter buttons and reads the board. The only phrase is "QUIZ JOCKEY".
# Usage: screen_reader.sh path/to/scaffle95 path/to/screen_reader_client.py
set -euo pipefail

usage="usage: screen_reader.sh path/to/scaffle95 path/to/screen_reader_client.py"
game=${1:?$usage}
client=${2:?$usage}
launcher=/usr/libexec/at-spi-bus-launcher
for tool in Xvfb dbus-run-session dbus-send "$launcher"; do
    if ! command -v "$tool" >/dev/null; then
        echo "$tool is not installed: run scripts/deps" >&2
        exit 1
    fi
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
    { echo "python3-pyatspi is not installed: run scripts/deps" >&2; exit 1; }

# Everything below runs on a session bus of its own, which ends with this script.
if [ -z "${SCAFFLE_OWN_SESSION_BUS:-}" ]; then
    export SCAFFLE_OWN_SESSION_BUS=1
    exec dbus-run-session -- "$0" "$@"
fi

work=$(mktemp -d)
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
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

cp "$game" "$work/scaffle95"
printf '%-30s%-60s%-100s' "Person" "e2e.sfp" "Off" >"$work/sfcat.sfc"
printf '%-100s' "QUIZ JOCKEY" >"$work/e2e.sfp"

unset DISPLAY WAYLAND_DISPLAY
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    kill -0 "${pids[0]}" 2>/dev/null || fail "the X server did not start"
    sleep 0.1
done
[ -s "$work/display" ] || fail "the X server did not become ready"
export DISPLAY=":$(tr -d '[:space:]' <"$work/display")"
export QT_QPA_PLATFORM=xcb
export SDL_AUDIODRIVER=dummy
export NO_AT_BRIDGE=0
unset QT_LINUX_ACCESSIBILITY_ALWAYS_ON QT_ACCESSIBILITY

# The accessibility bus, and the switch a screen reader turns on when it starts.
"$launcher" --launch-immediately >"$work/bus.log" 2>&1 &
pids+=($!)
# Asking whether the name has an owner does not start a second launcher through activation.
for _ in $(seq 50); do
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q 'boolean true' &&
        break
    sleep 0.1
done
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled \
    variant:boolean:true >/dev/null || fail "the accessibility bus did not start"

"$work/scaffle95" >"$work/game.log" 2>&1 &
pids+=($!)

timeout 120 /usr/bin/python3 "$client" "QUIZ JOCKEY" EQ ABDFGHLMNP ||
    fail "the screen reader client found a fault"
