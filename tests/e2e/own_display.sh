# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by the end-to-end scripts after `set -euo pipefail`. It gives them a work folder that
# goes at exit together with every process they started (game_pid, xvfb_pid, helper_pids), a
# session of their own in it (home, data, configuration, cache and runtime folders, whatever
# the caller's are), fail() with the logs of that folder, a program directory of one phrase, an
# X server, as_nobody to run a program as an unprivileged user with an environment of its own,
# and helpers to find the game's windows, type into them and wait for its end. Every wait is
# wait_for (or wait_until): for a condition, with a generous bound, saying what it saw.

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

# A caller's TMPDIR may be gone or not writable; then the system's.
work=$(mktemp -d 2>/dev/null || mktemp -d /tmp/scaffle-e2e.XXXXXX)
# Root's programs run as nobody in here, which a private temporary folder (root's own TMPDIR,
# mode 0700) would keep out.
if [ "$(id -u)" = 0 ] && ! setpriv --reuid=nobody --regid=nogroup --clear-groups -- \
    test -x "$(dirname "$work")" 2>/dev/null; then
    rmdir "$work"
    work=$(mktemp -d /tmp/scaffle-e2e.XXXXXX)
fi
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

# A session of the test's own: the caller's desktop, home and runtime folder (a login session's
# /run/user/ID, say) would change what the game and Qt read, print and save.
own_session() {
    local name
    for name in $(compgen -e); do
        case "$name" in XDG_*) unset "$name" ;; esac
    done
    mkdir -p -m 0700 "$work/session" "$work/session/home" "$work/session/run" "$work/session/tmp"
    export HOME="$work/session/home" XDG_RUNTIME_DIR="$work/session/run" \
        XDG_DATA_HOME="$work/session/home/.local/share" XDG_CONFIG_HOME="$work/session/home/.config" \
        XDG_CACHE_HOME="$work/session/home/.cache" XDG_STATE_HOME="$work/session/home/.local/state"
    # TMPDIR too: a caller's may be private to another user or gone.
    export TMPDIR="$work/session/tmp"
}
own_session

# Sets as_nobody to the command words that run a program as the unprivileged user nobody when
# the suite runs as root (as the caller otherwise), with an environment of that user's own: a
# home, runtime and temporary folder of its own in the work folder, none of the caller's
# session bus. More NAME=VALUE words may follow, as with env: "${as_nobody[@]}" X=1 program.
# The program keeps the process of the first word, so $! is its process.
# shellcheck disable=SC2034 # as_nobody is read by the sourcing script
nobody_environment() {
    if [ "$(id -u)" != 0 ]; then
        as_nobody=(env)
        return
    fi
    local own="$work/nobody"
    chmod 755 "$work"
    mkdir -p "$own/home" "$own/run" "$own/tmp"
    chmod 0700 "$own/home" "$own/run" "$own/tmp"
    chown -R nobody:nogroup "$own"
    as_nobody=(setpriv --reuid=nobody --regid=nogroup --clear-groups --
        env -u DBUS_SESSION_BUS_ADDRESS -u XAUTHORITY HOME="$own/home"
        XDG_RUNTIME_DIR="$own/run" XDG_DATA_HOME="$own/home/.local/share"
        XDG_CONFIG_HOME="$own/home/.config" XDG_CACHE_HOME="$own/home/.cache"
        XDG_STATE_HOME="$own/home/.local/state" TMPDIR="$own/tmp")
}

# Waits up to BOUND seconds for a command to succeed, trying it again every tenth of a second,
# and prints what it printed. On time-out it says on standard error what was awaited, what the
# command last printed and which windows were shown, and returns 1.
#   wait_until DESCRIPTION BOUND COMMAND...
wait_until() {
    local what=$1 bound=$2 out=
    shift 2
    local end=$(($(now_ms) + bound * 1000))
    while :; do
        if out=$("$@" 2>"$work/wait.err"); then
            [ -z "$out" ] || printf '%s\n' "$out"
            return 0
        fi
        [ "$(now_ms)" -lt "$end" ] || break
        sleep 0.1
    done
    {
        echo "waited ${bound} s for $what; last seen: ${out:-nothing}$([ -s "$work/wait.err" ] && printf ' (%s)' "$(head -c 2000 "$work/wait.err")")"
        [ -z "${DISPLAY:-}" ] || echo "windows shown: $(shown_windows)"
    } >&2
    return 1
}

# Milliseconds since the epoch.
now_ms() {
    local now=${EPOCHREALTIME/[.,]/}
    echo $((10#$now / 1000))
}

# The same, failing the test on time-out.
#   wait_for DESCRIPTION BOUND COMMAND...
wait_for() {
    wait_until "$@" || fail "$1 did not happen within $2 s"
}

# The names of the visible windows, quoted, one line.
shown_windows() {
    local id names=()
    for id in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
        names+=("\"$(xdotool getwindowname "$id" 2>/dev/null)\"")
    done
    echo "${names[*]:-none}"
}

# The program directory: the game ($1) beside a category file of one record, sounds "Off", and
# its phrase file holding the one phrase $2.
make_program_dir() {
    cp "$1" "$work/scaffle95"
    category_record "Person" "e2e.sfp" "Off" >"$work/sfcat.sfc"
    phrase_record "$2" >"$work/e2e.sfp"
}

# An X server on a free display of its own, which the game is then told to use, with silent
# sound. The display is drawn at random from a high range: suites running side by side (other
# users' too) all start from display 0 when the server picks, and then take each other's.
start_x_server() {
    unset DISPLAY WAYLAND_DISPLAY
    local attempt number
    for attempt in 1 2 3 4 5 6 7 8; do
        number=$((1000 + RANDOM % 30000))
        # -noreset: a server resets when its last client leaves, and then refuses the next one
        # for a moment; the check below is such a client.
        Xvfb ":$number" -screen 0 1024x768x24 -nolisten tcp -noreset 2>>"$work/xvfb.log" &
        xvfb_pid=$!
        export DISPLAY=":$number"
        # Until it answers, or it ends because the display was taken after all.
        if wait_until "the X server on :$number to take clients" 30 x_server_answers \
            >/dev/null 2>>"$work/xvfb.log" && kill -0 "$xvfb_pid" 2>/dev/null; then
            break
        fi
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
        xvfb_pid=
        unset DISPLAY
    done
    [ -n "$xvfb_pid" ] || fail "no X server of this test's own could start (attempt $attempt)"
    export QT_QPA_PLATFORM=xcb
    export SDL_AUDIODRIVER=dummy
}

# Our server still runs and a client reaches it; a server that ended is not waited for.
x_server_answers() {
    kill -0 "$xvfb_pid" 2>/dev/null || { echo "the server ended"; return 0; }
    xdotool getdisplaygeometry >/dev/null
}

# The accessibility bus of this session (at-spi-bus-launcher), and the switch a screen reader
# turns on when it starts.
at_spi_bus_launcher=/usr/libexec/at-spi-bus-launcher
start_accessibility_bus() {
    "$at_spi_bus_launcher" --launch-immediately >"$work/bus.log" 2>&1 &
    helper_pids+=($!)
    # Asking whether the name has an owner does not start a second launcher through activation.
    wait_until "the accessibility bus to take its name" 30 accessibility_bus_named || true
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled \
        variant:boolean:true >/dev/null || fail "the accessibility bus did not start"
}

accessibility_bus_named() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q 'boolean true'
}

# The id of the first visible window named exactly $1, within $2 seconds (default 30).
named_window() {
    wait_until "a window named \"$1\"" "${2:-30}" first_visible "$1"
}
first_visible() {
    local id
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
    [ -n "$id" ] && echo "$id"
}

# The id of a window named exactly $1 other than the main window $window, once it is shown
# within $2 seconds (default 30).
other_window() {
    wait_until "a window named \"$1\" besides the main window" "${2:-30}" first_other "$1"
}
first_other() {
    local id
    for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
        [ "$id" != "${window:-}" ] && { echo "$id"; return 0; }
    done
    return 1
}

# Succeeds once window $1 is no longer shown.
is_gone() {
    ! xdotool search --onlyvisible --name '' 2>/dev/null | grep -qx "$1"
}

# Gives window $1 the input focus, within 30 s.
focus() {
    wait_for "window $1 to take the input focus" 30 timeout 5 xdotool windowfocus --sync "$1"
}

# Without a window manager keys go to the window that has the input focus; X hands the game
# the focus change before the keys, in order.
press() {
    focus "$1"
    xdotool key --delay 100 "${@:2}"
}

# Presses keys $2... on the box $1 and waits until it has closed.
press_to_close() {
    press "$@"
    wait_for "window $1 to close" 30 is_gone "$1"
}

# Types $2 into window $1.
type_into() {
    focus "$1"
    xdotool type --delay 150 "$2"
}

# After a dialog or box of the main window $window went another way than by its keys (another
# client destroyed it, say), waits until the window takes keys again: Help > About opens, and
# Escape closes it. Keys that come while the window is still blocked are dropped, not queued.
wait_for_keys() {
    local about
    about=$(wait_until "the main window to take keys again (Help > About)" 30 about_opens) ||
        fail "the main window took no keys"
    press_to_close "$about" Escape
}
about_opens() {
    xdotool windowfocus --sync "$window" >/dev/null 2>&1 || true
    xdotool key alt+h a
    local id
    for _ in 1 2 3; do
        id=$(first_other "About Scaffle 95") && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

# Saves a picture of window $1 into the file $2 once it has finished drawing: two pictures in a
# row are the same and have more than two colours.
settled_shot() {
    rm -f "$2.last.png"
    wait_for "window $1 to finish drawing" 30 shot_settled "$1" "$2" >/dev/null
}
shot_settled() {
    import -window "$1" -depth 8 "$2" 2>/dev/null || return 1
    local colours differ=1
    colours=$(convert "$2" -format '%k' info: 2>/dev/null) || return 1
    [ -f "$2.last.png" ] && differ=$(compare -metric AE "$2.last.png" "$2" null: 2>&1 || true)
    cp "$2" "$2.last.png"
    echo "$colours colours, ${differ%% *} pixels changed since the last picture"
    [ "$colours" -gt 2 ] && [ "${differ%% *}" = 0 ]
}

# Succeeds once window $1 looks different from the picture $2, printing how many pixels differ.
looks_changed() {
    import -window "$1" -depth 8 "$work/now.png" 2>/dev/null || return 1
    local differ
    differ=$(compare -metric AE "$2" "$work/now.png" null: 2>&1 || true)
    echo "${differ%% *} pixels differ"
    [ "${differ%% *}" -gt 0 ] 2>/dev/null
}

# Waits up to $1 seconds for the game to end and sets $status to its exit status (128 + the
# number of the signal that ended it). Not in a subshell: only this shell can wait for its child.
# shellcheck disable=SC2034 # status is read by the sourcing script
wait_for_exit() {
    status=0
    wait_for "the game to end" "$1" is_gone_pid "$game_pid"
    wait "$game_pid" || status=$?
    game_pid=
}
is_gone_pid() {
    ! kill -0 "$1" 2>/dev/null
}
