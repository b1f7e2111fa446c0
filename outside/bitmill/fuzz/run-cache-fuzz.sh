#!/bin/bash
# Builds the thumbnail-cache reader's fuzz target with clang and runs it on
# the seeds (and what it found before).
# run-cache-fuzz.sh [seconds, default 60] [build folder, default build/bitmill-fuzz] [jobs, default 1]
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
seconds=${1:-60}
build=${2:-$root/build/bitmill-fuzz}
jobs=${3:-1}
cmake -S "$root" -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
    -DBITMILL_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j8 --target bitmill_thumbnail_cache_fuzz >/dev/null
corpus=$build/thumbnail-cache-corpus
mkdir -p "$corpus"
cp "$root"/outside/bitmill/fuzz/cache-seeds/* "$corpus"
cd "$build"
"$build/bin/bitmill_thumbnail_cache_fuzz" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=4096 \
    -malloc_limit_mb=2048 -jobs="$jobs" -workers="$jobs" -artifact_prefix="$build/" "$corpus"
