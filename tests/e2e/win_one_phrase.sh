#!/usr/bin/env bash
# Plays one puzzle of the real game under an X server of its own: a program directory whose
# only phrase is "CAT", the answer typed with xdotool, and the congratulation box awaited.
# Usage: win_one_phrase.sh path/to/scaffle95
set -euo pipefail

game=${1:?usage: win_one_phrase.sh path/to/scaffle95}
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
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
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

# The program directory: the game beside a category file of one record and its phrase file.
cp "$game" "$work/scaffle95"
printf '%-30s%-60s%-100s' "Person" "e2e.sfp" "Off" >"$work/sfcat.sfc"
printf '%-100s' "CAT" >"$work/e2e.sfp"

# An X server on a free display; it writes the number it took once clients can connect.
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

"$work/scaffle95" >"$work/game.log" 2>&1 &
game_pid=$!

window=$(timeout 20 xdotool search --sync --name '^Scaffle 95$' | head -n 1) ||
    fail "no window named \"Scaffle 95\" appeared"
timeout 10 xdotool windowfocus --sync "$window" || fail "the game window took no focus"
sleep 0.5
xdotool type --delay 150 "cat"

timeout 20 xdotool search --sync --name '^You Won!!$' >/dev/null ||
    fail "typing the answer did not bring up the \"You Won!!\" box"
kill -0 "$game_pid" 2>/dev/null || fail "the game ended by itself"
echo "solved: the \"You Won!!\" box is shown"
