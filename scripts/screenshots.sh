#!/usr/bin/env bash
# Takes the screenshots of the README: starts Veltra in a sandboxed prefix under a private Xvfb,
# switches to each topic (and opens the help panel on the first) and saves the window as
# docs/screenshots/<topic>.png. Usage: ./scripts/screenshots.sh [output folder]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export VELTRA_BUILD=${VELTRA_BUILD:-$root/build}
out=${1:-$root/docs/screenshots}
"$root/scripts/build.sh" --target Veltra6 vltdrive vltscanseed
source "$root/tools/screenshot-session.sh"
veltra_screenshot_session screenshots

# The registry page scans the scan fixture as Windows XP sees it (the structure check finds every
# key it looks for), without the program's fixed waits.
wine 'C:\Veltra\vltscanseed.exe' >/dev/null 2>&1
wine reg add 'HKCU\Console' /f >/dev/null 2>&1
wine reg add 'HKLM\SAM' /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\AppDefaults\Veltra6.exe' /v Version /d winxp /f >/dev/null 2>&1
export VELTRA_NO_WAITS=1
# The memory monitor bar comes up when the window is minimised.
wine reg add 'HKLM\SOFTWARE\Orvanti\Veltra\6.0\Options' /v Option3 /t REG_DWORD /d 1 /f >/dev/null 2>&1
wine 'C:\Veltra\Veltra6.exe' &
pid=$!
drive wait
sleep 1
rect=$(drive rect)
# Topic commands 0x9004 … 0x9009 in the order of the topic row.
for topic in "autotune 0x9004" "optimization 0x9006" "customization 0x9007" "maintenance 0x9008" \
             "system-information 0x9005" "options 0x9009"; do
  set -- $topic
  drive command "$2"
  sleep 1
  shoot "$1" "$rect"
done
# The registry optimizer after a scan of the seeded registry.
drive command 0x9006
drive item 2 1026
drive pageitem 36880
drive pageenabled 36880
sleep 1
shoot registry "$rect"
drive command 0x9004
drive command 0x9002
sleep 1.5
shoot help "$rect" "$(drive helprect)"
# The free-memory page after a few seconds of samples, then the memory monitor bar slid out after
# minimising (Option3 is set before the program starts).
drive command 0x9002
drive command 0x9006
drive item 2 1034
drive pageitem 1060
sleep 8
shoot memory "$rect"
# The burn-in page a few seconds into a run (start 5609, stop 5610), the fire over its picture.
drive command 0x9006
drive item 2 1034
drive pageitem 1061
drive pageitem 5609
sleep 4
shoot burnin "$rect"
drive pageitem 5610
drive command 0x9000
sleep 1
drive monitor 36925
sleep 1
shoot memory-monitor "$(drive monitorrect)"
drive command 0x9001 || true
wait $pid || true
