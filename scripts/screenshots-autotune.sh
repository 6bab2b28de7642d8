#!/usr/bin/env bash
# Takes the AutoTune screenshots of the README: Veltra (seeing Windows XP) on a prefix seeded with
# the registry fixture and a few junk files, under a private Xvfb: the recommendation list after the
# analysis, the completed state after the tuning pass, and the benchmark page with its report.
# The fixed waits are divided (VELTRA_CLOCK_DIVISOR) so the pass takes seconds, not a minute.
# Usage: ./scripts/screenshots-autotune.sh [output folder]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export VELTRA_BUILD=${VELTRA_BUILD:-$root/build}
out=${1:-$root/docs/screenshots}
"$root/scripts/build.sh" --target Veltra6 vltdrive vltscanseed
source "$root/tools/screenshot-session.sh"
veltra_screenshot_session screenshots-autotune
log() { cat "$WINEPREFIX/drive_c/Veltra/Log/AutoTuneStatus.dat" 2>/dev/null | tr -d '\r' || true; }
wait_log() {
  for i in $(seq 1 600); do log | grep -q "$1" && return 0; sleep 0.2; done
  echo "timed out waiting for: $1" >&2
  return 1
}

wine 'C:\Veltra\vltscanseed.exe' >/dev/null
# Keys every Windows has and a fresh prefix lacks, which the scan checks first.
wine reg add 'HKCU\Console' /v x /d y /f >/dev/null 2>&1
wine reg add 'HKLM\SAM' /v x /d y /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\AppDefaults\Veltra6.exe' /v Version /d winxp /f >/dev/null 2>&1
mkdir -p "$WINEPREFIX/drive_c/TEMP"
head -c 150000 /dev/zero >"$WINEPREFIX/drive_c/TEMP/setup-left-over.tmp"
head -c 4000 /dev/zero >"$WINEPREFIX/drive_c/TEMP/~DF1234.tmp"

export VELTRA_CLOCK_DIVISOR=10
wine 'C:\Veltra\Veltra6.exe' &
pid=$!
drive wait
sleep 1
rect=$(drive rect)
# 0x900A: AutoTune's start button on the AutoTune page (topic 0).
drive item 0 0x900A
sleep 12
shoot autotune-analysis "$rect"
drive item 0 0x900A
wait_log "^1 1 "
sleep 2
shoot autotune-done "$rect"
drive item 0 1044
sleep 2
shoot benchmark "$rect"
drive command 0x9001 || true
wait $pid || true
