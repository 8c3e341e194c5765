#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Starts the real game, under an X server of its own, in a program directory such as a careless
# or hostile pack author could ship. Every case passes only when the game shows its window or a
# message, never hangs or crashes, ends on SIGTERM or SIGINT (or with status 1 after a start-up
# message), and leaves the directory exactly as it was.
# Usage: hostile_data.sh path/to/scaffle95 CASE   (the cases are listed in tests/e2e/CMakeLists.txt)
# In folder-latin1 the game ends by File > Exit instead, which must save into that folder only.
# Under a limit on processes or memory (thread-limit, memory-limit) it ends by itself, with
# status 1 and a message on the terminal that says why. about-clicks clicks the About picture 40
# times while its cue plays: the dialog must close on Esc well before 40 cues could have played.
# Status 77: the case cannot be made with this build (a memory limit under AddressSanitizer).
set -euo pipefail

usage="usage: hostile_data.sh path/to/scaffle95 CASE"
game=${1:?$usage}
case_name=${2:?$usage}
waves=$(dirname "$game")
# shellcheck source=own_display.sh
source "$(dirname "$0")/own_display.sh"
require_tools Xvfb xdotool setpriv import compare convert

dir="$work/game"
outside="$work/outside"
mkdir -p "$outside"

# What the case should lead to: "play" (the window with a puzzle, no message) or "message" (a
# start-up message, then status 1). "sounds" plays every cue with sounds on.
expect=play
sounds=
sparse_phrases=
drop=
limit=()
case "$case_name" in
    phrase-fifo) expect=message ;;
    phrase-dev-zero) expect=message ;;
    phrase-link-outside) ;;
    phrase-folder) expect=message ;;
    phrase-unreadable) expect=message drop=yes ;;
    phrase-sparse-2g) sparse_phrases=yes ;;
    phrase-sparse-40g) sparse_phrases=yes ;;
    category-sparse-40g) ;;
    category-random) expect=message ;;
    name-markup) expect=message ;;
    name-nul) expect=message ;;
    folder-latin1) dir="$work/caf$(printf '\xe9')" ;;
    save-link-swap) ;;
    save-file-limit) ;;
    stderr-closed-pipe) ;;
    waves-good) sounds=yes ;;
    no-sound-card) sounds=yes ;;
    waves-special) sounds=yes ;;
    waves-broken) sounds=yes ;;
    wave-long) sounds=yes ;;
    # Root is above the limit on processes: the player who meets it is not root.
    thread-limit) expect=limit drop=yes limit=(prlimit --nproc=2 --) ;;
    memory-limit) expect=limit limit=(prlimit --as=$((100000 * 1024)) --) ;;
    about-clicks) sounds=yes ;;
    *) echo "$usage" >&2; exit 2 ;;
esac
if [ "$case_name" = memory-limit ] && ldd "$game" | grep -q libasan; then
    echo "$case_name: AddressSanitizer cannot start within the memory limit"
    exit 77
fi

mkdir -p "$dir"
cp "$game" "$dir/scaffle95"
category_record "Person" "e2e.sfp" "$([ -n "$sounds" ] && echo On || echo Off)" >"$dir/sfcat.sfc"
phrase_record "CAT" >"$dir/e2e.sfp"
# $1 as four little-endian bytes.
le32() {
    printf '%b' "$(printf '\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) \
        $(($1 >> 24 & 255)))"
}
# A wave header declaring $1 bytes of unsigned 8-bit mono samples at 8000 Hz.
wave_header() {
    printf 'RIFF'; le32 $(($1 + 36))
    printf '%b' 'WAVEfmt \x10\0\0\0\x01\0\x01\0\x40\x1f\0\0\x40\x1f\0\0\x01\0\x08\0'
    printf 'data'; le32 "$1"
}
if [ -n "$sounds" ]; then
    # The game plays through the player module beside it; without it every cue is silent.
    cp "$waves/draw.wav" "$waves/clap.wav" "$waves/dead.wav" "$waves/scaffle95-sdl-player.so" \
        "$dir/"
fi

case "$case_name" in
    phrase-fifo) rm "$dir/e2e.sfp"; mkfifo "$dir/e2e.sfp" ;;
    phrase-dev-zero) ln -sf /dev/zero "$dir/e2e.sfp" ;;
    phrase-link-outside) mv "$dir/e2e.sfp" "$outside/e2e.sfp"; ln -s "$outside/e2e.sfp" "$dir/e2e.sfp" ;;
    phrase-folder) rm "$dir/e2e.sfp"; mkdir "$dir/e2e.sfp" ;;
    phrase-unreadable) chmod 000 "$dir/e2e.sfp" ;;
    phrase-sparse-2g) truncate -s 2G "$dir/e2e.sfp" ;;
    phrase-sparse-40g) truncate -s 40G "$dir/e2e.sfp" ;;
    category-sparse-40g) truncate -s 40G "$dir/sfcat.sfc" ;;
    category-random) head -c $((190 * 64)) /dev/urandom >"$dir/sfcat.sfc" ;;
    name-markup) category_record "Person" "<h1><font color=red>BIG</font></h1>.sfp" "Off" >"$dir/sfcat.sfc" ;;
    # A NUL inside the phrase file's name, which no shell variable can hold.
    name-nul) { record_field "Person" 30; printf 'bad\0name.sfp'; record_field "" 48; record_field "" 100; } >"$dir/sfcat.sfc" ;;
    waves-special)
        rm "$dir/draw.wav" "$dir/clap.wav" "$dir/dead.wav"
        mkfifo "$dir/draw.wav"; mkdir "$dir/clap.wav"; ln -s /dev/zero "$dir/dead.wav" ;;
    waves-broken)
        head -c 30 "$waves/draw.wav" >"$dir/draw.wav"
        head -c 4096 /dev/urandom >"$dir/clap.wav"
        { wave_header 8000; printf 'short'; } >"$dir/dead.wav" ;;
    wave-long)
        # 37 hours of samples declared, on a file that takes no room on disk.
        wave_header $((1 << 30)) >"$dir/draw.wav"; truncate -s 1G "$dir/draw.wav" ;;
esac

# Names, kinds, sizes, modes and times of everything in the directory, and the contents of its
# small files: any change the game makes shows.
snapshot() {
    (cd "$dir" && find . -printf '%p %y %s %m %T@\n' | LC_ALL=C sort)
    (cd "$dir" && find . -type f -size -1M -readable -print0 | LC_ALL=C sort -z | xargs -0r md5sum)
}
before=$(snapshot)

start_x_server
# A shell starts background commands with SIGINT ignored; the game gets it as a terminal would
# give it.
run=("${limit[@]}" env --default-signal=INT "$dir/scaffle95")
if [ -n "$drop" ] && [ "$(id -u)" = 0 ]; then
    # Root reads every file; the player of this case may not.
    nobody_environment
    chmod 755 "$dir"
    run=("${as_nobody[@]}" "${limit[@]}" env --default-signal=INT "$dir/scaffle95")
fi
case "$case_name" in
    # No file may grow at all, not even the terminal log: a write fails, nothing dies.
    save-file-limit) run=(bash -c 'ulimit -f 0; exec "$@"' limit "${run[@]}") ;;
    # Standard error is a pipe whose reader has gone, as after "| head -n 1".
    stderr-closed-pipe)
        run=(python3 -c 'import os, signal, sys
signal.signal(signal.SIGPIPE, signal.SIG_DFL)
r, w = os.pipe()
os.close(r)
os.dup2(w, 2)
os.execvp(sys.argv[1], sys.argv[1:])' "${run[@]}") ;;
esac
if [ "$case_name" = stderr-closed-pipe ]; then
    "${run[@]}" >"$work/game.log" &
else
    "${run[@]}" >"$work/game.log" 2>&1 &
fi
game_pid=$!

# The "You Won!!" box is shown, or the window no longer looks as in board.png.
won_or_changed() {
    first_other "You Won!!" || looks_changed "$window" "$work/board.png"
}

limit_message="Scaffle 95 cannot go on: the system lets it start no more threads \
(Resource temporarily unavailable). A limit on the number of processes or on memory has been \
reached. Close other programs or raise the limit, then start the game again."
if [ "$expect" = limit ]; then
    wait_for_exit 30
    [ "$status" = 1 ] || fail "under the limit the game ended with status $status, not 1"
    told=$(cat "$work/game.log")
    [ "$told" = "$limit_message" ] || fail "under the limit the game said \"$told\""
    window=
# The main window, and for a message case the box over it.
elif ! window=$(named_window "Scaffle 95"); then
    fail "no window appeared"
elif [ "$expect" = message ]; then
    box=$(other_window "Scaffle 95") || fail "no message appeared"
    press "$box" Return
    wait_for_exit 30
    [ "$status" = 1 ] || fail "after its message the game ended with status $status, not 1"
else
    # A start-up message would be modal over the window, which then takes no menu key: once
    # Help > About opens, the start is over and no message came.
    press "$window" alt+h a
    about=$(other_window "About Scaffle 95") ||
        fail "the window did not answer Help > About; a message holds it?"
    if first_other "Scaffle 95" >/dev/null; then
        fail "a message appeared instead of the puzzle"
    fi
    press_to_close "$about" Escape
    if [ -n "$sparse_phrases" ]; then
        # Almost every record is NUL bytes, which no letter reveals: the first miss solves it.
        # The next puzzle must then come from the one record left unplayed, "CAT", which only a
        # pass over the phrase file finds.
        settled_shot "$window" "$work/board.png"
        type_into "$window" "x"
        # Either the box, or the miss drawn on "CAT" (the first pick was "CAT" itself).
        wait_for "\"You Won!!\" or the miss drawn" 30 won_or_changed >/dev/null
        if ! won=$(first_other "You Won!!"); then
            type_into "$window" "cat"
            won=$(other_window "You Won!!") || fail "typing \"cat\" won nothing"
        fi
        press_to_close "$won" Return
        type_into "$window" "cat"
        won=$(other_window "You Won!!") || fail "the next puzzle was not \"CAT\""
        press_to_close "$won" Return
    fi
    if [ "$case_name" = about-clicks ]; then
        # A storm of clicks on the picture (at 300, 300 twips) while its cue plays: the clicks
        # that queue up meanwhile must not each play it again (40 cues would take 52 s).
        press "$window" alt+h a
        about=$(other_window "About Scaffle 95") || fail "Help > About showed no dialog"
        eval "$(xdotool getwindowgeometry --shell "$about" | grep -E '^[XY]=')"
        xdotool mousemove $((X + 40)) $((Y + 40))
        xdotool click --repeat 40 --delay 25 1
        press "$about" Escape
        wait_until "the About dialog to close on Esc" 15 is_gone "$about" ||
            fail "the About dialog was still held by its cues 15 s after Esc"
        # Only what came after the storm: the window takes keys at once.
        press "$window" alt+h a
        about=$(other_window "About Scaffle 95" 15) || fail "the window did not answer after the cue"
        press_to_close "$about" Escape
    elif [ -n "$sounds" ]; then
        # A miss (draw.wav), the solve (clap.wav), nine more misses to the end (dead.wav): every
        # cue must let the game go on, each box showing well before cues held in turn would.
        type_into "$window" "xcat"
        won=$(other_window "You Won!!" 15) || fail "no \"You Won!!\" box after the solve"
        press_to_close "$won" Return
        notice=$(other_window "Scaffle 95" 15) || fail "no replay notice"
        press_to_close "$notice" Return
        type_into "$window" "bdefghijk"
        press "$window" alt+h a
        about=$(other_window "About Scaffle 95" 15) || fail "the window did not answer after the last cue"
        press_to_close "$about" Escape
    fi
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended by itself"
    if [ "$case_name" = save-link-swap ] || [ "$case_name" = save-file-limit ]; then
        if [ "$case_name" = save-link-swap ]; then
            # Another program puts a link to a file of its own in the category file's place.
            printf '%-190s' OTHER >"$outside/other"
            other_before=$(md5sum <"$outside/other")
            ln -s "$outside/other" "$dir/sfcat.sfc.new" && mv -T "$dir/sfcat.sfc.new" "$dir/sfcat.sfc"
            before=$(snapshot)
        fi
        # Sounds on, then Exit: the save refuses with a message and changes nothing.
        press "$window" ctrl+s alt+f x
        box=$(other_window "Scaffle 95") || fail "File > Exit showed no message"
        press "$box" Return
        wait_for_exit 30
        [ "$status" = 0 ] || fail "File > Exit ended the game with status $status"
        if [ "$case_name" = save-link-swap ]; then
            [ -L "$dir/sfcat.sfc" ] || fail "the link in the category file's place was replaced"
            [ "$(md5sum <"$outside/other")" = "$other_before" ] || fail "the save wrote through the link"
        fi
    elif [ "$case_name" = folder-latin1 ]; then
        # Exit saves into the folder's own category file, and nowhere else.
        root_had_one=
        if [ -e /sfcat.sfc ]; then root_had_one=yes; fi
        press "$window" ctrl+s alt+f x
        wait_for_exit 30
        [ "$status" = 0 ] || fail "File > Exit ended the game with status $status"
        setting=$(dd if="$dir/sfcat.sfc" bs=1 skip=90 count=3 2>/dev/null)
        [ "$setting" = "On " ] || fail "File > Exit stored \"$setting\" in the folder, not \"On \""
        [ -n "$root_had_one" ] || [ ! -e /sfcat.sfc ] || fail "File > Exit wrote /sfcat.sfc"
        # The save replaced the category file, which touched the folder; nothing else may change.
        before=$(grep -v -e 'sfcat.sfc' -e '^\. d ' <<<"$before")
    else
        # The audio start must not have taken the signals from the game.
        signal=TERM expected=143
        [ "$case_name" = waves-good ] && signal=INT expected=130
        kill -"$signal" "$game_pid"
        wait_for_exit 30
        [ "$status" = "$expected" ] || fail "SIG$signal ended the game with status $status, not $expected"
    fi
fi

after=$(snapshot)
[ "$case_name" = folder-latin1 ] && after=$(grep -v -e 'sfcat.sfc' -e '^\. d ' <<<"$after")
[ "$before" = "$after" ] || fail "the directory changed:
$(diff <(echo "$before") <(echo "$after"))"
# Nothing on the terminal (but the limit's message, checked above).
if [ "$expect" != limit ] && [ -s "$work/game.log" ]; then
    fail "the game printed on the terminal"
fi
echo "$case_name: $expect, status $status, directory unchanged"
