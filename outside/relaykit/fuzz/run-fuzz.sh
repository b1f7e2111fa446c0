#!/bin/bash
# run-fuzz.sh [SECONDS] [JOBS]: builds the relay receive fuzz target with
# clang (AddressSanitizer, UndefinedBehaviorSanitizer, libFuzzer) and runs it
# for SECONDS (default 600) with JOBS workers (default one per processor).
set -euo pipefail
source "$(dirname "$0")/../../../scripts/fuzz.sh"
seconds=${1:-600}
jobs=${2:-$fuzz_default_jobs}
build=$fuzz_root/build/relaykit-fuzz
fuzz_configure "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUENBY_SANITIZE=ON -DRELAYKIT_FUZZ=ON
fuzz_build "$build" relay_receive_fuzz
corpus=$build/relay-corpus
mkdir -p "$corpus"
fuzz_run "$build" relay_receive_fuzz "$seconds" "$jobs" "$corpus" -max_len=4096 -artifact_prefix="$build/"
