#!/usr/bin/env bash
# Builds Veltra and starts it under Wine in its own sandboxed prefix (build/wine/prefixes/run; the
# user's ~/.wine is never touched). Without a display it runs under Xvfb, waits until the window has
# painted (at most VELTRA_SHOT_TIMEOUT seconds, 90 unless set), saves a screenshot of it and says where.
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
trap 'wineserver -k >/dev/null 2>&1 || true' INT TERM
shot="$VELTRA_BUILD/screenshots/veltra-$(date +%Y%m%d-%H%M%S).png"
mkdir -p "$(dirname "$shot")"
# The window is mapped before it has painted (on a cold prefix some seconds before), so the screen is
# captured until it shows more than a few colours and two captures half a second apart are the same.
timeout_s=${VELTRA_SHOT_TIMEOUT:-90}
deadline=$((SECONDS + timeout_s))
previous="" painted=0
while [ $SECONDS -lt $deadline ]; do
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "Veltra ended before its window was painted." >&2
    exit 1
  fi
  if xwininfo -root -tree 2>/dev/null | grep -q '"Veltra 2008"' && /usr/bin/import -window root "$shot" 2>/dev/null; then
    read -r colours signature < <(identify -format '%k %#\n' "$shot" 2>/dev/null || echo "0 -")
    if [ "${colours:-0}" -gt 16 ] && [ "$signature" = "$previous" ]; then
      painted=1
      break
    fi
    previous=$signature
  fi
  sleep 0.5
done
echo "Veltra is running under Xvfb on $DISPLAY (no display was at hand)."
if [ $painted -eq 1 ]; then
  echo "Screenshot of the window: $shot"
elif [ -f "$shot" ]; then
  echo "The window had not finished painting after ${timeout_s} s; the last capture, which may show it" \
    "unfinished: $shot" >&2
else
  echo "No window titled \"Veltra 2008\" appeared within ${timeout_s} s; no screenshot was taken." >&2
fi
echo "Close it with Ctrl+C."
wait $pid || true
