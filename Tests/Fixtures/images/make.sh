#!/usr/bin/env bash
# Makes the pictures of this folder with Debian's tools (imagemagick, libimage-exiftool-perl,
# colord-data), independently of the program's own reader. Each shows the same upright 64 × 48
# picture of four flat quadrants, whose colours known.json records:
#   quadrants.png     plain 8-bit RGB, no colour profile;
#   turned.jpg        stored on its side (48 × 64) with EXIF orientation 6 ("rotate 90° clockwise");
#   srgb-profile.png  the plain picture with an sRGB ICC profile attached;
#   adobe-rgb.png     converted into Adobe RGB (1998), whose profile it carries: its stored
#                     values differ from the sRGB colours by up to 30 per channel.
set -euo pipefail
cd "$(dirname "$0")"
convert=${CONVERT:-/usr/bin/convert}
icc=/usr/share/color/icc/colord
"$convert" -size 32x24 "xc:rgb(200,60,40)" "xc:rgb(40,160,80)" +append \
  \( -size 32x24 "xc:rgb(50,90,200)" "xc:rgb(230,230,230)" +append \) -append \
  -strip -define png:color-type=2 quadrants.png
# Quadrant edges fall on whole 8 × 8 blocks and the chroma is not subsampled, so only the
# compression itself moves the colours.
"$convert" quadrants.png -rotate -90 -quality 100 -sampling-factor 1x1 -strip turned.jpg
exiftool -q -overwrite_original -n -Orientation=6 turned.jpg
"$convert" quadrants.png -profile "$icc/sRGB.icc" -define png:color-type=2 srgb-profile.png
"$convert" quadrants.png -profile "$icc/sRGB.icc" -profile "$icc/AdobeRGB1998.icc" -define png:color-type=2 adobe-rgb.png
