#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every cue of the cue list, sound/cues.list, is installed byte for byte into the program
# directory of each layout (user, deb, portable) by "cmake --install" into a temporary prefix.
# Usage: cue_install_test.sh REPOSITORY BUILD_DIR CMAKE
set -euo pipefail
usage="usage: cue_install_test.sh REPOSITORY BUILD_DIR CMAKE"
repo=${1:?$usage}
build=${2:?$usage}
cmake=${3:?$usage}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAILED: $*" >&2
    exit 1
}

# The wave file of each cue: the second word of each line that is not a comment.
mapfile -t sounds < <(sed 's/#.*//' "$repo/sound/cues.list" | awk 'NF >= 2 { print $2 }')
[ ${#sounds[@]} -gt 0 ] || fail "sound/cues.list names no cue"

for layout in user:lib/scaffle95 deb:lib/games/scaffle95 portable:.; do
    component=${layout%%:*}
    program_dir="$work/$component/${layout#*:}"
    "$cmake" --install "$build" --prefix "$work/$component" --component "$component" \
        >"$work/$component.log" 2>&1 ||
        { cat "$work/$component.log" >&2; fail "cmake --install of the $component layout failed"; }
    for sound in "${sounds[@]}"; do
        [ -f "$program_dir/$sound" ] || fail "the $component layout lacks $sound"
        cmp -s "$repo/data/sounds/$sound" "$program_dir/$sound" ||
            fail "the $component layout's $sound differs from data/sounds/$sound"
    done
done
echo "every cue's file is installed in every layout: ${sounds[*]}"
