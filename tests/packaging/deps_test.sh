#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# scripts/deps with stand-ins for dpkg-query (nothing is installed), id, sudo and apt-get, so
# no package is installed. A table of cases: who runs it, whether sudo is there, which set.
#   root       apt-get itself installs the missing packages of the set
#   sudo       a normal user with sudo: apt-get through sudo
#   no-sudo    a normal user without sudo: the one command to run as root, status 1, no apt-get
# Usage: deps_test.sh REPOSITORY
set -euo pipefail
repo=${1:?usage: deps_test.sh REPOSITORY}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAILED: $*" >&2
    exit 1
}

# The sets as scripts/deps lists them.
eval "$(sed -n '/^play_packages=(/,/^)/p;/^package_packages=(/p;/^packages=(/,/^)/p' "$repo/scripts/deps")"
[ ${#play_packages[@]} -gt 0 ] && [ ${#packages[@]} -gt ${#play_packages[@]} ] ||
    fail "scripts/deps lists no play set smaller than its test set"
for package in "${package_packages[@]}"; do
    [[ " ${packages[*]} " == *" $package "* ]] || fail "the test set lacks the package set's $package"
done
[ ${#package_packages[@]} -lt ${#packages[@]} ] || fail "the package set is not smaller than the test set"

stub() {
    printf '#!/bin/bash\n%s\n' "$2" >"$work/bin/$1"
    chmod +x "$work/bin/$1"
}
for case in root sudo no-sudo; do
    for set in play package test; do
        rm -rf "$work/bin" "$work/calls"
        mkdir "$work/bin"
        ln -s "$(command -v bash)" "$work/bin/bash"
        stub dpkg-query 'exit 1'
        stub apt-get "echo \"apt-get \$*\" >>'$work/calls'"
        case "$case" in
        root) stub id 'echo 0' ;;
        sudo) stub id 'echo 1000'; stub sudo "echo sudo >>'$work/calls'; exec \"\$@\"" ;;
        no-sudo) stub id 'echo 1000' ;;
        esac
        case "$set" in
        play) wanted=("${play_packages[@]}") options="--no-install-recommends " ;;
        package) wanted=("${package_packages[@]}") options="--no-install-recommends " ;;
        test) wanted=("${packages[@]}") options= ;;
        esac
        status=0
        PATH="$work/bin" "$repo/scripts/deps" "$set" >"$work/out" 2>"$work/err" || status=$?
        case "$case" in
        no-sudo)
            [ "$status" = 1 ] || fail "$case $set: status $status, not 1"
            [ ! -e "$work/calls" ] || fail "$case $set: ran $(cat "$work/calls")"
            [ "$(tail -n 1 "$work/err")" = "apt-get update && apt-get install -y $options${wanted[*]}" ] ||
                fail "$case $set: the last line is \"$(tail -n 1 "$work/err")\", not the command to run"
            [ "$(grep -c 'apt-get install' "$work/err")" = 1 ] || fail "$case $set: not one command: $(cat "$work/err")"
            ;;
        *)
            [ "$status" = 0 ] || fail "$case $set: status $status: $(cat "$work/err")"
            expected="apt-get update"$'\n'"apt-get install -y $options${wanted[*]}"
            [ "$case" = sudo ] && expected="sudo"$'\n'"apt-get update"$'\n'"sudo"$'\n'"apt-get install -y $options${wanted[*]}"
            [ "$(cat "$work/calls")" = "$expected" ] || fail "$case $set: ran \"$(cat "$work/calls")\""
            # What is about to happen is said before apt runs, and apt's own lines are not hidden.
            grep -q "^scripts/deps: ${#wanted[@]} Debian packages of the $set set are missing: ${wanted[*]}\$" "$work/out" ||
                fail "$case $set: it did not say what it installs: $(cat "$work/out")"
            [ "$(tail -n 1 "$work/out")" = "scripts/deps: done" ] || fail "$case $set: it did not say it is done"
            ;;
        esac
    done
done
# Nothing missing: nothing run, nothing said.
stub dpkg-query 'echo installed'
rm -f "$work/calls"
PATH="$work/bin" "$repo/scripts/deps" play >"$work/out" 2>&1 || fail "with everything installed: status $?"
[ ! -s "$work/out" ] && [ ! -e "$work/calls" ] || fail "with everything installed it said or ran something"
status=0
PATH="$work/bin" "$repo/scripts/deps" games >"$work/out" 2>&1 || status=$?
[ "$status" = 2 ] && grep -q "Usage: scripts/deps \[play|package|test\]" "$work/out" || fail "an unknown set gave status $status"
echo "deps: play ${#play_packages[@]}, package ${#package_packages[@]} and test ${#packages[@]} listed packages; root, sudo and the one line without sudo"
