#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The waits of own_display.sh: wait_until returns once its condition holds, with what the
# condition printed; past its bound it returns 1 and says what it waited for and what it saw
# last; wait_for fails the script with that. The session is the test's own whatever the
# caller's, and as_nobody's environment is nobody's.
# Usage: waits_test.sh
set -euo pipefail
export XDG_RUNTIME_DIR=/nonexistent/run XDG_CURRENT_DESKTOP=GNOME TMPDIR=/nonexistent/tmp
# shellcheck source=own_display.sh
source "$(dirname "$0")/own_display.sh"

# A condition that holds from the third try on, printing its count.
tries=$work/tries
third_try() {
    local n
    n=$(($(cat "$tries" 2>/dev/null || echo 0) + 1))
    echo "$n" >"$tries"
    echo "try $n"
    [ "$n" -ge 3 ]
}
seen=$(wait_until "the third try" 30 third_try) || fail "wait_until gave up on a condition that came true"
[ "$seen" = "try 3" ] || fail "wait_until printed \"$seen\", not what the condition printed when it held"

never() {
    echo "still waiting"
    return 1
}
start=$(now_ms)
if wait_until "a thing that never happens" 1 never 2>"$work/report"; then
    fail "wait_until said a condition held that never did"
fi
took=$(($(now_ms) - start))
[ "$took" -ge 1000 ] && [ "$took" -lt 10000 ] || fail "a 1 s wait took $took ms"
grep -q "waited 1 s for a thing that never happens; last seen: still waiting" "$work/report" ||
    fail "the time-out did not say what it saw: $(cat "$work/report")"

# wait_for ends the script, with the report and the reason.
if (wait_for "a thing that never happens" 1 never) >/dev/null 2>"$work/failed"; then
    fail "wait_for went on past its bound"
fi
grep -q "FAILED: a thing that never happens did not happen within 1 s" "$work/failed" ||
    fail "wait_for did not fail with its reason: $(cat "$work/failed")"

# The caller's session stays outside.
[ -z "${XDG_CURRENT_DESKTOP:-}" ] || fail "the caller's desktop reached the test"
[ "$XDG_RUNTIME_DIR" = "$work/session/run" ] || fail "the runtime folder is $XDG_RUNTIME_DIR"
[ "$(stat -c %a "$XDG_RUNTIME_DIR")" = 700 ] || fail "the runtime folder is not private"
[ -d "$TMPDIR" ] && [ -w "$TMPDIR" ] || fail "TMPDIR $TMPDIR cannot be used"
nobody_environment
told=$("${as_nobody[@]}" sh -c 'echo "$(id -u) $HOME $XDG_RUNTIME_DIR $TMPDIR ${DBUS_SESSION_BUS_ADDRESS:-none}"; test -w "$XDG_RUNTIME_DIR" && test -w "$TMPDIR" && echo writable')
if [ "$(id -u)" = 0 ]; then
    expected="$(id -u nobody) $work/nobody/home $work/nobody/run $work/nobody/tmp none
writable"
    [ "$told" = "$expected" ] || fail "as nobody the environment is \"$told\", not \"$expected\""
fi
echo "waits: a condition is awaited and a time-out says what it saw; the session is the test's own"
