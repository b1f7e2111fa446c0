#!/bin/bash
# Makes (once) the Wine prefix given as $1: 32-bit, without install prompts,
# with Wine's own fonts (Marlett draws the title bar's buttons), the dialog
# fonts of the templates mapped to installed fonts of close metrics, and the
# Japanese font linked behind the Latin ones, so that Japanese names show
# in every text as on Windows. A prefix made before the fonts changed gets
# the new ones.
set -euo pipefail
prefix=$(realpath -m "$1")
export WINEPREFIX=$prefix WINEARCH=win32 WINEDEBUG=-all
# No Mono or Gecko installers: the tests need neither.
export WINEDLLOVERRIDES="mscoree=;mshtml="
mkdir -p "$(dirname "$prefix")"
exec 9>"$prefix.lock"
flock 9
# Bump when the mapping below changes.
fonts_stamp="$prefix/.quenby-fonts-4"
if [ -f "$prefix/system.reg" ] && [ -f "$fonts_stamp" ]; then
    exit 0
fi
if [ ! -f "$prefix/system.reg" ]; then
    wineboot --init </dev/null >/dev/null 2>&1
fi
# Wine's own fonts (fonts-wine) are not put into a prefix by itself; its
# "MS Sans Serif" stays out, that name is mapped below.
fonts="$prefix/drive_c/windows/Fonts"
mkdir -p "$fonts"
for own in /usr/share/wine/fonts /usr/local/share/wine/fonts; do
    [ -d "$own" ] || continue
    find "$own" -maxdepth 1 -type f \( -name '*.ttf' -o -name '*.fon' \) \
        ! -name 'ms_sans_serif.ttf' ! -name 'sser*.fon' ! -name 'ssee*.fon' ! -name 'ssef*.fon' \
        -exec cp -f {} "$fonts/" \;
done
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
# Characters a font lacks come from the fonts linked to it: the Japanese
# ones of the English list and dialog font from the IPA font.
links='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink'
wine reg add "$links" /v "DejaVu Sans Condensed" /t REG_MULTI_SZ /d 'ipagp.ttf,IPAPGothic' /f </dev/null >/dev/null 2>&1 || true
wineserver -w
touch "$fonts_stamp"
