#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Plays the real game with the real screen reader and checks what a blind player hears: Orca
# under an X server, a session bus, an accessibility bus, a window manager and a
# speech-dispatcher of its own (its sound going to a null device), with its spoken output read
# from its debug log. Sounds are on, played in real time by SDL's dummy driver, so the speech
# is timed against the cues.
# Usage: orca_speech.sh path/to/scaffle95 path/to/orca_player.py GAME [TRANSCRIPT]
#   GAME        short: "JANE DOE"; long: "PIRATES OF THE CARIBBEAN: THE CURSE OF THE BLACK
#               PEARL"; symbols: "WALLACE & GROMIT" (each the only phrase of its own file)
#   TRANSCRIPT  where to copy every line Orca spoke (optional)
set -euo pipefail

usage="usage: orca_speech.sh path/to/scaffle95 path/to/orca_player.py short|long|symbols [TRANSCRIPT]"
game=${1:?$usage}
player=${2:?$usage}
kind=${3:?$usage}
transcript=${4:-}
case "$kind" in
short) phrase="JANE DOE" category="Person" ;;
long) phrase="PIRATES OF THE CARIBBEAN: THE CURSE OF THE BLACK PEARL" category="Person" ;;
symbols) phrase="WALLACE & GROMIT" category="Person" ;;
*) echo "$usage" >&2; exit 2 ;;
esac

# Everything below runs on a session bus of its own, which ends with this script.
# shellcheck source=own_session_bus.sh
source "$(dirname "$0")/own_session_bus.sh"

# shellcheck source=own_display.sh
source "$(dirname "$0")/own_display.sh"
require_tools Xvfb xdotool openbox speech-dispatcher dbus-send dbus-update-activation-environment \
    gsettings pgrep "$at_spi_bus_launcher" /usr/bin/orca
/usr/bin/python3 -c 'import pyatspi, speechd' 2>/dev/null ||
    { echo "python3-pyatspi or python3-speechd is not installed: run scripts/deps" >&2; exit 1; }

make_program_dir "$game" "$phrase"
# Sounds on, with the cues and the player module beside the game.
category_record "$category" "e2e.sfp" "On" >"$work/sfcat.sfc"
for file in draw.wav clap.wav dead.wav scaffle95-sdl-player.so; do
    cp "$(dirname "$game")/$file" "$work/" || fail "no $file beside the game"
done
start_x_server

# A home, runtime and configuration of this session alone (the work folder is mode 0700), so
# Orca starts with its default settings and finds this session's speech-dispatcher.
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/home/.config" \
    XDG_DATA_HOME="$work/home/.local/share" XDG_CACHE_HOME="$work/home/.cache"
mkdir -p -m 0700 "$HOME" "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
unset SPEECHD_ADDRESS QT_ACCESSIBILITY QT_LINUX_ACCESSIBILITY_ALWAYS_ON
# Services the bus starts on demand (dconf) take these too, not the home of the caller.
dbus-update-activation-environment HOME XDG_RUNTIME_DIR XDG_CONFIG_HOME XDG_DATA_HOME \
    XDG_CACHE_HOME DISPLAY || fail "the session bus took no environment"
gsettings set org.gnome.desktop.interface toolkit-accessibility true 2>"$work/gsettings.log" ||
    fail "gsettings could not turn accessibility on"

start_accessibility_bus

openbox --sm-disable >"$work/openbox.log" 2>&1 &
helper_pids+=($!)

# With no sound card speech-dispatcher blocks on its audio output and Orca hangs: its sound
# goes to ALSA's null device instead.
speechd_conf="$XDG_CONFIG_HOME/speech-dispatcher"
cp -r /etc/speech-dispatcher "$speechd_conf"
sed -i -e 's/^#* *AudioOutputMethod .*/AudioOutputMethod "alsa"/' "$speechd_conf/speechd.conf"
grep -q '^AudioOutputMethod "alsa"' "$speechd_conf/speechd.conf" ||
    echo 'AudioOutputMethod "alsa"' >>"$speechd_conf/speechd.conf"
printf 'pcm.!default { type null }\n' >"$HOME/.asoundrc"
speech-dispatcher -s -t 0 -C "$speechd_conf" >"$work/speechd.log" 2>&1 &
helper_pids+=($!)
for _ in $(seq 50); do
    [ -S "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock" ] && break
    sleep 0.1
done
[ -S "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock" ] || fail "speech-dispatcher did not start"

# The game's accessibility comes on because the bus says a screen reader runs, as on a desktop.
export SCAFFLE_TRANSCRIPT="$work/spoken.log"
status=0
timeout 280 /usr/bin/python3 "$player" "$(dirname "$0")/orca_in_session.py" "$work/scaffle95" \
    "$kind" "$phrase" "$category" "$work" || status=$?
[ -n "$transcript" ] && [ -f "$work/spoken.log" ] && cp "$work/spoken.log" "$transcript"
[ "$status" = 0 ] || fail "what Orca spoke did not tell the game (status $status)"
