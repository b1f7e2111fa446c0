#!/bin/bash
# make-photos.sh FOLDER [count, default 200]: fills FOLDER with camera-size
# (4000 x 3000) JPEGs for the thumbnail speed figures: a few photo-like
# pictures made with ImageMagick, each turned into many by a change of hue,
# so that every file is a picture of its own. Does nothing when they exist.
set -euo pipefail
folder=$1
count=${2:-200}
mkdir -p "$folder"
if [ "$(find "$folder" -name 'photo-*.jpg' | wc -l)" -ge "$count" ]; then
    exit 0
fi
bases=$(mktemp -d)
trap 'rm -rf "$bases"' EXIT
for seed in 1 2 3 4; do
    echo "convert -size 1000x750 -seed $seed plasma:fractal -blur 0x1 -resize 4000x3000! $bases/base-$seed.png"
done | xargs -P 4 -I{} sh -c '{}'
seq 0 $((count - 1)) | xargs -P 8 -I{} sh -c \
    'n={}; convert '"$bases"'/base-$((n % 4 + 1)).png -modulate 100,$((80 + n % 40)),$((n * 7 % 200)) -quality 90 \
        '"$folder"'/photo-$(printf %03d $n).jpg'
