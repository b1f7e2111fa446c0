#!/bin/bash
# The main job: installs what is missing, builds every deliverable of both
# builds, makes the demo folder and says where everything is.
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
ls -1 build/win32/bin/*.dll build/win32/bin/*.exe 2>/dev/null | grep -v _test | sed 's/^/  /'
echo "Linux programs (build/native-release/bin):"
ls -1 build/native-release/bin 2>/dev/null | grep -v _test | sed 's/^/  /' || true
echo "Demo folder: build/demo"
