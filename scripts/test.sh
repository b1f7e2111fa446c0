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
ctest --preset native -j "$jobs" || native_status=$?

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
ctest --preset win32 -j "$jobs" || win32_status=$?

echo "native tests: $([ $native_status -eq 0 ] && echo passed || echo FAILED)"
echo "win32 tests: $([ $win32_status -eq 0 ] && echo passed || echo FAILED)"
[ $native_status -eq 0 ] && [ $win32_status -eq 0 ]
