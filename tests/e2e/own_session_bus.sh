# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced first by the scripts that need a session bus of their own: the script runs again,
# with the same arguments, under dbus-run-session, whose bus ends with it.
if [ -z "${SCAFFLE_OWN_SESSION_BUS:-}" ]; then
    if ! command -v dbus-run-session >/dev/null; then
        echo "dbus-run-session is not installed: run scripts/deps" >&2
        exit 1
    fi
    export SCAFFLE_OWN_SESSION_BUS=1
    exec dbus-run-session -- "$0" "$@"
fi
