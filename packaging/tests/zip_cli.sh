#!/bin/bash
# zip_cli.sh OUT VERSION: likeness-cli.exe from the unpacked zip, in the
# fresh prefix, tells its version and searches and groups the demo folder.
set -euo pipefail
source "$(dirname "$0")/release_wine.sh" "$1"
version=$2
start_release_wine
cli="$unpacked/likeness-cli.exe"
pictures=$(winepath -w "$release_dir/pictures")
answer=$(wine "$cli" --version </dev/null | tr -d '\r')
[ "$answer" = "likeness-cli $version" ] || fail "--version says \"$answer\""
hits=$(wine "$cli" search --subfolders --rate 90 --next 0 "$pictures\\sunset.jpg" "$pictures" </dev/null | tr -d '\r')
echo "$hits" | grep -q 'sunset_lowq.jpg$' || fail "search did not find the copy: $hits"
moved=$(wine "$cli" groups --subfolders --keep largest "$pictures" </dev/null | tr -d '\r')
echo "$moved" | grep -q 'sunset_small.png$' || fail "groups --keep largest did not list the smaller copy: $moved"
if echo "$moved" | grep -q '\\sunset.jpg$'; then
    fail "groups --keep largest listed the largest picture: $moved"
fi
echo "likeness-cli $version: search and groups --keep ran from the release"
