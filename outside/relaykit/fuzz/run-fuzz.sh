#!/bin/bash
# run-fuzz.sh [SECONDS] [JOBS]: builds the relay receive fuzz target with
# clang (AddressSanitizer, UndefinedBehaviorSanitizer, libFuzzer) and runs it
# for SECONDS (default 600) with JOBS workers (default 1).
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
seconds=${1:-600}
jobs=${2:-1}
build=$root/build/relaykit-fuzz
cmake -S "$root" -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUENBY_SANITIZE=ON -DRELAYKIT_FUZZ=ON -DBUILD_TESTING=OFF -DCMAKE_CXX_FLAGS=-Wno-error >/dev/null
cmake --build "$build" -j8 --target relay_receive_fuzz >/dev/null
corpus=$build/relay-corpus
mkdir -p "$corpus"
cd "$build"
"$build/bin/relay_receive_fuzz" -max_total_time="$seconds" -jobs="$jobs" -workers="$jobs" -max_len=4096 \
    -artifact_prefix="$build/" "$corpus"
