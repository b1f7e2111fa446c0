#!/bin/bash
# Makes (once) the Wine prefix given as $1: 32-bit, without install prompts,
# with the dialog fonts of the templates mapped to installed fonts of close
# metrics. A prefix made before the font mapping changed gets the new one.
set -euo pipefail
prefix=$(realpath -m "$1")
export WINEPREFIX=$prefix WINEARCH=win32 WINEDEBUG=-all
# No Mono or Gecko installers: the tests need neither.
export WINEDLLOVERRIDES="mscoree=;mshtml="
mkdir -p "$(dirname "$prefix")"
exec 9>"$prefix.lock"
flock 9
# Bump when the mapping below changes.
fonts_stamp="$prefix/.quenby-fonts-3"
if [ -f "$prefix/system.reg" ] && [ -f "$fonts_stamp" ]; then
    exit 0
fi
if [ ! -f "$prefix/system.reg" ]; then
    wineboot --init </dev/null >/dev/null 2>&1
fi
# Without a mapping Wine draws "MS Sans Serif" with a much wider font, and
# the English templates' texts are cut off; DejaVu Sans Condensed comes close
# to the metrics the Windows dialogs are laid out for (Liberation Sans, as
# wide, loses the last character of group box captions under Wine). The
# Japanese template fonts go to the IPA fonts.
reg=$(mktemp --suffix=.reg)
{
    printf 'Windows Registry Editor Version 5.00\r\n\r\n'
    printf '[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'
    printf '"MS Sans Serif"="DejaVu Sans Condensed"\r\n'
    printf '"ＭＳ Ｐゴシック"="IPAPGothic"\r\n'
    printf '"ＭＳ ゴシック"="IPAGothic"\r\n'
    printf '"MS UI Gothic"="IPAPGothic"\r\n'
} | iconv -f UTF-8 -t UTF-16LE | { printf '\xff\xfe'; cat; } >"$reg"
wine regedit /S "$(winepath -w "$reg")" </dev/null >/dev/null 2>&1 || true
rm -f "$reg"
wineserver -w
touch "$fonts_stamp"
