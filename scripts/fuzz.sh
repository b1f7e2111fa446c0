# Sourced by the run-fuzz.sh scripts: the clang build of a fuzz target and
# its run under libFuzzer. The build folders hold nothing else, so every
# script configures its own.

fuzz_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# Unless a script is told otherwise, one fuzzing process per processor.
fuzz_default_jobs=$(nproc)

# fuzz_configure FOLDER CMAKE_OPTION...: a clang build in FOLDER without the
# tests; the options switch on the fuzz targets and pick the build type.
# Warnings do not stop it: clang's differ from those the builds are held to.
fuzz_configure() {
    local build=$1
    shift
    cmake -S "$fuzz_root" -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DBUILD_TESTING=OFF \
        -DQUENBY_WARNINGS_AS_ERRORS=OFF "$@" >/dev/null
}

# fuzz_build FOLDER TARGET...: builds the fuzz targets of a configured FOLDER.
fuzz_build() {
    local build=$1 target
    shift
    for target in "$@"; do
        cmake --build "$build" -j "$(nproc)" --target "$target" >/dev/null
    done
}

# fuzz_in_memory: the temporary files an input goes through stay in memory
# where the machine allows it.
fuzz_in_memory() {
    if [ -d /dev/shm ] && [ -w /dev/shm ]; then
        export TMPDIR=/dev/shm
    fi
}

# fuzz_run FOLDER TARGET SECONDS JOBS CORPUS LIBFUZZER_OPTION...: runs the
# built TARGET for SECONDS with JOBS processes on CORPUS, from FOLDER (where
# libFuzzer writes the processes' logs).
fuzz_run() {
    local build=$1 target=$2 seconds=$3 jobs=$4 corpus=$5
    shift 5
    cd "$build"
    "$build/bin/$target" -max_total_time="$seconds" -jobs="$jobs" -workers="$jobs" "$@" "$corpus"
}
