#!/bin/bash
# Builds the decoder fuzz target with clang and runs it on the fixtures.
# run-fuzz.sh [seconds, default 60] [build folder, default build/bitmill-fuzz]
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
seconds=${1:-60}
build=${2:-$root/build/bitmill-fuzz}
cmake -S "$root" -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
    -DBITMILL_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j8 --target bitmill_decode_fuzz >/dev/null
corpus=$build/bitmill-corpus
mkdir -p "$corpus"
find "$root/outside/bitmill/tests/fixtures" -type f ! -name '*.ppm' ! -name '*.sh' ! -name '*.heic' ! -name '*.avif' -exec cp {} "$corpus" \;
"$build/bin/bitmill_decode_fuzz" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=4096 \
    -malloc_limit_mb=2048 -artifact_prefix="$build/" "$corpus"
