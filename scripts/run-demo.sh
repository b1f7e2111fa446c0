#!/bin/bash
# run-demo.sh [--headless]: starts Quenby under Wine on the demo folder
# (build/demo, made by make-demo.sh) with build/demo/sunset.jpg as the source
# picture. On a desktop the window opens for the user. Where there is no
# display, or with --headless, the program runs in an Xvfb of its own,
# searches the demo folder and leaves a picture of its window in
# build/demo-result.png; the exit status says whether the search completed.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
headless=0
[ "${1:-}" = "--headless" ] && headless=1

step="starting"
trap 'echo "run-demo: failed while $step (exit $?)" >&2' ERR

for file in build/win32/bin/quenby.exe build/win32/bin/quenby_demo_run.exe build/demo/sunset.jpg; do
    if [ ! -f "$file" ]; then
        echo "run-demo: $file is missing; scripts/run.sh builds it" >&2
        exit 2
    fi
done

export WINEPREFIX="$root/build/win32/wineprefix" WINEARCH=win32 WINEDEBUG=-all
step="preparing the Wine prefix"
scripts/wine-prefix.sh "$WINEPREFIX"

source scripts/display.sh
cleanup() {
    wineserver -k 2>/dev/null || true
    stop_display
}
if [ $headless -eq 1 ]; then
    unset DISPLAY
fi
if [ -z "${DISPLAY:-}" ]; then
    headless=1
    step="starting Xvfb"
    start_display
    trap cleanup EXIT
fi

# One Wine server for the whole run, started before any other Wine program
# (winepath too would start one). Without a desktop, a server this prefix
# already has may belong to another display or to none, and its windows
# would never appear on ours: it goes first. On a desktop the user's server
# is kept ("already running" is fine).
step="starting the Wine server"
if [ $headless -eq 1 ]; then
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
fi
wineserver -p 2>/dev/null || true
wine cmd /c exit </dev/null >/dev/null 2>&1 || true
step="converting paths for Wine"
source="$(winepath -w "$root/build/demo/sunset.jpg")"

if [ $headless -eq 0 ]; then
    echo "Starting Quenby on the demo folder; close its window to end."
    step="running Quenby"
    wine build/win32/bin/quenby.exe demo "$source"
    exit 0
fi

screenshot="$root/build/demo-result.png"
rm -f "$screenshot"
step="searching the demo folder in Quenby"
if ! wine build/win32/bin/quenby_demo_run.exe "$source" "$(winepath -w "$screenshot")"; then
    echo "run-demo: Quenby did not complete the search of the demo folder" >&2
    exit 1
fi
if [ ! -s "$screenshot" ]; then
    echo "run-demo: no picture of the result was written to $screenshot" >&2
    exit 1
fi
echo "No display here: Quenby ran in Xvfb, searched the demo folder for pictures like"
echo "build/demo/sunset.jpg, and left a picture of its window in $screenshot"
