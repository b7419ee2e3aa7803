#!/bin/sh
# Checks the drawn icons: icons.sh <hicolor dir> <application id>. Each size must be that
# many pixels square, mostly opaque in its middle, and made of whole art pixels: shrunk to
# its art size and enlarged again by plain sampling it comes back unchanged, which a blurred
# or half-pixel-shifted enlargement never does.
set -eu
theme=$1 id=$2
for size in 16 24 32 48 64 128 256; do
  icon="$theme/${size}x${size}/apps/$id.png"
  [ -f "$icon" ] || { echo "missing $icon"; exit 1; }
  geometry=$(identify -format '%wx%h' "$icon")
  [ "$geometry" = "${size}x${size}" ] || { echo "$icon is $geometry"; exit 1; }
  if [ $((size % 24)) -eq 0 ]; then art=24; else art=16; fi
  changed=$(convert "$icon" -sample "${art}x${art}" -sample "${size}x${size}" png:- \
    | compare -metric AE "$icon" png:- null: 2>&1 || true)
  [ "$changed" = "0" ] || { echo "$icon is not whole ${art}-pixel art ($changed pixels differ)"; exit 1; }
  opaque=$(convert "$icon" -alpha extract -format '%[fx:mean]' info:)
  awk -v o="$opaque" 'BEGIN { exit !(o > 0.3) }' || { echo "$icon is almost empty ($opaque)"; exit 1; }
done
echo "7 icons, whole art pixels"
