#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the packages with scripts/package and checks them: the .deb's layout and lintian, the
# .tar.gz's one folder.
# Usage: deb_test.sh REPOSITORY BUILD_DIR VERSION
set -euo pipefail

repo=${1:?usage: deb_test.sh REPOSITORY BUILD_DIR VERSION}
build=${2:?}
version=${3:?}
app_id=net.scaffle95.Scaffle95
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAILED: $*" >&2
    exit 1
}

"$repo/scripts/package" --no-build --build-dir "$build" --output "$work" >"$work/package.log" 2>&1 ||
    fail "scripts/package failed: $(cat "$work/package.log")"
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
outside=$(cut -d' ' -f2 "$work/contents" |
    grep -vE '^\./usr/((lib/(games/)?)?|(games|bin|lib/games/scaffle95|share)(/.*)?)$' || true)
[ -z "$outside" ] || fail "the .deb holds paths outside its layout: $outside"

depends=$(dpkg-deb --field "$deb" Depends)
for package in libqt6widgets6 libsdl2-2.0-0 fonts-liberation2; do
    grep -q "$package" <<<"$depends" || fail "the .deb does not depend on $package: $depends"
done

# Unpacked, the link finds the program directory and the game answers without a display.
dpkg-deb -x "$deb" "$work/root"
version_line=$(env -u DISPLAY "$work/root/usr/games/scaffle95" --version | head -n 1)
[ "$version_line" = "scaffle95 (Scaffle 95) $version" ] || fail "the packaged game says \"$version_line\""

lintian --no-tag-display-limit "$deb" >"$work/lintian.log" 2>&1 || true
if grep -E '^E: ' "$work/lintian.log"; then
    fail "lintian reports errors: $(cat "$work/lintian.log")"
fi

tar tzf "$tgz" >"$work/tgz-contents"
tops=$(cut -d/ -f1 "$work/tgz-contents" | sort -u)
[ "$tops" = "$(basename "$tgz" .tar.gz)" ] || fail "the .tar.gz holds \"$tops\", not one folder"
for file in scaffle95 scaffle-pack scaffle95-sdl-player.so sfcat.sfc draw.wav README LICENSE; do
    grep -qx "$tops/$file" "$work/tgz-contents" || fail "the .tar.gz holds no $file"
done
echo "packages: the .deb has its layout and no lintian error; the .tar.gz is one folder"
