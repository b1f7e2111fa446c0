# Sourced by the tests of the Windows release: the Wine of the tests' own
# fresh prefix (in the test folder given as $1), which no build folder has
# touched, and an X display of their own for programs with windows.
release_dir=$1
export WINEPREFIX="$release_dir/prefix" WINEARCH=win32 WINEDEBUG=-all
# A user's prefix asks to install Mono and Gecko; nothing here needs them.
export WINEDLLOVERRIDES="mscoree=;mshtml="
unpacked=$(echo "$release_dir"/unpacked/quenby-*-win32)

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/display.sh"

# A Wine server for the prefix on a display of our own, stopped on exit
# with the display.
start_release_wine() {
    unset DISPLAY
    start_display
    trap stop_release_wine EXIT
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    wineserver -p
}

stop_release_wine() {
    wineserver -k 2>/dev/null || true
    stop_display
}

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
