#!/usr/bin/env bash
# Builds Veltra and starts it under Wine in its own sandboxed prefix (build/wine/prefixes/run; the
# user's ~/.wine is never touched). Without a display it runs under Xvfb, saves a screenshot of the
# window and says where.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export VELTRA_BUILD=${VELTRA_BUILD:-$root/build}
"$root/scripts/build.sh" --target Veltra6
source "$root/tools/wine-sandbox.sh"
veltra_new_prefix run
veltra_install_bin
# Without a window manager, let Wine draw the frames of the windows.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d Y /f >/dev/null 2>&1 || true

headless=0
if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then headless=1; fi
source "$root/tools/xvfb.sh"
veltra_start_xvfb

cd "$WINEPREFIX/drive_c/Veltra"
if [ $headless -eq 0 ]; then
  exec wine 'C:\Veltra\Veltra6.exe'
fi

wine 'C:\Veltra\Veltra6.exe' &
pid=$!
shot="$VELTRA_BUILD/screenshots/veltra-$(date +%Y%m%d-%H%M%S).png"
mkdir -p "$(dirname "$shot")"
for i in $(seq 1 100); do
  xwininfo -root -tree 2>/dev/null | grep -q '"Veltra 2008"' && break
  sleep 0.2
done
sleep 1
/usr/bin/import -window root "$shot"
echo "Veltra is running under Xvfb on $DISPLAY (no display was at hand)."
echo "Screenshot of the window: $shot"
echo "Close it with Ctrl+C."
trap 'wineserver -k >/dev/null 2>&1 || true' INT TERM
wait $pid || true
