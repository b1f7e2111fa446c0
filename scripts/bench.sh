#!/bin/bash
# The benchmarks (figures, not tests): installs what they need, builds the
# optimised Linux build and prints the raster layer's decode rates, the
# similarity measure's comparison rates, the grouping pass's speed, the
# engine's figures on a corpus of photos beside findimagedupes' (bench.sh
# N... sets the corpus sizes, 1000 and 10000 by default) and how well groups
# gather copies of photos.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh scripts/apt-packages.txt scripts/apt-packages-bench.txt
cmake --preset native-release >/dev/null
cmake --build --preset native-release -j "$(nproc)"
echo "== raster layer"
build/native-release/bin/bitmill_bench
echo "== thumbnails of 200 camera-size JPEGs, 1 worker and one per processor"
tolvo/bench/make-photos.sh build/bench-photos 200
build/native-release/bin/tolvo_decode_bench build/bench-photos
echo "== similarity measure"
build/native-release/bin/likeness_bench
echo "== engine on a photo corpus"
python3 likeness/bench/run_bench.py "$@"
echo "== grouping of copies of photos"
python3 likeness/bench/grouping_quality.py
