#!/usr/bin/env bash
# Draws the image fixtures of the UI tests and the gallery with ImageMagick. Run it again after changing
# a design; the results are committed beside the tests.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
CONVERT=/usr/bin/convert   # ImageMagick's, not a stand-in that may come first on PATH
data="$here/../data/ui"
res="$here/res"
gal="$here/../gallery/res"
mkdir -p "$data" "$res" "$gal"

# Decoding fixtures: one of each format with colours the tests look for.
# 8 × 6: left half red, right half blue, top-left pixel white.
$CONVERT -size 8x6 xc:'#0000ff' -fill '#ff0000' -draw 'rectangle 0,0 3,5' -fill white -draw 'point 0,0' \
  -type TrueColor "BMP3:$data/sample.bmp"
$CONVERT -size 8x6 xc:'#0000ff' -fill '#ff0000' -draw 'rectangle 0,0 3,5' -fill white -draw 'point 0,0' \
  -type Palette -colors 4 "BMP3:$data/sample8.bmp"
# 16 × 16 solid green (JPEG keeps a flat colour close to exact).
$CONVERT -size 16x16 xc:'#00c000' -quality 95 "$data/sample.jpg"
# 8 × 8 PNG: opaque yellow left half, fully transparent right half.
$CONVERT -size 8x8 xc:none -fill '#ffff00' -draw 'rectangle 0,0 3,7' "PNG32:$data/sample.png"
# Animated GIF, 10 × 10, three frames (red, green, blue) shown 100, 200 and 300 ms.
$CONVERT -size 10x10 -delay 10 xc:'#ff0000' -delay 20 xc:'#00ff00' -delay 30 xc:'#0000ff' -loop 0 \
  "$data/sample.gif"

# Skins compiled into the UI tests.
# 120 × 80 face: green outside, a blue rounded body, a 10 × 10 patch of near-green (8 off per channel)
# that the tolerance 0x080808 must also cut away, and one at 9 off that it must keep.
$CONVERT -size 120x80 xc:'#00ff00' -fill '#2040a0' -draw 'roundrectangle 10,5 109,74 12,12' \
  -fill '#08f708' -draw 'rectangle 30,20 39,29' -fill '#09f609' -draw 'rectangle 60,20 69,29' \
  -type TrueColor "BMP3:$res/skin_shape.bmp"
$CONVERT -size 40x30 xc:'#00ff00' -type TrueColor "BMP3:$res/skin_clear.bmp"
# 100 × 60 panel face, no transparent pixels.
$CONVERT -size 100x60 gradient:'#ffd070-#c06000' -type TrueColor "BMP3:$res/skin_panel.bmp"
# Button states, 48 × 20, magenta corners cut away.
i=0
for c in '#3070d0' '#50a0ff' '#204080' '#909090'; do
  $CONVERT -size 48x20 xc:'#ff00ff' +antialias -fill "$c" -draw 'roundrectangle 0,0 47,19 8,8' -type TrueColor \
    "BMP3:$res/button$i.bmp"
  i=$((i+1))
done

# Gallery skins and images. The window has two areas, each a heading band over a light panel: the
# images, effects and dialogs on top, the page, chart, traffic and web controls below.
$CONVERT -size 640x716 gradient:'#2b5797-#0c1f3f' \
  -fill '#f9f9f9' -draw 'roundrectangle 16,50 624,246 10,10' -fill '#1d4f91' -draw 'rectangle 16,50 624,52' \
  -fill '#f9f9f9' -draw 'roundrectangle 16,294 624,700 10,10' -fill '#1d4f91' -draw 'rectangle 16,294 624,296' \
  \( -size 640x716 xc:'#00ff00' \) \
  \( -size 640x716 xc:white -fill black -draw 'roundrectangle 0,0 639,715 24,24' \) \
  -composite -type TrueColor "BMP3:$gal/gallery_skin.bmp"
# The banner image: the program's Maintenance banner as a GIF with a transparent background.
$CONVERT "$here/../../resources/art/banner_maintenance.png" -channel A -threshold 50% +channel -colors 128 \
  "$gal/banner.gif"
$CONVERT -size 160x200 xc:'#00ff00' -fill '#f4e3b2' -stroke '#8a6d1f' -strokewidth 3 \
  -draw 'roundrectangle 1,1 158,198 14,14' -type TrueColor "BMP3:$gal/gallery_panel.bmp"
i=0
for c in '#e07020' '#ff9a40' '#a04010' '#8c8c8c'; do
  $CONVERT -size 96x28 xc:'#ff00ff' +antialias -fill "$c" -stroke white -strokewidth 1 \
    -draw 'roundrectangle 1,1 94,26 12,12' -type TrueColor "BMP3:$gal/gbutton$i.bmp"
  i=$((i+1))
done
frames=()
for a in 0 45 90 135 180 225 270 315; do
  $CONVERT -size 64x64 xc:'#f9f9f9' -fill '#1d4f91' -draw "translate 32,32 rotate $a rectangle -4,-28 4,-8" \
    -fill '#7ee04a' -draw "translate 32,32 rotate $((a+180)) circle 0,-18 0,-12" "/tmp/gal_frame_$a.gif"
  frames+=("/tmp/gal_frame_$a.gif")
done
$CONVERT -delay 12 -loop 0 "${frames[@]}" "$gal/spinner.gif"
rm -f "${frames[@]}"
