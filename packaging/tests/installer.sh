#!/bin/bash
# installer.sh BUILD OUT VERSION: packs the installer of the Windows build,
# installs it silently into the fresh prefix, starts Quenby from each of its
# start-menu entries (the English and the Japanese interface), then
# uninstalls it silently: every file, entry and registry key it made is gone.
set -euo pipefail
build=$1
source "$(dirname "$0")/release_wine.sh" "$2"
version=$3
setup="$release_dir/installer/quenby-$version-win32-setup.exe"
rm -rf "$release_dir/installer"
cpack --config "$build/CPackConfig.cmake" -G NSIS -B "$release_dir/installer" >"$release_dir/installer.log" 2>&1 ||
    { cat "$release_dir/installer.log"; fail "cpack could not make the installer"; }
[ -f "$setup" ] || fail "no $setup: $(ls "$release_dir/installer")"

unset DISPLAY
start_display
trap 'wineserver -k 2>/dev/null || true; stop_display' EXIT
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true

drive_c="$WINEPREFIX/drive_c"
folder="$drive_c/Program Files/Quenby"
menu="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Quenby"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quenby'
before=$(mktemp)
(cd "$drive_c" && find . | sort) >"$before"

wine "$setup" /S </dev/null >/dev/null 2>&1 || fail "the silent install failed"
wineserver -w
for file in quenby.exe Tolvo.exe likeness-cli.exe folderkit.dll docs/user-guide.md licences/README.txt Uninstall.exe; do
    [ -f "$folder/$file" ] || fail "not installed: $file"
done
for entry in "Quenby.lnk" "Quenby (日本語).lnk" "Uninstall.lnk"; do
    [ -f "$menu/$entry" ] || fail "no start-menu entry $entry"
done
wine reg query "$uninstall_key" /v DisplayVersion </dev/null 2>/dev/null | grep -q "$version" ||
    fail "no uninstall entry of version $version"

# Each entry starts the program in its language: the title of the source
# page says which.
for case in "Quenby.lnk:Image search - " "Quenby (日本語).lnk:画像検索 - "; do
    entry=${case%%:*} title=${case#*:}
    wine start /unix "$menu/$entry" </dev/null >/dev/null 2>&1
    timeout 60 xdotool search --sync --name "^$title" >/dev/null || fail "$entry did not open \"$title\""
    wineserver -k
    wineserver -w 2>/dev/null || true
done
echo "installed, and started from both start-menu entries"

wine "$folder/Uninstall.exe" /S </dev/null >/dev/null 2>&1 || fail "the silent uninstall failed"
wineserver -w
[ ! -e "$folder" ] || fail "left behind: $(cd "$folder" && find . | tr '\n' ' ')"
[ ! -e "$menu" ] || fail "start-menu entries left behind: $(ls "$menu")"
if wine reg query "$uninstall_key" </dev/null >/dev/null 2>&1; then
    fail "the uninstall entry is still there"
fi
if wine reg query 'HKLM\Software\Tamberlyworks' </dev/null >/dev/null 2>&1; then
    fail "the maker's registry key is still there"
fi
# Besides what the program itself wrote for the user (its settings), the
# prefix holds what it held before the install.
after=$(mktemp)
(cd "$drive_c" && find . | sort) >"$after"
left=$(comm -13 "$before" "$after" | grep -v -e '/Tamberlyworks' -e '/Temp/' || true)
rm -f "$before" "$after"
[ -z "$left" ] || fail "the uninstall left: $left"
echo "uninstalled: nothing of the installation is left"
