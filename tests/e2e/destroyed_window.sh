#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Another X client destroys one of the game's windows (xdotool windowclose), under an X server
# of the test's own, in a program directory whose only phrase is "CAT" (sounds stored "Off").
# A destroyed box or dialog counts as answered with its Cancel or close: the game goes on and
# takes keys again. A destroyed main window ends the game as its close box does: status 0,
# nothing saved. Nothing is printed on the terminal.
# Usage: destroyed_window.sh path/to/scaffle95 CASE [USER]
#   won-box         the "You Won!!" box; the game goes on to its notice, then Ctrl+S and
#                   File > Exit store "On" and end it with status 0
#   about           the About dialog; then Ctrl+S and File > Exit as above
#   select-cat      the category dialog; then Ctrl+S and File > Exit as above
#   main            the main window: the game ends, status 0, the setting unchanged
#   main-under-box  the main window while "You Won!!" is open: likewise
#   term-after-box  the "You Won!!" box, then SIGTERM: status 143, the directory unchanged
# USER "nobody" runs the game as that unprivileged user when the suite runs as root.
set -euo pipefail

usage="usage: destroyed_window.sh path/to/scaffle95 CASE [nobody]"
game=${1:?$usage}
case_name=${2:?$usage}
as_user=${3:-}
# shellcheck source=own_display.sh
source "$(dirname "$0")/own_display.sh"
require_tools Xvfb xdotool setpriv

dir="$work/game"
mkdir "$dir"
make_program_dir "$game" "CAT"
mv "$work/scaffle95" "$work/sfcat.sfc" "$work/e2e.sfp" "$dir/"
run=("$dir/scaffle95")
if [ "$as_user" = nobody ] && [ "$(id -u)" = 0 ]; then
    nobody_environment
    chown -R nobody:nogroup "$dir"
    run=("${as_nobody[@]}" "$dir/scaffle95")
fi

snapshot() {
    (cd "$dir" && find . -printf '%p %y %s %m\n' | LC_ALL=C sort)
    (cd "$dir" && find . -type f -print0 | LC_ALL=C sort -z | xargs -0r md5sum)
}
before=$(snapshot)

start_x_server
"${run[@]}" >"$work/game.log" 2>&1 &
game_pid=$!
window=$(named_window "Scaffle 95") || fail "no window named \"Scaffle 95\" appeared"
focus "$window"

destroy() {
    xdotool windowclose "$1" 2>>"$work/xdotool.log" || fail "xdotool could not destroy window $1"
}

# Typing the answer brings up "You Won!!"; sets $won.
win() {
    type_into "$window" "cat"
    won=$(other_window "You Won!!") || fail "typing the answer did not bring up \"You Won!!\""
}

# After the destroyed window the game takes keys: Ctrl+S and File > Exit store "On".
exit_with_keys() {
    wait_for_keys
    press "$window" ctrl+s alt+f x
    wait_for_exit 30
    [ "$status" = 0 ] || fail "File > Exit ended the game with status $status"
    setting=$(dd if="$dir/sfcat.sfc" bs=1 skip=90 count=3 2>/dev/null)
    [ "$setting" = "On " ] || fail "File > Exit stored \"$setting\" instead of \"On \""
    before=$(grep -v -e sfcat.sfc -e '^\. d ' <<<"$before")
    after=$(snapshot | grep -v -e sfcat.sfc -e '^\. d ')
}

after=
case "$case_name" in
    won-box | term-after-box)
        win
        destroy "$won"
        # The only phrase has been played: the game went on and says the list starts over.
        notice=$(other_window "Scaffle 95") || fail "the game did not go on after the box"
        press_to_close "$notice" Return
        if [ "$case_name" = won-box ]; then
            exit_with_keys
        else
            kill -TERM "$game_pid"
            wait_for_exit 30
            [ "$status" = 143 ] || fail "SIGTERM ended the game with status $status, not 143"
        fi
        ;;
    about | select-cat)
        if [ "$case_name" = about ]; then
            press "$window" alt+h a
            dialog=$(other_window "About Scaffle 95") || fail "Help > About showed no dialog"
        else
            press "$window" alt+o c
            dialog=$(other_window "Select Categories") || fail "no category dialog appeared"
        fi
        destroy "$dialog"
        exit_with_keys
        ;;
    main | main-under-box)
        [ "$case_name" = main-under-box ] && win
        destroy "$window"
        wait_for_exit 30
        [ "$status" = 0 ] || fail "the game ended with status $status, not 0 as by its close box"
        ;;
    *) echo "$usage" >&2; exit 2 ;;
esac

[ -n "$after" ] || after=$(snapshot)
[ "$before" = "$after" ] || fail "the directory changed:
$(diff <(echo "$before") <(echo "$after"))"
if [ -s "$work/game.log" ]; then
    fail "the game printed on the terminal"
fi
echo "$case_name${as_user:+ as $as_user}: the game went on as after its answer, status $status"
