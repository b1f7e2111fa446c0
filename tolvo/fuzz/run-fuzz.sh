#!/bin/bash
# Builds the request parser's fuzz target with clang and runs it.
# run-fuzz.sh [seconds, default 60] [build folder, default build/tolvo-fuzz] [jobs, default one per processor]
set -euo pipefail
source "$(dirname "$0")/../../scripts/fuzz.sh"
seconds=${1:-60}
build=${2:-$fuzz_root/build/tolvo-fuzz}
jobs=${3:-$fuzz_default_jobs}
fuzz_configure "$build" -DCMAKE_BUILD_TYPE=Debug -DTOLVO_FUZZ=ON
fuzz_build "$build" tolvo_request_fuzz
corpus=$build/request-corpus
mkdir -p "$corpus"
printf '\004\000\000\000C:\\a.jpg\000\004\000\000\000C:\\b.png\000' >"$corpus/two-records"
fuzz_run "$build" tolvo_request_fuzz "$seconds" "$jobs" "$corpus" -max_len=4096 -artifact_prefix="$build/"
