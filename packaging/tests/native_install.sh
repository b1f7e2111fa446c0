#!/bin/bash
# native_install.sh BUILD OUT VERSION LIBRARY...: cmake --install puts
# likeness-cli into bin and its man page into share/man/man1, with the
# guide and the licence of every LIBRARY; the program runs from there and
# tells its version, the man page reads without a warning, and the tarball
# holds what was installed, in a folder named with the version.
set -euo pipefail
build=$1 out=$2 version=$3
shift 3
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
rm -rf "$out"
mkdir -p "$out"
prefix="$out/prefix"
cmake --install "$build" --prefix "$prefix" >"$out/install.log" || { cat "$out/install.log"; fail "cmake --install"; }
[ -x "$prefix/bin/likeness-cli" ] || fail "no bin/likeness-cli"
[ "$(ls "$prefix/bin")" = likeness-cli ] || fail "bin holds more than likeness-cli: $(ls "$prefix/bin")"
answer=$("$prefix/bin/likeness-cli" --version)
[ "$answer" = "likeness-cli $version" ] || fail "--version says \"$answer\""
page="$prefix/share/man/man1/likeness-cli.1"
[ -s "$page" ] || fail "no man page in share/man/man1"
warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
[ -z "$warnings" ] || fail "the man page does not read cleanly: $warnings"
MANPATH="$prefix/share/man" man -w likeness-cli >/dev/null || fail "man does not find the page under the prefix"
docs="$prefix/share/doc/quenby"
[ -s "$docs/user-guide.md" ] || fail "no user guide in share/doc/quenby"
for library in "$@"; do
    [ -s "$docs/licences/$library.txt" ] || fail "the licence of $library is missing"
done

cpack --config "$build/CPackConfig.cmake" -G TGZ -B "$out/packages" >"$out/cpack.log" 2>&1 ||
    { cat "$out/cpack.log"; fail "cpack could not pack the tarball"; }
tarball=$(ls "$out"/packages/likeness-cli-"$version"-linux-*.tar.gz)
top=$(basename "$tarball" .tar.gz)
listed=$(tar tzf "$tarball")
for file in bin/likeness-cli share/man/man1/likeness-cli.1 share/doc/quenby/user-guide.md; do
    echo "$listed" | grep -qx "$top/$file" || fail "the tarball lacks $top/$file"
done
echo "installed and packed $(basename "$tarball"): likeness-cli, its man page, the guide, licences of $*"
