#!/bin/bash
# run-fuzz.sh [SECONDS] [JOBS]: builds the settings reader fuzz target with
# clang (AddressSanitizer, UndefinedBehaviorSanitizer, libFuzzer) and runs it
# for SECONDS (default 600) with JOBS workers (default 1) on a corpus that
# starts from a settings file as the program writes it.
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
seconds=${1:-600}
jobs=${2:-1}
build=$root/build/shell-fuzz
cmake -S "$root" -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUENBY_SANITIZE=ON -DQUENBY_SHELL_FUZZ=ON -DBUILD_TESTING=OFF -DCMAKE_CXX_FLAGS=-Wno-error >/dev/null
cmake --build "$build" -j8 --target settings_fuzz >/dev/null

corpus=$build/settings-corpus
mkdir -p "$corpus"
printf '[Geometry]\r\nmainMaximum=False\r\nbeautyZoomOut=True\r\nuseJapanese=True\r\nzrsdSaveDrive=-1\r\nmainX=100\r\n' \
    >"$corpus/written.ini"
printf '"mainX" = 7, srcW=+3\nmainmaximum TRUE\n[Other]\nsrcH=-2147483648\n' >"$corpus/tolerant.ini"
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    export TMPDIR=/dev/shm
fi
cd "$build"
"$build/bin/settings_fuzz" -max_total_time="$seconds" -jobs="$jobs" -workers="$jobs" -max_len=4096 \
    -artifact_prefix="$build/" "$corpus"
