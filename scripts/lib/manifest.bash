# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by scripts/install and scripts/uninstall: the install manifest, PREFIX/lib/scaffle95/
# .install-manifest, and the checks that keep both scripts inside the prefix. Each line of the
# manifest is "dir<TAB>-<TAB>PATH" for a folder the install made or "file<TAB>SUM<TAB>PATH" for
# a file or link it put there, PATH relative to the prefix.

# shellcheck disable=SC2034 # read by the sourcing scripts, as are the manifest_* arrays
program_rel=lib/scaffle95

# A prefix is taken byte for byte or refused: the shell's $(...) drops a final line break, and
# CMake reads a backslash as a folder separator, so either would put files somewhere else.
check_prefix() {
    local script=$1 prefix=$2
    [ -n "$prefix" ] || { echo "$script: the prefix is empty" >&2; return 2; }
    case "$prefix" in
    *$'\n'*) echo "$script: the prefix $(printf '%q' "$prefix") holds a line break; choose a folder name without one" >&2; return 2 ;;
    *\\*) echo "$script: the prefix $(printf '%q' "$prefix") holds a backslash, which CMake reads as a folder separator; choose a folder name without one" >&2; return 2 ;;
    esac
}

# What a file or link holds, the same whatever its name (sha256sum escapes some names).
fingerprint() {
    if [ -L "$1" ]; then
        printf 'link:%s' "$(readlink -- "$1")" | sha256sum | cut -d' ' -f1
    else
        sha256sum <"$1" | cut -d' ' -f1
    fi
}

# Why the relative path $2 under the prefix $1 may not be touched, or nothing when it may: it
# must stay inside the prefix, by name and with no symbolic link in the folders on its way.
path_problem() {
    local prefix=$1 rel=$2 part dir=$1 parts=()
    case "$rel" in
    "" | /*) echo "it is not a path inside the prefix"; return ;;
    esac
    IFS=/ read -r -a parts <<<"$rel"
    for part in "${parts[@]}"; do
        case "$part" in
        "" | . | ..) echo "it is not a plain path inside the prefix"; return ;;
        esac
    done
    for part in "${parts[@]:0:${#parts[@]}-1}"; do
        dir=$dir/$part
        if [ -L "$dir" ]; then
            echo "${dir#"$prefix"/} is a symbolic link"
            return
        fi
    done
}

# Reads the manifest $2 of the prefix $1 into manifest_files (path -> sum) and manifest_dirs
# (path -> 1), after checking every line; on a line it refuses, says which and why, and fails
# with nothing read.
# shellcheck disable=SC2034
declare -A manifest_files=() manifest_dirs=()
read_manifest() {
    local script=$1 prefix=$2 manifest=$3 kind sum rel problem line=0
    manifest_files=() manifest_dirs=()
    while IFS=$'\t' read -r kind sum rel; do
        line=$((line + 1))
        case "$kind" in
        file | dir) ;;
        *) echo "$script: line $line of $manifest is not an entry of an install; nothing was changed" >&2; return 1 ;;
        esac
        problem=$(path_problem "$prefix" "$rel")
        if [ -n "$problem" ]; then
            echo "$script: $manifest names $(printf '%q' "$rel") on line $line, and $problem; nothing was changed" >&2
            return 1
        fi
        if [ "$kind" = file ]; then manifest_files[$rel]=$sum; else manifest_dirs[$rel]=1; fi
    done <"$manifest"
}

# Takes the lock that the game's save and scaffle-pack build take on the program directory $2
# while they write it (an exclusive flock on the folder itself), waiting as they do, at most
# 2 s; it is held until the script ends. Fails with a message when another program holds it.
lock_program_dir() {
    local script=$1 dir=$2
    exec {program_dir_lock}<"$dir"
    flock -w 2 "$program_dir_lock" || {
        echo "$script: another program is writing into $dir; try again when it has finished; nothing was changed" >&2
        return 1
    }
}
