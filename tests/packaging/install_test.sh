#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the built tree with scripts/install into a temporary prefix and checks the result.
# Usage: install_test.sh REPOSITORY BUILD_DIR SCENARIO
#   layout      the links resolve, the desktop entry, metainfo, icons and manual pages pass their
#               validators; the installed game starts from PREFIX/bin under an X server of its
#               own, takes a typed letter, and File > Exit saves the setting in the per-player
#               directory and leaves every installed file byte for byte (whoever runs it)
#   reinstall   a reinstall over a played game and a changed phrase file puts back the shipped
#               files and leaves no .new file; uninstall leaves the changed and the player's own
#               files, naming each exactly, and removes the rest
#   tampered    a manifest naming paths outside the prefix, or through a link, and a link in the
#               place of an installed folder: install and uninstall refuse and touch nothing
#   odd-prefix  a prefix with a line break or a backslash is refused with a message; one with
#               spaces, quotes, $ and %, or a relative one, installs and uninstalls
#   locked      while another program holds the program directory's lock (the one the game's
#               save and scaffle-pack build take), install and uninstall wait, then refuse and
#               touch nothing; once it is free, both go ahead
set -euo pipefail

usage="usage: install_test.sh REPOSITORY BUILD_DIR layout|reinstall|tampered|odd-prefix|locked"
repo=${1:?$usage}
build=${2:?$usage}
scenario=${3:?$usage}
app_id=net.scaffle95.Scaffle95

# shellcheck source=../e2e/own_display.sh
source "$(dirname "$0")/../e2e/own_display.sh"
# man, ImageMagick's SVG reader and lintian leave files in the temporary folder; here they go
# with the work folder.
mkdir "$work/tmp"
export TMPDIR="$work/tmp" MAGICK_TEMPORARY_PATH="$work/tmp"
require_tools Xvfb xdotool import compare identify desktop-file-validate appstreamcli man

prefix="$work/prefix"
program="$prefix/lib/scaffle95"
install_into_prefix() {
    "$repo/scripts/install" --no-build --build-dir "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
        fail "scripts/install failed"
}

# Every path under the prefix with its type, mode, size and link target, and every file's sum.
snapshot() {
    (cd "$1" && find . -printf '%p %y %m %s %l\n' | LC_ALL=C sort &&
        find . -type f -print0 | LC_ALL=C sort -z | xargs -0 -r sha256sum)
}

setting_in() {
    dd if="$1" bs=1 skip=90 count=100 status=none
}

check_links() {
    local name target
    for name in scaffle95 scaffle-pack; do
        [ -L "$prefix/bin/$name" ] || fail "bin/$name is not a symbolic link"
        target=$(readlink "$prefix/bin/$name")
        [ "$target" = "../lib/scaffle95/$name" ] || fail "bin/$name points to $target, not relatively into lib/scaffle95"
        [ -x "$prefix/bin/$name" ] || fail "bin/$name does not resolve to an executable"
    done
    for name in sfcat.sfc draw.wav clap.wav dead.wav scaffle95-sdl-player.so; do
        [ -s "$program/$name" ] || fail "the program directory has no $name"
    done
    "$prefix/bin/scaffle-pack" check "$program" >"$work/check.log" 2>&1 ||
        fail "scaffle-pack check finds a problem in the installed phrases"
}

check_desktop_files() {
    local desktop="$prefix/share/applications/$app_id.desktop"
    local metainfo="$prefix/share/metainfo/$app_id.metainfo.xml"
    local out
    out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
    [ -z "$out" ] || fail "desktop-file-validate printed: $out"
    grep -qx "Exec=$prefix/bin/scaffle95" "$desktop" || fail "the desktop entry does not start $prefix/bin/scaffle95"
    grep -qx "Icon=$app_id" "$desktop" || fail "the desktop entry names another icon"
    out=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli validate: $out"
    if grep -qE '^(E|W):' <<<"$out"; then fail "appstreamcli validate reports: $out"; fi
}

check_icons() {
    local size file facts
    for size in 16 22 24 32 48 64 128 256; do
        file="$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
        [ -f "$file" ] || fail "no ${size}x${size} icon"
        facts=$(identify -format '%m %w %h %A' "$file") || fail "$file cannot be read"
        case "$facts" in
        "PNG $size $size True" | "PNG $size $size Blend") ;;
        *) fail "the ${size}x${size} icon is \"$facts\", not a PNG of its size with alpha" ;;
        esac
    done
    # Whole multiples are the 32 x 32 icon in sharp blocks; the down-scale keeps the clear corner.
    local icons="$prefix/share/icons/hicolor"
    for size in 64 128 256; do
        convert "$icons/32x32/apps/$app_id.png" -filter point -resize "${size}x${size}" "$work/nearest.png"
        facts=$(compare -metric AE "$icons/${size}x${size}/apps/$app_id.png" "$work/nearest.png" null: 2>&1 || true)
        [ "$facts" = 0 ] || fail "the ${size}x${size} icon is not the 32 x 32 one scaled by whole pixels ($facts pixels differ)"
    done
    for size in 16 22 24 48; do
        facts=$(convert "$icons/${size}x${size}/apps/$app_id.png" -format '%[fx:p{0,0}.a]' info:)
        [ "$facts" = 0 ] || fail "the ${size}x${size} icon lost the transparent corner (alpha $facts)"
    done
    file="$prefix/share/icons/hicolor/scalable/apps/$app_id.svg"
    facts=$(identify -format '%w %h' "$file" 2>/dev/null) || fail "the scalable icon cannot be read"
    [ "$facts" = "32 32" ] || fail "the scalable icon is $facts, not the 32 x 32 grid"
}

check_manual_pages() {
    local page out
    for page in man6/scaffle95.6.gz man1/scaffle-pack.1.gz; do
        [ -f "$prefix/share/man/$page" ] || fail "no manual page $page"
        gzip -t "$prefix/share/man/$page" || fail "$page is not gzip-compressed"
        out=$(MANWIDTH=80 man --warnings -l "$prefix/share/man/$page" 2>&1 >/dev/null)
        [ -z "$out" ] || fail "man --warnings on $page: $out"
    done
}

# Starts PREFIX/bin/scaffle95 and types one letter: the window changes where the letter
# is. Then Ctrl+S and File > Exit: the setting "Off" goes into the per-player directory, and
# every installed file stays as it was, also when root plays.
check_game_plays() {
    [ -n "$xvfb_pid" ] || start_x_server
    export XDG_DATA_HOME="$work/xdg"
    rm -rf "$XDG_DATA_HOME"
    snapshot "$prefix" >"$work/installed"
    (cd "$work" && exec "$prefix/bin/scaffle95") >"$work/game.log" 2>&1 &
    game_pid=$!
    local window
    window=$(named_window "Scaffle 95") || fail "the installed game showed no window"
    settled_shot "$window" "$work/before.png"
    press "$window" e
    wait_for "typing a letter to change the window" 30 looks_changed "$window" "$work/before.png" >/dev/null
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended by itself"
    press "$window" ctrl+s alt+f x
    wait_for_exit 20
    [ "$status" = 0 ] || fail "File > Exit ended the installed game with status $status"
    snapshot "$prefix" >"$work/played"
    cmp -s "$work/installed" "$work/played" ||
        fail "playing changed installed files: $(diff "$work/installed" "$work/played" || true)"
    local own="$XDG_DATA_HOME/scaffle95/sfcat.sfc"
    [ -f "$own" ] || fail "File > Exit made no $own"
    [ "$(setting_in "$own")" = "$(record_field Off 100)" ] ||
        fail "the per-player sfcat.sfc holds \"$(setting_in "$own")\" instead of \"Off\""
}

# Runs scripts/$1 with the rest as arguments into $work/$1.log; sets $status.
run_script() {
    status=0
    "$repo/scripts/$1" "${@:2}" >"$work/$1.log" 2>&1 || status=$?
}

# Runs scripts/install (from the built tree) or scripts/uninstall ($1) on the prefix; sets $status.
run_on_prefix() {
    if [ "$1" = install ]; then
        run_script install --no-build --build-dir "$build" --prefix "$prefix"
    else
        run_script uninstall --prefix "$prefix"
    fi
}

case "$scenario" in
layout)
    install_into_prefix
    check_links
    check_desktop_files
    check_icons
    check_manual_pages
    check_game_plays
    echo "installed: links, desktop entry, metainfo, icons and manual pages check out; the game plays and saves in the per-player directory"
    ;;
reinstall)
    install_into_prefix
    check_game_plays
    phrase_file=$program/person.sfp
    phrase_record "MY OWN PHRASE" >>"$phrase_file"
    install_into_prefix
    snapshot "$prefix" >"$work/reinstalled"
    cmp -s "$work/installed" "$work/reinstalled" ||
        fail "the reinstall did not put back the installed files: $(diff "$work/installed" "$work/reinstalled" || true)"
    news=$(find "$prefix" -name '*.new')
    [ -z "$news" ] || fail "the reinstall left .new files: $news"

    # A changed phrase file, and own files whose names begin with an installed file's name.
    phrase_record "MY OWN PHRASE" >>"$phrase_file"
    phrase_record "A PACK OF MY OWN" >"$program/mine.sfp"
    cp "$phrase_file" "$program/person.sfp.bak"
    cp "$phrase_file" "$work/phrases.before"
    run_script uninstall --prefix "$prefix"
    [ "$status" = 0 ] || fail "scripts/uninstall failed: $(cat "$work/uninstall.log")"
    left=$(cd "$prefix" && find . \( -type f -o -type l \) | sort | tr '\n' ' ')
    expected="./lib/scaffle95/mine.sfp ./lib/scaffle95/person.sfp ./lib/scaffle95/person.sfp.bak "
    [ "$left" = "$expected" ] || fail "uninstall left \"$left\" instead of \"$expected\""
    cmp -s "$phrase_file" "$work/phrases.before" || fail "uninstall changed the player's person.sfp"
    [ ! -d "$prefix/share" ] && [ ! -d "$prefix/bin" ] || fail "uninstall left the directories it made"
    grep -qxF "Left your changed lib/scaffle95/person.sfp in $prefix." "$work/uninstall.log" ||
        fail "uninstall did not name the changed person.sfp: $(cat "$work/uninstall.log")"
    grep -qxF "Left your own mine.sfp person.sfp.bak in $program." "$work/uninstall.log" ||
        fail "uninstall did not name the player's own files: $(cat "$work/uninstall.log")"
    echo "reinstalled: no .new file, the shipped files back in place; uninstall left only the player's files"
    ;;
tampered)
    # Each case: its name, then what it does to an install. Outside the prefix lie victims.
    mkdir -p "$work/victims/man6" "$work/empty"
    echo "not the game's" >"$work/victims/victim.txt"
    victim_sum=$(sha256sum <"$work/victims/victim.txt" | cut -d' ' -f1)
    cases=(dotdot absolute link-on-the-way dir-outside link-for-a-folder manifest-through-a-link)
    for case in "${cases[@]}"; do
        rm -rf "$prefix"
        install_into_prefix
        cp "$prefix/share/man/man6/scaffle95.6.gz" "$work/victims/man6/"
        manifest=$program/.install-manifest
        case "$case" in
        dotdot) printf 'file\t%s\t%s\n' "$victim_sum" ../victims/victim.txt >>"$manifest" ;;
        absolute) printf 'file\t%s\t%s\n' "$victim_sum" "$work/victims/victim.txt" >>"$manifest" ;;
        link-on-the-way)
            ln -s "$work/victims" "$program/mine"
            printf 'file\t%s\t%s\n' "$victim_sum" lib/scaffle95/mine/victim.txt >>"$manifest"
            ;;
        dir-outside) printf 'dir\t-\t%s\n' ../empty >>"$manifest" ;;
        link-for-a-folder)
            rm -rf "$prefix/share/man"
            ln -s "$work/victims" "$prefix/share/man"
            ;;
        manifest-through-a-link)
            # A manifest that names no file of the program directory, which is a link away.
            grep -v "lib/scaffle95" "$manifest" >"$work/manifest" || true
            rm -rf "$work/victims/moved"
            mv "$program" "$work/victims/moved"
            mv "$work/manifest" "$work/victims/moved/.install-manifest"
            ln -s "$work/victims/moved" "$program"
            ;;
        esac
        snapshot "$prefix" >"$work/tampered"
        snapshot "$work/victims" >"$work/victims.before"
        for script in uninstall install; do
            run_on_prefix "$script"
            [ "$status" = 1 ] || fail "$case: scripts/$script ended with status $status, not 1: $(cat "$work/$script.log")"
            grep -q "nothing was changed" "$work/$script.log" ||
                fail "$case: scripts/$script said no reason: $(cat "$work/$script.log")"
            snapshot "$prefix" >"$work/after"
            cmp -s "$work/tampered" "$work/after" || fail "$case: scripts/$script changed the prefix"
            snapshot "$work/victims" >"$work/victims.after"
            cmp -s "$work/victims.before" "$work/victims.after" || fail "$case: scripts/$script touched files outside the prefix"
            [ -d "$work/empty" ] || fail "$case: scripts/$script removed a folder outside the prefix"
        done
        echo "$case: $(head -n 1 "$work/uninstall.log")"
        rm -rf "$work/victims/moved"
    done
    ;;
odd-prefix)
    mkdir "$work/odd"
    for refused in "$work/odd/games"$'\n' "$work/odd/a\\b" ""; do
        for script in install uninstall; do
            prefix=$refused run_on_prefix "$script"
            [ "$status" = 2 ] || fail "scripts/$script --prefix $(printf '%q' "$refused") ended with status $status, not 2"
            grep -qE "line break|backslash|empty" "$work/$script.log" ||
                fail "scripts/$script said no reason for $(printf '%q' "$refused"): $(cat "$work/$script.log")"
            [ -z "$(ls -A "$work/odd")" ] || fail "scripts/$script made $(ls -A "$work/odd") for $(printf '%q' "$refused")"
        done
    done
    for taken in "$work/my games \$HOME 'q' \"d\" %f" relative/prefix; do
        (cd "$work" && "$repo/scripts/install" --no-build --build-dir "$build" --prefix "$taken") >"$work/install.log" 2>&1 ||
            fail "scripts/install --prefix $(printf '%q' "$taken") failed: $(cat "$work/install.log")"
        case "$taken" in /*) prefix=$taken ;; *) prefix=$work/$taken ;; esac
        [ -x "$prefix/bin/scaffle95" ] || fail "no game at $(printf '%q' "$prefix")/bin/scaffle95"
        out=$(desktop-file-validate "$prefix/share/applications/$app_id.desktop" 2>&1) || fail "desktop-file-validate: $out"
        exec_line=$(grep '^Exec=' "$prefix/share/applications/$app_id.desktop")
        # The Exec value, unescaped as a desktop entry string, then as its one quoted argument.
        exec_arg=$(python3 - "$exec_line" <<'DECODE'
import re, sys
value = sys.argv[1][len("Exec="):]
value = re.sub(r"\\(.)", lambda m: {"s": " ", "n": "\n", "t": "\t", "r": "\r"}.get(m[1], m[1]), value)
if value.startswith('"'):
    value = re.sub(r'\\([`$"\\])', r"\1", value[1:-1])
print(value.replace("%%", "%"))
DECODE
)
        [ "$exec_arg" = "$prefix/bin/scaffle95" ] || fail "the menu starts \"$exec_arg\", not the installed game"
        (cd "$work" && "$repo/scripts/uninstall" --prefix "$taken") >"$work/uninstall.log" 2>&1 ||
            fail "scripts/uninstall --prefix $(printf '%q' "$taken") failed"
        left=$(find "$prefix" -mindepth 1)
        [ -z "$left" ] || fail "uninstall from $(printf '%q' "$prefix") left $left"
    done
    echo "odd prefixes: line break, backslash and empty refused; quotes, spaces, \$, % and relative work"
    ;;
locked)
    install_into_prefix
    snapshot "$prefix" >"$work/installed"
    # Held the way flock(1) holds it for a shell: an exclusive lock on the folder itself.
    exec {holder}<"$program"
    flock -n "$holder" || fail "the test could not take the program directory's lock"
    for script in install uninstall; do
        run_on_prefix "$script"
        [ "$status" = 1 ] || fail "scripts/$script ended with status $status while the folder was locked, not 1: $(cat "$work/$script.log")"
        grep -qxF "scripts/$script: another program is writing into $program; try again when it has finished; nothing was changed" "$work/$script.log" ||
            fail "scripts/$script did not say that the folder is busy: $(cat "$work/$script.log")"
        snapshot "$prefix" >"$work/after"
        cmp -s "$work/installed" "$work/after" || fail "scripts/$script changed the prefix while the folder was locked"
    done
    flock -u "$holder"
    exec {holder}<&-
    install_into_prefix
    run_script uninstall --prefix "$prefix"
    [ "$status" = 0 ] || fail "scripts/uninstall failed once the folder was free: $(cat "$work/uninstall.log")"
    [ -z "$(find "$prefix" -mindepth 1)" ] || fail "uninstall left $(find "$prefix" -mindepth 1)"
    echo "locked: install and uninstall refused while the folder was locked, and went ahead once it was free"
    ;;
*)
    echo "$usage" >&2
    exit 2
    ;;
esac
