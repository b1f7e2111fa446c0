#!/bin/bash
# package.sh [FOLDER]: makes a release from clean builds of the release's
# programs alone (presets package-win32 and package-linux, in build/package,
# without tests; target quenby_release): the portable
# Windows zip quenby-VERSION-win32.zip, its installer
# quenby-VERSION-win32-setup.exe, and the Linux tarball
# likeness-cli-VERSION-linux-ARCH.tar.gz of likeness-cli with its man page,
# all in FOLDER (default build/release). VERSION is the CMake project's.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-build/release}")
jobs=$(nproc)

step="starting"
trap 'echo "package: failed while $step (exit $?)" >&2' ERR

step="installing the packages"
scripts/setup.sh
rm -rf build/package "$out"
mkdir -p "$out"
for build in win32 linux; do
    step="building the $build release"
    start=$(date +%s)
    cmake --preset "package-$build" >/dev/null
    cmake --build --preset "package-$build" --target quenby_release -j "$jobs" >"build/package/$build.log" 2>&1 ||
        { tail -30 "build/package/$build.log"; false; }
    step="packing the $build release"
    cpack --config "build/package/$build/CPackConfig.cmake" -B "$out" >>"build/package/$build.log"
    echo "package: $build built and packed in $(($(date +%s) - start)) s"
done
rm -rf "$out/_CPack_Packages"
echo "package: the release is in $out:"
ls -l "$out" | sed -n 's/^-.* \([0-9][0-9]*\) [A-Z][a-z][a-z] .* \(.*\)$/  \2 (\1 bytes)/p'
