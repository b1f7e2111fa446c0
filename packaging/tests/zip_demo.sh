#!/bin/bash
# zip_demo.sh OUT: runs the demo search with quenby.exe from the unpacked
# zip in the fresh prefix, on a display of its own: the program starts with
# the DLLs beside it, searches the demo folder, lists the hits with their
# thumbnails (Tolvo.exe, beside it too) and leaves a picture in
# OUT/demo-result.png.
set -euo pipefail
source "$(dirname "$0")/release_wine.sh" "$1"
start_release_wine
pictures="$release_dir/pictures"
rm -f "$pictures"/ZR.* "$release_dir/demo-result.png"
start=$(date +%s)
wine "$release_dir/driver/quenby_demo_run.exe" "$(winepath -w "$pictures/sunset.jpg")" \
    "$(winepath -w "$release_dir/demo-result.png")" "$(winepath -w "$unpacked/quenby.exe")" </dev/null ||
    fail "the released quenby.exe did not complete the demo search"
echo "demo search in $(($(date +%s) - start)) s; picture: $release_dir/demo-result.png"
[ -s "$release_dir/demo-result.png" ] || fail "no picture of the result"
[ -s "$pictures/ZR.ZRLK" ] || fail "no signature cache written"
[ -s "$pictures/ZR.ZRSN" ] || fail "no thumbnails made"
