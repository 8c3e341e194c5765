#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# storage/ lies under every other folder: it includes only itself and the system, never Qt.
# Usage: include_rule.sh path/to/storage
set -euo pipefail
folder=${1:?usage: include_rule.sh path/to/storage}
found=$(grep -rnE '^\s*#\s*include\s*("[^"]*"|<Q[^>]*>)' "$folder" | grep -vE '#\s*include\s*"storage/' || true)
if [ -n "$found" ]; then
    echo "storage/ includes what lies above it:" >&2
    echo "$found" >&2
    exit 1
fi
echo "storage/ includes only itself"
