#!/bin/bash
# check-exports.sh DLL NAME...: the DLL's export table holds exactly NAMEs.
set -euo pipefail
dll=$1
shift
expected=$(printf '%s\n' "$@" | sort)
actual=$(i686-w64-mingw32-objdump -p "$dll" |
    awk '/^\[Ordinal\/Name Pointer\] Table/ {on=1; next} on && /^[ \t]*\[/ {print $NF; next} on {on=0}' | sort)
if [ "$expected" != "$actual" ]; then
    echo "exports of $dll differ from what is expected:"
    diff <(echo "$expected") <(echo "$actual") || true
    exit 1
fi
echo "$(echo "$actual" | wc -l) exports as expected"
