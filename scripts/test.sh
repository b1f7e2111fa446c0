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
# A server this prefix already has may belong to an earlier run's display,
# where the tests' windows would never appear: it goes first.
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true
start_display
scripts/wine-prefix.sh "$WINEPREFIX"
# Keep one Wine server up for the whole run, so that the helper processes of
# the first program do not hold ctest's output pipe.
wineserver -p || { echo "test.sh: could not start a Wine server for $WINEPREFIX" >&2; exit 1; }
wine cmd /c exit </dev/null >/dev/null 2>&1 || true
win32_status=0
ctest --preset win32 -j "$jobs" 2>&1 | tee build/win32-ctest.log || win32_status=$?
# The Windows tests run under Wine beside each other, and the end-to-end ones
# feed real X input to the program; on a loaded machine an input can go
# astray, or Wine can stall a process on its way out. The tests that failed
# run once more, one at a time, and are named below; a second failure stands.
rm -f build/win32-rerun.log
if [ $win32_status -ne 0 ]; then
    ctest --preset win32 --rerun-failed 2>&1 | tee build/win32-rerun.log || true
fi

# The main job as a user without a display runs it: the demo folder searched
# in quenby.exe under an Xvfb and a Wine server of its own.
wineserver -k 2>/dev/null || true
scripts/make-demo.sh "$root/build/demo"
demo_status=0
env -u DISPLAY scripts/run-demo.sh 2>&1 | tee build/main-job.log || demo_status=$?

# One closing line for both runs, from ctest's own summaries; skipped tests
# are counted apart from those that passed.
summary() {
    local total failed skipped
    read -r failed total <<<"$(sed -n 's/.*tests passed, \([0-9]*\) tests failed out of \([0-9]*\).*/\1 \2/p' "$1" | tail -1)"
    skipped=$(sed -n '/The following tests did not run:/,/^$/p' "$1" | grep -c '(Skipped)$' || true)
    echo "${total:-0} ${failed:-1} ${skipped:-0}"
}
read -r native_total native_failed native_skipped <<<"$(summary build/native-ctest.log)"
read -r win32_total win32_failed win32_skipped <<<"$(summary build/win32-ctest.log)"
if grep -q 'tests failed out of' build/win32-rerun.log 2>/dev/null; then
    read -r rerun_total rerun_failed _ <<<"$(summary build/win32-rerun.log)"
    win32_failed=$((win32_failed - rerun_total + rerun_failed))
    [ "$win32_failed" -eq 0 ] && win32_status=0
    passed_again=$(sed -n 's/.*Test *#[0-9]*: \([^ ]*\) .*Passed.*/\1/p' build/win32-rerun.log | tr '\n' ' ')
    [ -n "$passed_again" ] && echo "win32 tests that passed only when run again: $passed_again"
fi
demo_failed=$([ $demo_status -eq 0 ] && echo 0 || echo 1)
failed=$((native_failed + win32_failed + demo_failed))
skipped=$((native_skipped + win32_skipped))
total=$((native_total + win32_total + 1))
echo "native: $native_total tests, $native_failed failed, $native_skipped skipped;" \
    "win32: $win32_total tests, $win32_failed failed, $win32_skipped skipped;" \
    "main job: $([ $demo_failed -eq 0 ] && echo passed || echo failed)"
echo "tests: $((total - failed - skipped)) passed, $failed failed, $skipped skipped"
[ $native_status -eq 0 ] && [ $win32_status -eq 0 ] && [ $demo_status -eq 0 ]
