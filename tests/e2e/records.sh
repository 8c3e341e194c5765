# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# The fixed-length records of the data files, for the shell tests and scripts/screenshot, which
# get them through own_display.sh: each text left-aligned and padded with spaces, with no
# terminator. A text longer than its field fails rather than run into the next field.

# $1 padded with spaces to $2 bytes.
record_field() {
    local LC_ALL=C
    if [ "${#1}" -gt "$2" ]; then
        echo "record_field: \"$1\" does not fit into $2 bytes" >&2
        return 1
    fi
    printf '%-*s' "$2" "$1"
}

# A 190-byte record of sfcat.sfc: category $1, phrase file $2 and setting $3.
category_record() {
    record_field "$1" 30 && record_field "$2" 60 && record_field "$3" 100
}

# A 100-byte record of a phrase file: the phrase $1.
phrase_record() {
    record_field "$1" 100
}
