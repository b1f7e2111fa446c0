#!/bin/bash
# Builds the thumbnail-cache reader's fuzz target with clang and runs it on
# the seeds (and what it found before).
# run-cache-fuzz.sh [seconds, default 60] [build folder, default build/bitmill-fuzz] [jobs, default one per processor]
set -euo pipefail
source "$(dirname "$0")/../../../scripts/fuzz.sh"
seconds=${1:-60}
build=${2:-$fuzz_root/build/bitmill-fuzz}
jobs=${3:-$fuzz_default_jobs}
fuzz_configure "$build" -DCMAKE_BUILD_TYPE=Debug -DBITMILL_FUZZ=ON
fuzz_build "$build" bitmill_thumbnail_cache_fuzz
corpus=$build/thumbnail-cache-corpus
mkdir -p "$corpus"
cp "$fuzz_root"/outside/bitmill/fuzz/cache-seeds/* "$corpus"
fuzz_run "$build" bitmill_thumbnail_cache_fuzz "$seconds" "$jobs" "$corpus" -max_len=65536 -rss_limit_mb=4096 \
    -malloc_limit_mb=2048 -artifact_prefix="$build/"
