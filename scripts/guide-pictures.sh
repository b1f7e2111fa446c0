#!/bin/bash
# guide-pictures.sh: takes the user guide's pictures from the real program
# and writes them to docs/images. The GUI test quenby_guide_pictures_gui_test
# drives quenby.exe of the win32 build through each state in an Xvfb of its
# own (1280 x 1024, 24 bits) and the build's Wine prefix, in UTC, on the demo
# photographs with fixed dates; the pictures are then stored compressed and
# without the dates and texts that a PNG writer adds, so the same program
# gives the same files.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

scripts/setup.sh
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j4 --target quenby_guide_pictures_gui_test

source scripts/display.sh
export WINEPREFIX="$root/build/win32/wineprefix" WINEARCH=win32 WINEDEBUG=-all
cleanup() {
    wineserver -k 2>/dev/null || true
    stop_display
}
trap cleanup EXIT
# Always a display of our own: the pictures do not depend on the desktop.
unset DISPLAY
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true
start_display
scripts/wine-prefix.sh "$WINEPREFIX"
wineserver -p
wine cmd /c exit </dev/null >/dev/null 2>&1 || true

taken="$root/build/win32/guide-pictures"
rm -rf "$taken"
TZ=UTC ctest --preset win32 -R '^GuidePictures\.' --output-on-failure
mkdir -p docs/images
for picture in "$taken"/*.png; do
    convert "$picture" -strip -define png:compression-level=9 "docs/images/$(basename "$picture")"
    echo "docs/images/$(basename "$picture")"
done
