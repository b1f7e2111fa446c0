#!/bin/bash
# The main job: installs what is missing, builds both builds, makes the demo
# folder and starts Quenby on it under Wine with a demo source picture. On a
# desktop the window opens for the user; where there is no display the
# program runs in an Xvfb of its own, searches the demo folder and leaves a
# picture of the result.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=$(nproc)

scripts/setup.sh
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j "$jobs"
cmake --preset native-release >/dev/null
cmake --build --preset native-release -j "$jobs"
scripts/make-demo.sh "$root/build/demo"

echo
echo "Windows deliverables (build/win32/bin):"
ls -1 build/win32/bin/*.dll build/win32/bin/quenby.exe | sed 's/^/  /'
echo "Linux programs (build/native-release/bin):"
find build/native-release/bin -maxdepth 1 -type f -executable ! -name '*_test' | sort | sed 's/^/  /'
echo "Demo folder: build/demo"

export WINEPREFIX="$root/build/win32/wineprefix" WINEARCH=win32 WINEDEBUG=-all
scripts/wine-prefix.sh "$WINEPREFIX"
source="$(winepath -w "$root/build/demo/sunset.jpg")"

if [ -n "${DISPLAY:-}" ]; then
    echo "Starting Quenby on the demo folder; close its window to end."
    wine build/win32/bin/quenby.exe demo "$source"
    exit 0
fi

source scripts/display.sh
cleanup() {
    wineserver -k 2>/dev/null || true
    stop_display
}
trap cleanup EXIT
start_display
wineserver -p
wine cmd /c exit </dev/null >/dev/null 2>&1 || true
screenshot="$root/build/demo-result.png"
rm -f "$screenshot"
wine build/win32/bin/quenby_demo_run.exe "$source" "$(winepath -w "$screenshot")"
echo "No display here: Quenby ran in Xvfb, searched the demo folder for pictures like"
echo "build/demo/sunset.jpg, and left a picture of its window in $screenshot"
