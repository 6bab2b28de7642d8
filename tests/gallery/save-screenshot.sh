#!/usr/bin/env bash
# Copies the gallery capture that the test left in its prefix to the build's screenshots folder as PNG.
set -euo pipefail
src=$1 out=$2
[ -f "$src" ] || { echo "no capture at $src" >&2; exit 1; }
mkdir -p "$(dirname "$out")"
# The capture's fourth byte is not alpha: where something drew with alpha (icons), ImageMagick would
# take the whole picture as transparent.
/usr/bin/convert "$src" -alpha off "$out"
echo "gallery screenshot: $out"
