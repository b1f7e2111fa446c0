#!/bin/bash
# The main job: installs what is missing, builds both builds, makes the demo
# folder and starts Quenby on it under Wine with a demo source picture. On a
# desktop the window opens for the user; where there is no display the
# program runs in an Xvfb of its own, searches the demo folder and leaves a
# picture of the result (scripts/run-demo.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=$(nproc)

step="starting"
trap 'echo "run: failed while $step (exit $?)" >&2' ERR

step="installing the packages"
scripts/setup.sh
step="building the Windows build"
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j "$jobs"
step="building the Linux build"
cmake --preset native-release >/dev/null
cmake --build --preset native-release -j "$jobs"
step="making the demo folder"
scripts/make-demo.sh "$root/build/demo"

echo
echo "Windows deliverables (build/win32/bin):"
ls -1 build/win32/bin/*.dll build/win32/bin/quenby.exe | sed 's/^/  /'
echo "Linux programs (build/native-release/bin):"
find build/native-release/bin -maxdepth 1 -type f -executable ! -name '*_test' | sort | sed 's/^/  /'
echo "Demo folder: build/demo"

trap - ERR
exec scripts/run-demo.sh
