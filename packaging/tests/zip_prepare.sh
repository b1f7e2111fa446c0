#!/bin/bash
# zip_prepare.sh BUILD OUT VERSION: packs the zip of the Windows build,
# unpacks it into OUT/unpacked, makes a fresh Wine prefix in OUT/prefix and
# lays beside them the demo pictures and the demo driver (a test program,
# linked against no DLL of the build), so that nothing of the build folder
# is on any path when the tests run the release.
set -euo pipefail
build=$1 out=$2 version=$3
rm -rf "$out"
mkdir -p "$out"
source "$(dirname "$0")/release_wine.sh" "$out"

start=$(date +%s)
cpack --config "$build/CPackConfig.cmake" -G ZIP -B "$out/packages" >"$out/cpack.log" 2>&1 ||
    { cat "$out/cpack.log"; fail "cpack could not pack the zip"; }
zip="$out/packages/quenby-$version-win32.zip"
[ -f "$zip" ] || fail "no $zip (the version in the name): $(ls "$out/packages")"
echo "packed $(basename "$zip") ($(du -k "$zip" | cut -f1) KB) in $(($(date +%s) - start)) s"

mkdir -p "$out/unpacked"
(cd "$out/unpacked" && cmake -E tar xf "$zip")
[ -d "$out/unpacked/quenby-$version-win32" ] || fail "the zip does not hold one folder quenby-$version-win32"

start=$(date +%s)
wineboot --init </dev/null >"$out/wineboot.log" 2>&1 || { cat "$out/wineboot.log"; fail "wineboot"; }
wineserver -w
echo "made a fresh Wine prefix in $(($(date +%s) - start)) s"

cp -r "$build/gui-pictures" "$out/pictures"
mkdir -p "$out/driver"
cp "$build/bin/quenby_demo_run.exe" "$out/driver/"
