#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the packages with scripts/package and checks them: the .deb's layout and lintian, the
# .tar.gz's one folder, the same bytes under the umasks 022 and 0027; the game of each played
# from its unpacked layout: the .deb's never changes its files (also when root plays), the
# .tar.gz folder keeps the setting in itself.
# Usage: deb_test.sh REPOSITORY BUILD_DIR VERSION
set -euo pipefail

repo=${1:?usage: deb_test.sh REPOSITORY BUILD_DIR VERSION}
build=${2:?}
version=${3:?}
app_id=net.scaffle95.Scaffle95
# shellcheck source=../e2e/own_display.sh
source "$(dirname "$0")/../e2e/own_display.sh"
# man, ImageMagick's SVG reader and lintian leave files in the temporary folder; here they go
# with the work folder.
mkdir "$work/tmp"
export TMPDIR="$work/tmp" MAGICK_TEMPORARY_PATH="$work/tmp"
require_tools Xvfb xdotool dpkg-deb lintian

export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-1766000000}
for mask in 0027 022; do
    (umask "$mask" && "$repo/scripts/package" --no-build --build-dir "$build" --output "$work/$mask") \
        >"$work/package.log" 2>&1 || fail "scripts/package failed under umask $mask"
done
for package in "$work"/022/*; do
    cmp -s "$package" "$work/0027/$(basename "$package")" ||
        fail "$(basename "$package") differs between the umasks 022 and 0027"
done
mv "$work"/022/* "$work/"
deb=$(find "$work" -maxdepth 1 -name "scaffle95_${version}_*.deb")
tgz=$(find "$work" -maxdepth 1 -name "scaffle95-${version}-linux-*.tar.gz")
[ -f "$deb" ] || fail "no scaffle95_${version}_ARCH.deb was made"
[ -f "$tgz" ] || fail "no scaffle95-${version}-linux-ARCH.tar.gz was made"

dpkg-deb --contents "$deb" | awk '{ print $1 " " $6 ($7 ? " " $7 " " $8 : "") }' >"$work/contents"
expect() {
    grep -qxF -- "$1" "$work/contents" || fail "the .deb holds no \"$1\""
}
expect "lrwxrwxrwx ./usr/games/scaffle95 -> ../lib/games/scaffle95/scaffle95"
expect "lrwxrwxrwx ./usr/bin/scaffle-pack -> ../lib/games/scaffle95/scaffle-pack"
expect "-rwxr-xr-x ./usr/lib/games/scaffle95/scaffle95"
expect "-rwxr-xr-x ./usr/lib/games/scaffle95/scaffle-pack"
for file in sfcat.sfc draw.wav clap.wav dead.wav scaffle95-sdl-player.so; do
    expect "-rw-r--r-- ./usr/lib/games/scaffle95/$file"
done
for file in "$build"/packaging/pack/*.sfp; do
    expect "-rw-r--r-- ./usr/lib/games/scaffle95/$(basename "$file")"
done
expect "-rw-r--r-- ./usr/share/applications/$app_id.desktop"
expect "-rw-r--r-- ./usr/share/metainfo/$app_id.metainfo.xml"
for size in 16 22 24 32 48 64 128 256; do
    expect "-rw-r--r-- ./usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
done
expect "-rw-r--r-- ./usr/share/icons/hicolor/scalable/apps/$app_id.svg"
expect "-rw-r--r-- ./usr/share/man/man6/scaffle95.6.gz"
expect "-rw-r--r-- ./usr/share/man/man1/scaffle-pack.1.gz"
expect "-rw-r--r-- ./usr/share/doc/scaffle95/copyright"
expect "-rw-r--r-- ./usr/share/lintian/overrides/scaffle95"
outside=$(cut -d' ' -f2 "$work/contents" |
    grep -vE '^\./usr/((lib/(games/)?)?|(games|bin|lib/games/scaffle95|share)(/.*)?)$' || true)
[ -z "$outside" ] || fail "the .deb holds paths outside its layout: $outside"

expect "-rw-r--r-- ./usr/lib/games/scaffle95/installed-copy.txt"
modes=$(grep '^d' "$work/contents" | cut -d' ' -f1 | sort -u)
[ "$modes" = drwxr-xr-x ] || fail "the .deb's folders have the modes $modes, not only drwxr-xr-x"

depends=$(dpkg-deb --field "$deb" Depends)
for package in libqt6widgets6 libsdl2-2.0-0 fonts-dejavu-core fonts-liberation2; do
    grep -q "$package" <<<"$depends" || fail "the .deb does not depend on $package: $depends"
done
recommends=$(dpkg-deb --field "$deb" Recommends)
[ "$recommends" = qt6-wayland ] || fail "the .deb recommends \"$recommends\", not qt6-wayland"

# Unpacked, the link finds the program directory and the game answers without a display.
dpkg-deb -x "$deb" "$work/root"
version_line=$(env -u DISPLAY "$work/root/usr/games/scaffle95" --version | head -n 1)
[ "$version_line" = "scaffle95 (Scaffle 95) $version" ] || fail "the packaged game says \"$version_line\""

lintian --display-info --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 || true
if grep -E '^E: ' "$work/lintian.log"; then
    fail "lintian reports errors: $(cat "$work/lintian.log")"
fi
# What a distribution would refuse too: binaries built without Debian's hardening, or carrying
# notes of the machine that built them.
residue=$(grep -E ': (hardening-no-[a-z-]+|binary-has-unneeded-section) ' "$work/lintian.log" || true)
[ -z "$residue" ] || fail "lintian notes unhardened binaries or build residue: $residue"

tar tzf "$tgz" >"$work/tgz-contents"
tops=$(cut -d/ -f1 "$work/tgz-contents" | sort -u)
[ "$tops" = "$(basename "$tgz" .tar.gz)" ] || fail "the .tar.gz holds \"$tops\", not one folder"
for file in scaffle95 scaffle-pack scaffle95-sdl-player.so sfcat.sfc draw.wav README LICENSE; do
    grep -qx "$tops/$file" "$work/tgz-contents" || fail "the .tar.gz holds no $file"
done
grep -q "/installed-copy.txt$" "$work/tgz-contents" && fail "the .tar.gz folder is marked as an installed copy"

setting_in() {
    dd if="$1" bs=1 skip=90 count=100 status=none
}
# Plays the game $1 (Ctrl+S, File > Exit) with a fresh per-player directory; $2 is the folder
# whose every file must stay as it was, or "" when the game may change its own sfcat.sfc.
play_and_exit() {
    local game=$1 unchanged=$2 window
    export XDG_DATA_HOME="$work/xdg"
    rm -rf "$XDG_DATA_HOME"
    [ -z "$unchanged" ] || (cd "$unchanged" && find . -printf '%p %y %m %s %l\n' | sort && find . -type f -exec sha256sum {} + | sort) >"$work/unpacked"
    (cd "$work" && exec "$game") >"$work/game.log" 2>&1 &
    game_pid=$!
    window=$(named_window "Scaffle 95") || fail "the game $game showed no window"
    press "$window" ctrl+s alt+f x
    wait_for_exit 20
    [ "$status" = 0 ] || fail "File > Exit ended $game with status $status"
    if [ -n "$unchanged" ]; then
        (cd "$unchanged" && find . -printf '%p %y %m %s %l\n' | sort && find . -type f -exec sha256sum {} + | sort) >"$work/played"
        cmp -s "$work/unpacked" "$work/played" ||
            fail "playing changed the package's files: $(diff "$work/unpacked" "$work/played" || true)"
        [ "$(setting_in "$XDG_DATA_HOME/scaffle95/sfcat.sfc")" = "$(record_field Off 100)" ] ||
            fail "File > Exit saved no \"Off\" in the per-player directory"
    fi
}
start_x_server
play_and_exit "$work/root/usr/games/scaffle95" "$work/root"

mkdir "$work/portable"
tar xzf "$tgz" -C "$work/portable"
play_and_exit "$work/portable/$tops/scaffle95" ""
[ "$(setting_in "$work/portable/$tops/sfcat.sfc")" = "$(record_field Off 100)" ] ||
    fail "the unpacked .tar.gz game did not keep the setting in its own sfcat.sfc"
[ ! -e "$XDG_DATA_HOME/scaffle95" ] || fail "the unpacked .tar.gz game wrote the per-player directory"
echo "packages: the .deb has its layout and no lintian error and is never written by its game; the .tar.gz is one folder that keeps the setting; both the same bytes under any umask"
