#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The two dialogs' frames under a real window manager, on an X server (or a Wayland compositor)
# of the test's own, in a program directory whose only phrase is "CAT". Each dialog is opened
# by keyboard from the main window, read, and closed as a player would.
# Usage: window_manager.sh path/to/scaffle95 openbox|metacity|weston
#   openbox, metacity  xprop reads what the game asks of the frame (_MOTIF_WM_HINTS: About may
#                      only be moved, Select Categories moved and closed, neither has a window
#                      menu; _NET_WM_STATE: modal, not in the task bar; the window type; the
#                      main window as transient parent) and what the window manager grants
#                      (_NET_WM_ALLOWED_ACTIONS: never resize or maximise; no minimise, and for
#                      About no close, where the manager follows the hints). Where it offers a
#                      minimise anyway (openbox does on every dialog), a minimise leaves the
#                      dialog and the main window on screen.
#   weston             the protocol log (WAYLAND_DEBUG) shows each dialog as a toplevel of fixed
#                      size whose parent is the main window.
# Enter and Esc close About, Esc and the close box close Select Categories, and File > Exit
# ends the game with status 0, having printed nothing. With SCAFFLE_SCREENSHOT_DIR set, a
# picture of the screen with each dialog open is kept there.
set -euo pipefail

usage="usage: window_manager.sh path/to/scaffle95 openbox|metacity|weston"
game=${1:?$usage}
manager=${2:?$usage}
case "$manager" in openbox | metacity | weston) ;; *) echo "$usage" >&2; exit 2 ;; esac
# The window managers read their settings over a session bus; theirs goes with the test.
# shellcheck source=own_session_bus.sh
source "$(dirname "$0")/own_session_bus.sh"
# shellcheck source=own_display.sh
source "$(dirname "$0")/own_display.sh"
require_tools Xvfb xdotool xprop xwininfo xev "$manager"
[ -z "${SCAFFLE_SCREENSHOT_DIR:-}" ] || require_tools import

# Nothing of the caller's desktop: a home, settings and runtime folder of the test's own.
mkdir -m 700 "$work/home" "$work/runtime"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache"
export XDG_DATA_HOME="$work/home/.local/share" XDG_RUNTIME_DIR="$work/runtime"
unset XDG_CURRENT_DESKTOP XDG_SESSION_TYPE QT_QPA_PLATFORMTHEME

make_program_dir "$game" "CAT"

# Runs "$@" until it succeeds, for up to $1 seconds; fails naming $what otherwise.
await() {
    local bound=$1
    shift
    local end=$((SECONDS + bound))
    until "$@"; do
        [ "$SECONDS" -lt "$end" ] || fail "after ${bound} s still not so: $what"
        sleep 0.1
    done
}

screenshot() {
    [ -n "${SCAFFLE_SCREENSHOT_DIR:-}" ] || return 0
    mkdir -p "$SCAFFLE_SCREENSHOT_DIR"
    import -window root -depth 8 "$SCAFFLE_SCREENSHOT_DIR/$manager-$1.png"
}

# ---- X11 window managers ----

property() { xprop -id "$1" "$2" 2>/dev/null; }
has_property() { property "$1" "$2" | grep -q -e ' = ' -e 'window id # '; }
window_state() { property "$1" WM_STATE | sed -n 's/.*window state: //p'; }
is_normal() { [ "$(window_state "$1")" = Normal ] && xwininfo -id "$1" | grep -q IsViewable; }
is_gone() { ! xwininfo -id "$1" >/dev/null 2>&1 || ! xwininfo -id "$1" | grep -q IsViewable; }
# Whether the window manager says $1 is the active window.
is_active() {
    local active
    active=$(xprop -root _NET_ACTIVE_WINDOW | sed -n 's/.*window id # //p')
    [ -n "$active" ] && [ $((active)) = "$1" ]
}
activate_main() {
    is_active "$window" && return 0
    timeout 10 xdotool windowactivate --sync "$window" 2>/dev/null || true
    what="the main window is the active one"
    await 10 is_active "$window"
}

# Sets a property of the test's own on $1 and tells whether the xev log $2 shows it.
probe_seen() {
    xprop -id "$1" -f _SCAFFLE_TEST_PROBE 8s -set _SCAFFLE_TEST_PROBE watching
    grep -q _SCAFFLE_TEST_PROBE "$2"
}

# Whether the comma-separated atom list of $1 holds the atom $2.
holds() { tr -d ' ' <<<"$1" | tr ',' '\n' | grep -qx "$2"; }

# The checks of one open dialog $1 named $2 ("about" or "categories").
check_frame() {
    local dialog=$1 name=$2 motif actions state type transient
    what="the window manager manages the dialog (WM_STATE Normal, _NET_WM_ALLOWED_ACTIONS set)"
    await 10 is_normal "$dialog"
    await 10 has_property "$dialog" _NET_WM_ALLOWED_ACTIONS
    motif=$(property "$dialog" _MOTIF_WM_HINTS | sed -n 's/.* = //p')
    actions=$(property "$dialog" _NET_WM_ALLOWED_ACTIONS | sed -n 's/.* = //p')
    state=$(property "$dialog" _NET_WM_STATE | sed -n 's/.* = //p')
    type=$(property "$dialog" _NET_WM_WINDOW_TYPE | sed -n 's/.* = //p')
    transient=$(property "$dialog" WM_TRANSIENT_FOR | sed -n 's/.*window id # //p')
    echo "$manager, $name: _MOTIF_WM_HINTS = $motif"
    echo "$manager, $name: _NET_WM_STATE = $state"
    echo "$manager, $name: _NET_WM_WINDOW_TYPE = $type"
    echo "$manager, $name: _NET_WM_ALLOWED_ACTIONS = $actions"

    # What the game asks: move (and close), border and caption, nothing else.
    local expected_motif="0x3, 0x4, 0xa, 0x0, 0x0" expected_type=_NET_WM_WINDOW_TYPE_DIALOG
    if [ "$name" = categories ]; then
        expected_motif="0x3, 0x24, 0xa, 0x0, 0x0" expected_type=_NET_WM_WINDOW_TYPE_UTILITY
    fi
    [ "$motif" = "$expected_motif" ] || fail "$name asks for _MOTIF_WM_HINTS $motif, not $expected_motif"
    [ "${type%%,*}" = "$expected_type" ] || fail "$name is of the window type $type"
    holds "$state" _NET_WM_STATE_SKIP_TASKBAR || fail "$name is in the task bar: $state"
    holds "$state" _NET_WM_STATE_MODAL || fail "$name is not modal: $state"
    if [ -z "$transient" ] || [ $((transient)) != "$window" ]; then
        fail "$name is transient for \"$transient\", not the main window $window"
    fi

    # What the window manager grants.
    local action
    for action in _NET_WM_ACTION_RESIZE _NET_WM_ACTION_MAXIMIZE_HORZ _NET_WM_ACTION_MAXIMIZE_VERT; do
        if holds "$actions" "$action"; then fail "$manager lets $name take $action"; fi
    done
    # metacity follows the hints to the letter; openbox keeps a minimise and a close box on
    # every dialog whatever they say.
    if [ "$manager" = metacity ]; then
        if holds "$actions" _NET_WM_ACTION_MINIMIZE; then fail "$manager lets $name be minimised"; fi
        if [ "$name" = about ] && holds "$actions" _NET_WM_ACTION_CLOSE; then
            fail "$manager gives About a close box"
        fi
        if [ "$name" = categories ] && ! holds "$actions" _NET_WM_ACTION_CLOSE; then
            fail "$manager gives $name no close box"
        fi
    fi
    if holds "$actions" _NET_WM_ACTION_MINIMIZE; then
        # The manager minimises the dialog (and with it the main window); the game puts both
        # back on screen. xev reports each unmapping, however soon it is undone.
        : >"$work/$name-events.txt"
        xev -id "$dialog" -event structure -event property >"$work/$name-events.txt" 2>&1 &
        local watcher=$!
        helper_pids+=("$watcher")
        # A property of the test's own: once xev reports it, it is watching.
        what="xev watches the dialog"
        await 10 probe_seen "$dialog" "$work/$name-events.txt"
        xdotool windowminimize "$dialog"
        what="$manager minimises $name (the dialog is unmapped)"
        await 10 grep -q UnmapNotify "$work/$name-events.txt"
        what="$name and the main window are back on screen after the minimise"
        await 10 is_normal "$dialog"
        await 10 is_normal "$window"
        kill "$watcher" 2>/dev/null || true
        echo "$manager, $name: minimised by the window manager, back on screen with the main window"
    fi
}

# Opens a dialog with the keys "${@:3}" from the main window; sets $dialog to its window.
open_dialog() {
    local caption=$1 name=$2
    activate_main
    xdotool key --delay 100 "${@:3}"
    dialog=$(other_window "$caption" 10) || fail "the keys ${*:3} showed no \"$caption\""
}

# Closes the open dialog $dialog with the keys "$@" and waits until the main window has it back.
close_dialog() {
    timeout 10 xdotool windowactivate --sync "$dialog" 2>/dev/null || true
    xdotool key --delay 100 "$@"
    what="the dialog has gone after the keys $*"
    await 10 is_gone "$dialog"
}

run_x11() {
    start_x_server
    case "$manager" in
    openbox) openbox --sm-disable >"$work/wm.log" 2>&1 & ;;
    metacity) metacity --sm-disable >"$work/wm.log" 2>&1 & ;;
    esac
    helper_pids+=($!)
    what="$manager has taken the screen (_NET_SUPPORTING_WM_CHECK)"
    await 20 has_property "$(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')" \
        _NET_SUPPORTING_WM_CHECK

    "$work/scaffle95" >"$work/game.log" 2>&1 &
    game_pid=$!
    window=$(named_window "Scaffle 95") || fail "no window named \"Scaffle 95\" appeared"
    what="$manager manages the main window"
    await 10 is_normal "$window"

    open_dialog "About Scaffle 95" about alt+h a
    check_frame "$dialog" about
    screenshot about
    close_dialog Return
    open_dialog "About Scaffle 95" about alt+h a
    close_dialog Escape

    open_dialog "Select Categories" categories alt+o c
    check_frame "$dialog" categories
    screenshot categories
    close_dialog Escape
    # The close box, through the window manager's key for it.
    open_dialog "Select Categories" categories alt+o c
    close_dialog alt+F4

    activate_main
    xdotool key --delay 100 alt+f x
}

# ---- Weston ----

# The line number of the first line after line $1 of the protocol log that matches $2.
log_line_after() {
    awk -v after="$1" -v pattern="$2" 'NR > after && $0 ~ pattern { print NR; exit }' \
        "$work/wayland.log"
}
logged_after() { [ -n "$(log_line_after "$1" "$2")" ]; }
# The toplevel id (xdg_toplevel@N) named $1 in the log after line $2; sets $toplevel, $at.
find_toplevel() {
    local line
    line=$(log_line_after "$2" "xdg_toplevel@[0-9]+\\.set_title\\(\"$1\"\\)") || return 1
    [ -n "$line" ] || return 1
    at=$line
    toplevel=$(sed -n "${line}s/.*xdg_toplevel@\([0-9]*\)\.set_title.*/\1/p" "$work/wayland.log")
}

weston_keys() {
    xdotool key --delay 100 "$@"
}

# Opens a dialog with the menu chord $2 and the item's key $3, and checks it is a fixed-size
# child of the main window.
weston_dialog() {
    local caption=$1 sizes
    local before
    before=$(wc -l <"$work/wayland.log")
    # weston grants a menu its grab only for the latest key event: the keys stay down until
    # the menu is shown.
    xdotool keydown alt keydown "${2#alt+}"
    what="the keys $2 open a menu"
    await 10 logged_after "$before" "xdg_popup@[0-9]+\\.configure\\("
    xdotool keyup "${2#alt+}" keyup alt
    weston_keys "$3"
    what="the keys $2 $3 make a toplevel \"$caption\""
    await 10 find_toplevel "$caption" "$before"
    grep -q "xdg_toplevel@$toplevel\\.set_parent(xdg_toplevel@$main_toplevel)" "$work/wayland.log" ||
        fail "\"$caption\" is not a child of the main window"
    sizes=$(awk -v from="$before" -v id="$toplevel" \
        'NR > from && $0 ~ "xdg_toplevel@" id "\\.set_(min|max)_size" { sub(/.*_size/, ""); print }' \
        "$work/wayland.log" | sort -u)
    [ "$(wc -l <<<"$sizes")" = 1 ] || fail "\"$caption\" is not of fixed size: $sizes"
    what="\"$caption\" is shown and takes the keyboard"
    await 10 logged_after "$at" "wl_keyboard@[0-9]+\\.enter\\("
    echo "weston, $caption: a toplevel of fixed size $sizes, child of the main window"
}

weston_close() {
    weston_keys "$@"
    what="the dialog's toplevel is destroyed after the keys $*"
    await 10 logged_after "$at" "xdg_toplevel@$toplevel\\.destroy\\(\\)"
    # weston hands the keyboard back to the main window a moment later.
    at=$(log_line_after "$at" "xdg_toplevel@$toplevel\\.destroy\\(\\)")
    what="the main window takes the keyboard again"
    await 10 logged_after "$at" "wl_keyboard@[0-9]+\\.enter\\("
}

run_weston() {
    # The compositor draws into a window of an X server, where keys can be typed.
    start_x_server
    local socket="scaffle-wayland-$$"
    weston --backend=x11-backend.so --socket="$socket" --no-config --idle-time=0 \
        --width=1024 --height=768 >"$work/wm.log" 2>&1 &
    helper_pids+=($!)
    what="weston listens on its socket"
    await 20 test -S "$XDG_RUNTIME_DIR/$socket"
    compositor=$(timeout 20 xdotool search --sync --class '^weston' 2>/dev/null | head -n 1) ||
        fail "weston showed no window"
    # Keys typed on the X server go to the compositor, which hands them to its focused window.
    timeout 10 xdotool windowfocus --sync "$compositor" || fail "weston's window took no focus"

    WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1 \
        "$work/scaffle95" >"$work/game.log" 2>"$work/wayland.log" &
    game_pid=$!
    what="the main window is a toplevel \"Scaffle 95\""
    await 20 find_toplevel "Scaffle 95" 0
    main_toplevel=$toplevel
    what="the main window takes the keyboard"
    await 20 logged_after "$at" "wl_keyboard@[0-9]+\\.enter\\("
    # weston lets a menu open only with the pointer over the window, which it placed where
    # it liked: the pointer goes over the screen until the window says it is over it.
    local x y found="" _try
    for y in 384 200 600 100 700; do
        for x in 512 250 770 100 920; do
            at=$(wc -l <"$work/wayland.log")
            xdotool mousemove "$x" "$y"
            for _try in 1 2 3 4 5; do
                if logged_after "$at" "wl_pointer@[0-9]+\\.(enter|motion)\\("; then
                    found="$x,$y"
                    break 3
                fi
                sleep 0.1
            done
        done
    done
    [ -n "$found" ] || fail "the pointer found the main window nowhere on the screen"

    weston_dialog "About Scaffle 95" alt+h a
    screenshot about
    weston_close Return
    weston_dialog "About Scaffle 95" alt+h a
    weston_close Escape
    weston_dialog "Select Categories" alt+o c
    screenshot categories
    weston_close Escape
    weston_keys alt+f x
}

if [ "$manager" = weston ]; then
    run_weston
else
    run_x11
fi
wait_for_exit 10
[ "$status" = 0 ] || fail "File > Exit ended the game with status $status"
# Under weston its error stream is the protocol log: anything else there was printed by it.
if grep -q . "$work/game.log" || { [ -s "$work/wayland.log" ] && grep -qv '^\[' "$work/wayland.log"; }; then
    fail "the game printed on the terminal: $(cat "$work/game.log"; grep -v '^\[' "$work/wayland.log" 2>/dev/null)"
fi
echo "$manager: both dialogs framed as they should be, closed by their keys; the game ended with status 0"
