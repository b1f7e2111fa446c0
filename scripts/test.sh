#!/bin/bash
# Runs every test of both builds: the native build under AddressSanitizer and
# UndefinedBehaviorSanitizer, then the Windows build under Wine in Xvfb.
# Installs what is missing first. Exits non-zero when any test fails.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=$(nproc)

scripts/setup.sh

cmake --preset native
cmake --build --preset native -j "$jobs"
native_status=0
ctest --preset native -j "$jobs" 2>&1 | tee build/native-ctest.log || native_status=$?

cmake --preset win32
cmake --build --preset win32 -j "$jobs"

source scripts/display.sh
export WINEPREFIX="$root/build/win32/wineprefix" WINEARCH=win32 WINEDEBUG=-all
cleanup() {
    wineserver -k 2>/dev/null || true
    stop_display
}
trap cleanup EXIT
start_display
scripts/wine-prefix.sh "$WINEPREFIX"
# Keep one Wine server up for the whole run, so that the helper processes of
# the first program do not hold ctest's output pipe.
wineserver -p
wine cmd /c exit </dev/null >/dev/null 2>&1 || true
win32_status=0
ctest --preset win32 -j "$jobs" 2>&1 | tee build/win32-ctest.log || win32_status=$?

# One closing line for both runs, from ctest's own summaries.
summary() {
    sed -n 's/.*tests passed, \([0-9]*\) tests failed out of \([0-9]*\).*/\1 \2/p' "$1" | tail -1
}
read -r native_failed native_total <<<"$(summary build/native-ctest.log)"
read -r win32_failed win32_total <<<"$(summary build/win32-ctest.log)"
failed=$(( ${native_failed:-1} + ${win32_failed:-1} ))
total=$(( ${native_total:-0} + ${win32_total:-0} ))
echo "native: ${native_total:-0} tests, ${native_failed:-?} failed; win32: ${win32_total:-0} tests, ${win32_failed:-?} failed"
echo "tests: $((total - failed)) passed, $failed failed"
[ $native_status -eq 0 ] && [ $win32_status -eq 0 ]
