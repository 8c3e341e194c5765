#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# --help, --version and an unknown argument for both programs, with no display at all, and
# Qt's own options passed through.
# Usage: command_line_test.sh SCAFFLE95 SCAFFLE_PACK VERSION
set -euo pipefail

game=${1:?usage: command_line_test.sh SCAFFLE95 SCAFFLE_PACK VERSION}
pack=${2:?}
version=${3:?}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Without a display and with the desktop platform, the game would abort if it made a window.
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
failures=0
fail() {
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
}

# run NAME PROGRAM ARGS...: leaves the status, standard output and standard error in $work.
run() {
    local name=$1
    shift
    local status=0
    timeout 10 "$@" >"$work/$name.out" 2>"$work/$name.err" </dev/null || status=$?
    echo "$status" >"$work/$name.status"
}

# expect NAME STATUS STREAM PATTERN: the status, a line of STREAM matching PATTERN, and the other
# stream empty.
expect() {
    local name=$1 status=$2 stream=$3 pattern=$4 other=out
    [ "$stream" = out ] && other=err
    [ "$(cat "$work/$name.status")" = "$status" ] ||
        fail "$name: status $(cat "$work/$name.status") instead of $status"
    grep -qE -- "$pattern" "$work/$name.$stream" ||
        fail "$name: no line matching \"$pattern\" on standard $stream: $(cat "$work/$name.$stream")"
    [ ! -s "$work/$name.$other" ] || fail "$name: standard $other is not empty: $(cat "$work/$name.$other")"
}

run game-help "$game" --help
expect game-help 0 out '^Usage: scaffle95 \[--help \| --version\] \[QT_OPTION\.\.\.\]$'
grep -q -- '--version' "$work/game-help.out" || fail "game --help does not name --version"
grep -q 'scaffle95/*' "$work/game-help.out" || fail "game --help does not name the per-player directory"
run game-version "$game" --version
expect game-version 0 out "^scaffle95 \\(Scaffle 95\\) $version\$"
run game-short-version "$game" -v
expect game-short-version 0 out "^scaffle95 \\(Scaffle 95\\) $version\$"

# An unknown argument: one line naming it, then the usage, on standard error; no window.
for argument in --fullscreen -x extra; do
    name="game-unknown$argument"
    run "$name" "$game" "$argument"
    expect "$name" 2 err "^Usage: scaffle95 "
    first=$(head -n 1 "$work/$name.err")
    case "$first" in
    "scaffle95: "*"$argument"*) ;;
    *) fail "$name: the first line \"$first\" does not name $argument" ;;
    esac
done
# An option Qt does not take: one it never had, one that takes no "=", one of Qt 4's X11 options
# that Qt 6 no longer reads, or a value given to a switch of the game: refused too, by name.
for case in "-fullscreen" "-platform=offscreen" "-sync" "--help=yes"; do
    name="game-refused$case"
    run "$name" "$game" -reverse "$case"
    expect "$name" 2 err "^Usage: scaffle95 "
    first=$(head -n 1 "$work/$name.err")
    case "$first" in
    "scaffle95: "*"'${case%%=yes}"*) ;;
    *) fail "$name: the first line \"$first\" does not name $case" ;;
    esac
done
run game-help-and-unknown "$game" --help --bogus
expect game-help-and-unknown 2 err "bogus"

# Qt's own options, each with its value, are left to Qt: with them --help and --version still
# answer without a display.
qt_options=(
    "-style windows" "-style=windows" "-stylesheet $work/none.qss" "-stylesheet=$work/none.qss"
    "-platform xcb" "-platformpluginpath $work" "-platformtheme qt6ct" "-plugin tuiotouch"
    "-qwindowgeometry 600x400+0+0" "-qwindowtitle Quiz" "-qwindowicon $work/none.png" "-reverse"
    "-session 1234_5678" "-display :99" "-geometry 600x400" "-name quiz" "-title Quiz"
    "-widgetcount" "-nograb" "-dograb" "-visual TrueColor"
    "-qmljsdebugger=port:3768" "--reverse" "--qwindowtitle -reverse"
)
for option in "${qt_options[@]}"; do
    name="game-qt$(printf '%s' "$option" | tr -c 'A-Za-z0-9-' '_')"
    # shellcheck disable=SC2086 # the option and its value are two words
    run "$name-version" "$game" $option --version
    expect "$name-version" 0 out "^scaffle95 \\(Scaffle 95\\) $version\$"
    # shellcheck disable=SC2086
    run "$name-help" "$game" --help $option
    expect "$name-help" 0 out '^Usage: scaffle95 '
done

# And with them the game itself starts: it is still running when the time is up. (The X11
# options are Qt's only on the X11 platform.)
status=0
QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy timeout 3 "$game" -reverse -style windows \
    -qwindowtitle Quiz -qwindowgeometry 600x400+0+0 -session 1234 \
    >"$work/game-starts.out" 2>&1 </dev/null || status=$?
[ "$status" = 124 ] || fail "the game with Qt's options ended with status $status: $(cat "$work/game-starts.out")"

run pack-help "$pack" --help
expect pack-help 0 out '^Usage: scaffle-pack COMMAND'
grep -q -- '--version' "$work/pack-help.out" || fail "scaffle-pack --help does not name --version"
run pack-build-help "$pack" build --help
expect pack-build-help 0 out '^Usage: scaffle-pack build \[--strict\] SOURCE_DIR PROGRAM_DIR$'
run pack-version "$pack" --version
expect pack-version 0 out "^scaffle-pack \\(Scaffle 95\\) $version\$"
run pack-unknown "$pack" --bogus
expect pack-unknown 2 err 'unknown command "--bogus"'

[ "$failures" = 0 ] || exit 1
echo "both programs answer --help, --version and an unknown argument without a display"
