#!/usr/bin/env bash
# Draws the installer's two bitmaps from the tool's artwork: the welcome and finish picture
# (164 x 314) and the header picture (150 x 57), as the uncompressed 24-bit BMPs NSIS takes.
# Usage: installer_art.sh <res/images> <output folder>
set -euo pipefail
images=$1 out=$2
font=/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc
mkdir -p "$out"

# The blue of the tool's bands, the emblem, the name and the speed streaks of the header picture.
convert -size 164x314 gradient:'#1A4FC0'-'#0B2A6F' \
  \( "$images/header_171.png" -resize 164x \) -gravity south -geometry +0+40 -composite \
  \( "$images/tavrix_128.ico[3]" -resize 104x104 \) -gravity north -geometry +0+64 -composite \
  -font "$font" -fill white -pointsize 20 -gravity north -annotate +0+188 '飞车Tavrix' \
  -fill '#FF8A00' -draw 'rectangle 0,0 163,3' \
  -background '#0B2A6F' -flatten -type TrueColor "BMP3:$out/welcome.bmp"

# The emblem at the right of the white header band.
convert -size 150x57 xc:white \
  \( "$images/tavrix_128.ico[3]" -resize 44x44 \) -gravity east -geometry +6+0 -composite \
  -background white -flatten -type TrueColor "BMP3:$out/header.bmp"
