#!/bin/bash
# make-demo.sh FOLDER: makes the demo folder, a few dozen pictures drawn by
# ImageMagick from fixed seeds (so every machine gets the same files), each
# scene with look-alike variants: resized, re-encoded, turned, brightened.
# Does nothing when the folder is already complete.
set -euo pipefail
out=${1:?usage: make-demo.sh FOLDER}
stamp="$out.complete-v1"
[ -f "$stamp" ] && exit 0
rm -rf "$out"
mkdir -p "$out/variants"

scenes=(
    "sunset:orange-purple:11"
    "lagoon:cyan-navy:12"
    "meadow:yellowgreen-darkgreen:13"
    "ember:red-black:14"
    "glacier:white-steelblue:15"
    "dune:khaki-sienna:16"
    "orchid:violet-pink:17"
    "storm:gray-midnightblue:18"
)
for scene in "${scenes[@]}"; do
    IFS=: read -r name colours seed <<<"$scene"
    base="$out/$name.jpg"
    convert -size 640x480 -seed "$seed" "plasma:$colours" \
        -fill 'rgba(255,255,255,0.55)' -draw "circle 200,180 200,$((80 + seed * 3))" \
        -fill 'rgba(0,0,0,0.45)' -draw "rectangle 380,260 $((520 + seed * 2)),420" \
        -quality 92 "$base"
    convert "$base" -resize 50% "$out/variants/${name}_small.png"
    convert "$base" -quality 30 "$out/variants/${name}_lowq.jpg"
    convert "$base" -rotate 90 -quality 90 "$out/variants/${name}_turned.jpg"
    convert "$base" -modulate 125 -quality 90 "$out/${name}_bright.jpg"
done
touch "$stamp"
echo "demo folder: $out ($(find "$out" -type f ! -name '.*' | wc -l) pictures)"
