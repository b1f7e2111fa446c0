#!/bin/bash
# Builds the raster layer's fuzz targets with clang and runs them, each on its
# own seeds, at once (one process each: at most four cores).
# run-fuzz.sh [seconds, default 60] [build folder, default build/bitmill-fuzz] [target...]
# Targets: decode lzw_file signature_path heif (all by default).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../../scripts/fuzz.sh"
seconds=${1:-60}
build=${2:-$fuzz_root/build/bitmill-fuzz}
shift $(($# < 2 ? $# : 2))
targets=${*:-decode lzw_file signature_path heif}
fixtures=$fuzz_root/outside/bitmill/tests/fixtures
fuzz_configure "$build" -DCMAKE_BUILD_TYPE=Debug -DBITMILL_FUZZ=ON
for target in $targets; do
    fuzz_build "$build" "bitmill_${target}_fuzz"
done
seeds() {
    local corpus=$build/corpus-$1
    mkdir -p "$corpus"
    case $1 in
        decode) find "$fixtures" -type f ! -name '*.ppm' ! -name '*.sh' ! -name '*.heic' ! -name '*.avif' -exec cp {} "$corpus" \; ;;
        lzw_file) find "$fixtures" -type f \( -name '*.tif' -o -name '*.gif' \) -exec cp {} "$corpus" \; ;;
        signature_path) head -c 4096 "$fixtures/bmp-24bit.bmp" >"$corpus/bmp" ;;
        heif) find "$fixtures" -type f \( -name '*.heic' -o -name '*.avif' \) -exec cp {} "$corpus" \; ;;
    esac
    echo "$corpus"
}
pids=()
for target in $targets; do
    corpus=$(seeds "$target")
    options=(-max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 -malloc_limit_mb=1024
        -artifact_prefix="$build/$target-" -print_final_stats=1)
    # The AV1 and HEVC decoders behind libheif leak on some damaged files;
    # their leaks are not ours to report, every other leak is.
    environment=()
    if [ "$target" = heif ]; then
        environment=(LSAN_OPTIONS="suppressions=$here/heif-leaks.supp")
    fi
    env "${environment[@]}" "$build/bin/bitmill_${target}_fuzz" "${options[@]}" "$corpus" \
        >"$build/$target.log" 2>&1 &
    pids+=($!)
done
status=0
for pid in "${pids[@]}"; do
    wait "$pid" || status=1
done
for target in $targets; do
    echo "== $target"
    grep -E '^(#[0-9]+.*DONE|stat::number_of_executed_units|==[0-9]+==ERROR|SUMMARY)' "$build/$target.log" || true
done
exit $status
