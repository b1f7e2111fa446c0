#!/bin/bash
# run-fuzz.sh [SECONDS] [JOBS]: builds the settings reader fuzz target with
# clang (AddressSanitizer, UndefinedBehaviorSanitizer, libFuzzer) and runs it
# for SECONDS (default 600) with JOBS workers (default one per processor) on
# a corpus that starts from a settings file as the program writes it.
set -euo pipefail
source "$(dirname "$0")/../../../scripts/fuzz.sh"
seconds=${1:-600}
jobs=${2:-$fuzz_default_jobs}
build=$fuzz_root/build/shell-fuzz
fuzz_configure "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUENBY_SANITIZE=ON -DQUENBY_SHELL_FUZZ=ON
fuzz_build "$build" settings_fuzz

corpus=$build/settings-corpus
mkdir -p "$corpus"
printf '[Geometry]\r\nmainMaximum=False\r\nbeautyZoomOut=True\r\nuseJapanese=True\r\nzrsdSaveDrive=-1\r\nmainX=100\r\n' \
    >"$corpus/written.ini"
printf '"mainX" = 7, srcW=+3\nmainmaximum TRUE\n[Other]\nsrcH=-2147483648\n' >"$corpus/tolerant.ini"
fuzz_in_memory
fuzz_run "$build" settings_fuzz "$seconds" "$jobs" "$corpus" -max_len=4096 -artifact_prefix="$build/"
