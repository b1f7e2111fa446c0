#!/bin/bash
# zip_contents.sh OUT LIBRARY...: the unpacked zip holds the programs, the
# guide and the licence of every LIBRARY, nothing that only the tests use,
# and every DLL that its programs and DLLs import is either in the folder or
# one that Windows itself has.
set -euo pipefail
source "$(dirname "$0")/release_wine.sh" "$1"
shift
cd "$unpacked"
for file in quenby.exe Tolvo.exe likeness-cli.exe docs/user-guide.md docs/user-guide.ja.md docs/images/search-panel.png \
    licences/README.txt; do
    [ -s "$file" ] || fail "$file is missing"
done
for library in "$@"; do
    [ -s "licences/$library.txt" ] || fail "the licence of $library is missing"
    grep -q "^$library: " licences/README.txt || fail "licences/README.txt does not name $library"
done
strays=$(find . -name '*_test*' -o -name '*bench*' -o -name '*.a' -o -name '*stub*' -o -name '*echo*')
[ -z "$strays" ] || fail "files only the tests use: $strays"

system32="$WINEPREFIX/drive_c/windows/system32"
checked=0
for binary in *.exe *.dll; do
    for dll in $(i686-w64-mingw32-objdump -p "$binary" | sed -n 's/^\s*DLL Name: //p'); do
        if [ -z "$(find . "$system32" -maxdepth 1 -iname "$dll" -print -quit)" ]; then
            fail "$binary imports $dll, which is neither in the release nor in Windows"
        fi
        checked=$((checked + 1))
    done
done
echo "$(ls *.exe *.dll | wc -l) programs and DLLs, $checked imports found; licences of $*"
