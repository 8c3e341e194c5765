#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the built tree with scripts/install into a temporary prefix and checks the result.
# Usage: install_test.sh REPOSITORY BUILD_DIR SCENARIO
#   layout     the links resolve, the installed game starts from PREFIX/bin under an X server
#              of its own and takes a typed letter, the desktop entry, metainfo, icons and
#              manual pages pass their validators
#   reinstall  a changed sfcat.sfc ("Off") and phrase file survive a reinstall byte for byte
#              with the shipped files beside them as .new; uninstall leaves them and removes
#              the rest
set -euo pipefail

usage="usage: install_test.sh REPOSITORY BUILD_DIR layout|reinstall"
repo=${1:?$usage}
build=${2:?$usage}
scenario=${3:?$usage}
app_id=net.scaffle95.Scaffle95

# shellcheck source=../e2e/own_display.sh
source "$(dirname "$0")/../e2e/own_display.sh"
require_tools Xvfb xdotool import compare identify desktop-file-validate appstreamcli man

prefix="$work/prefix"
program="$prefix/lib/scaffle95"
install_into_prefix() {
    "$repo/scripts/install" --no-build --build-dir "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
        fail "scripts/install failed"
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

# Starts PREFIX/bin/scaffle95 and types one letter: the window changes where the letter is.
check_game_starts() {
    start_x_server
    export XDG_DATA_HOME="$work/xdg"
    (cd "$work" && exec "$prefix/bin/scaffle95") >"$work/game.log" 2>&1 &
    game_pid=$!
    local window
    window=$(timeout 20 xdotool search --sync --name '^Scaffle 95$' | head -n 1) ||
        fail "the installed game showed no window"
    timeout 10 xdotool windowfocus --sync "$window" || fail "the game window took no focus"
    sleep 1
    import -window "$window" -depth 8 "$work/before.png"
    xdotool key --delay 100 e
    sleep 1
    import -window "$window" -depth 8 "$work/after.png"
    local changed
    changed=$(compare -metric AE "$work/before.png" "$work/after.png" null: 2>&1 || true)
    [ "${changed%% *}" -gt 0 ] 2>/dev/null || fail "typing a letter changed nothing in the window ($changed)"
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended by itself"
    cmp -s "$program/sfcat.sfc" "$build/packaging/pack/sfcat.sfc" ||
        fail "starting the game changed the installed category file"
}

case "$scenario" in
layout)
    install_into_prefix
    check_links
    check_desktop_files
    check_icons
    check_manual_pages
    check_game_starts
    echo "installed: links, desktop entry, metainfo, icons and manual pages check out; the game plays"
    ;;
reinstall)
    install_into_prefix
    record_field "Off" 100 | dd of="$program/sfcat.sfc" bs=1 seek=90 conv=notrunc status=none
    phrase_file=$(find "$program" -name '*.sfp' | sort | head -n 1)
    phrase_record "MY OWN PHRASE" >>"$phrase_file"
    phrase_record "A PACK OF MY OWN" >"$program/mine.sfp"
    cp "$program/sfcat.sfc" "$work/sfcat.before"
    cp "$phrase_file" "$work/phrases.before"

    install_into_prefix
    cmp -s "$program/sfcat.sfc" "$work/sfcat.before" || fail "the reinstall changed the player's sfcat.sfc"
    cmp -s "$phrase_file" "$work/phrases.before" || fail "the reinstall changed the player's $(basename "$phrase_file")"
    cmp -s "$program/sfcat.sfc.new" "$build/packaging/pack/sfcat.sfc" || fail "sfcat.sfc.new is not the shipped file"
    cmp -s "$phrase_file.new" "$build/packaging/pack/$(basename "$phrase_file")" ||
        fail "$(basename "$phrase_file").new is not the shipped file"
    [ "$(grep -c '\.new' "$work/install.log")" = 1 ] || fail "the install did not say in one line what it kept"
    grep -q 'sfcat.sfc' "$work/install.log" || fail "the install did not name sfcat.sfc as kept"
    news=$(cd "$program" && ls -- *.new | tr '\n' ' ')
    [ "$news" = "$(basename "$phrase_file").new sfcat.sfc.new " ] || fail "the .new files are \"$news\""

    "$repo/scripts/uninstall" --prefix "$prefix" >"$work/uninstall.log" 2>&1 || fail "scripts/uninstall failed"
    left=$(cd "$prefix" && find . \( -type f -o -type l \) | sort | tr '\n' ' ')
    expected=$(printf '%s\n' ./lib/scaffle95/sfcat.sfc "./lib/scaffle95/$(basename "$phrase_file")" \
        ./lib/scaffle95/mine.sfp | sort | tr '\n' ' ')
    [ "$left" = "$expected" ] || fail "uninstall left \"$left\" instead of \"$expected\""
    cmp -s "$program/sfcat.sfc" "$work/sfcat.before" || fail "uninstall changed the player's sfcat.sfc"
    [ ! -d "$prefix/share" ] && [ ! -d "$prefix/bin" ] || fail "uninstall left the directories it made"
    grep -q 'sfcat.sfc' "$work/uninstall.log" || fail "uninstall did not say it left sfcat.sfc"
    grep -q 'mine.sfp' "$work/uninstall.log" || fail "uninstall did not say it left mine.sfp"
    echo "reinstalled: the player's files are kept, the shipped ones beside them; uninstall left only them"
    ;;
*)
    echo "$usage" >&2
    exit 2
    ;;
esac
