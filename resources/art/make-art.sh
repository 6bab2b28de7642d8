#!/usr/bin/env bash
# Draws every bitmap, icon, banner image and animation of the Veltra skin into this folder,
# writes ../art.rc (the resource script naming them) and the contact sheet and window mock-up
# in docs/. Run it again after changing a design; the results are committed beside it.
# Needs Debian's imagemagick, fonts-dejavu-core, fonts-dejavu-extra and python3
# (scripts/install-deps.sh installs them). The drawing itself is in art.py, glyphs.py,
# painter.py and sheet.py beside this script; ImageMagick is called as /usr/bin/convert, never a
# stand-in that may come first on PATH.
set -euo pipefail
cd "$(dirname "$0")"
[ -x /usr/bin/convert ] || { echo "make-art.sh: /usr/bin/convert (imagemagick) is missing" >&2; exit 1; }
export PYTHONDONTWRITEBYTECODE=1   # no __pycache__ beside the scripts
exec python3 art.py "$@"
