#!/bin/bash
# run-fuzz.sh [SECONDS] [JOBS]: builds the cache file fuzz target with clang
# (AddressSanitizer, UndefinedBehaviorSanitizer, libFuzzer) and runs it for
# SECONDS (default 600) with JOBS workers (default one per processor) on a
# corpus grown from likeness/fuzz/seeds and a generated cache of a few
# hundred records. Inputs up to 1 MB reach caches of several hundred records.
# A crashing input is written to likeness/tests/fixtures/crashers/; keep it
# there.
set -euo pipefail
source "$(dirname "$0")/../../scripts/fuzz.sh"
root=$fuzz_root
seconds=${1:-600}
jobs=${2:-$fuzz_default_jobs}
build=$root/build/engine-release/fuzz
crashers=$root/likeness/tests/fixtures/crashers
corpus=$build/corpus

fuzz_configure "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUENBY_SANITIZE=ON -DLIKENESS_FUZZ=ON
fuzz_build "$build" likeness_cache_fuzz

mkdir -p "$corpus" "$crashers"
# Every input goes through two small files.
fuzz_in_memory
cp -n "$root"/likeness/fuzz/seeds/* "$corpus"/ 2>/dev/null || true
# 300 records of both kinds (colour only, colour and grey), names in order.
many=$corpus/many.ZRLK
if [ ! -f "$many" ]; then
    {
        printf '\x61\x28\x00\x00'
        for i in $(seq 100 399); do
            printf '\x09\x00p%d.jpg\x00\x01\x02\x03\x04\x20\x00\x00\x00\x18\x00\x00\x00' "$i"
            if [ $((i % 2)) -eq 0 ]; then
                printf '\x06\x00\x00\x00'
                head -c 704 /dev/urandom
            else
                printf '\x02\x00\x00\x00'
            fi
            head -c 704 /dev/urandom
        done
    } >"$many"
fi
fuzz_run "$build" likeness_cache_fuzz "$seconds" "$jobs" "$corpus" -max_len=1048576 -artifact_prefix="$crashers/"
