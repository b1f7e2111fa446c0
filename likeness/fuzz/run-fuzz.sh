#!/bin/bash
# run-fuzz.sh [SECONDS]: builds the cache file fuzz target with clang
# (AddressSanitizer, UndefinedBehaviorSanitizer, libFuzzer) and runs it for
# SECONDS (default 600) on the corpus in likeness/fuzz/corpus. A crashing
# input is written to likeness/tests/fixtures/crashers/; keep it there.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
seconds=${1:-600}
build=$root/build/engine-release/fuzz
crashers=$root/likeness/tests/fixtures/crashers
corpus=$build/corpus

cmake -S "$root" -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUENBY_SANITIZE=ON -DLIKENESS_FUZZ=ON -DBUILD_TESTING=OFF -DCMAKE_CXX_FLAGS=-Wno-error >/dev/null
cmake --build "$build" -j8 --target likeness_cache_fuzz >/dev/null

mkdir -p "$corpus" "$crashers"
# Every input goes through two small files: keep them in memory when possible.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    export TMPDIR=/dev/shm
fi
cp -n "$root"/likeness/fuzz/seeds/* "$corpus"/ 2>/dev/null || true
"$build/bin/likeness_cache_fuzz" -max_total_time="$seconds" -max_len=8192 -artifact_prefix="$crashers/" \
    "$corpus"
