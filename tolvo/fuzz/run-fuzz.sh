#!/bin/bash
# Builds the request parser's fuzz target with clang and runs it.
# run-fuzz.sh [seconds, default 60] [build folder, default build/tolvo-fuzz] [jobs, default 1]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
seconds=${1:-60}
build=${2:-$root/build/tolvo-fuzz}
jobs=${3:-1}
cmake -S "$root" -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
    -DTOLVO_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j8 --target tolvo_request_fuzz >/dev/null
corpus=$build/request-corpus
mkdir -p "$corpus"
printf '\004\000\000\000C:\\a.jpg\000\004\000\000\000C:\\b.png\000' >"$corpus/two-records"
cd "$build"
"$build/bin/tolvo_request_fuzz" -max_total_time="$seconds" -max_len=4096 -jobs="$jobs" -workers="$jobs" \
    -artifact_prefix="$build/" "$corpus"
