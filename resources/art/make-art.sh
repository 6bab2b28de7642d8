#!/usr/bin/env bash
# Draws the program's icons and bitmaps with ImageMagick. Run it again after changing a design;
# the results are committed beside it.
set -euo pipefail
cd "$(dirname "$0")"
CONVERT=/usr/bin/convert   # ImageMagick's, not a stand-in that may come first on PATH

# Icon 154: a blue rounded tile with a white "V" and a green spark: the program's mark.
icon_frame() {   # size, output
  local s=$1 out=$2
  $CONVERT -size "${s}x${s}" xc:none \
    -fill '#1d4f91' -draw "roundrectangle 0,0 $((s-1)),$((s-1)) $((s/6)),$((s/6))" \
    -fill '#2f74c8' -draw "roundrectangle 1,1 $((s-2)),$((s/2)) $((s/6)),$((s/6))" \
    -stroke white -strokewidth $((s/8>1?s/8:1)) -fill none \
    -draw "polyline $((s*22/100)),$((s*25/100)) $((s/2)),$((s*78/100)) $((s*78/100)),$((s*25/100))" \
    -stroke none -fill '#7ee04a' -draw "circle $((s*78/100)),$((s*22/100)) $((s*88/100)),$((s*22/100))" \
    "PNG32:$out"
}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for s in 16 32 48; do icon_frame "$s" "$tmp/i$s.png"; done
$CONVERT "$tmp/i16.png" "$tmp/i32.png" "$tmp/i48.png" veltra.ico
