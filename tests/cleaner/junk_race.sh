#!/usr/bin/env bash
# The cleaner against a user who swaps folders of C:\TEMP for links while it runs. In a sandboxed
# prefix, each run fills C:\TEMP with folders of small files; a Unix process (junk_swapper.py)
# swaps those folders, and a folder inside each, for symbolic links to a throwaway folder outside the
# prefix and back, as fast as it can, while `vltclean --clean 2` empties C:\TEMP. The throwaway
# folder holds files of the same names as the swapped folders, so a deletion through a link finds
# something to delete. After every run not a byte of the throwaway folder may have changed.
#
# Usage: junk_race.sh BUILD_DIR [RUNS [BIN_DIR]]
#   RUNS     runs to make (default 8, or VELTRA_RACE_RUNS); a longer soak is a larger number
#   BIN_DIR  where vltclean.exe and its libraries are (default BUILD_DIR/bin)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
export VELTRA_BUILD=$(cd "$1" && pwd)
runs=${2:-${VELTRA_RACE_RUNS:-8}}
bin=$(cd "${3:-$VELTRA_BUILD/bin}" && pwd)
source "$root/tools/wine-sandbox.sh"

veltra_new_prefix junk_race
c="$WINEPREFIX/drive_c"
mkdir -p "$c/Veltra"
cp -a "$bin/vltclean.exe" "$bin/"*.dll "$c/Veltra/"
throwaway="$HOME/throwaway"
work="$VELTRA_BUILD/junk-race"
rm -rf "$work"
mkdir -p "$work"
swapper_pid=""
finish() {
  [ -n "$swapper_pid" ] && kill "$swapper_pid" 2>/dev/null
  wineserver -k >/dev/null 2>&1
  if [ "${VELTRA_KEEP_PREFIX:-0}" != 1 ]; then cd / && rm -rf "$WINEPREFIX" "$HOME" "$work"; fi
}
trap finish EXIT

# What the swapped folders hold, by name: f0.txt … f9.txt and s/g0.txt … s/g4.txt.
fill() {
  local folder=$1 tag=$2 i
  mkdir -p "$folder/s"
  for i in 0 1 2 3 4 5 6 7 8 9; do printf '%s file %s\n' "$tag" "$i" >"$folder/f$i.txt"; done
  for i in 0 1 2 3 4; do printf '%s inner file %s\n' "$tag" "$i" >"$folder/s/g$i.txt"; done
}
# Every file below a folder with its checksum, and every folder.
snapshot() {
  if [ -d "$1" ]; then (cd "$1" && find . -mindepth 1 -type d | sort && find . -type f -exec sha1sum {} + | sort -k 2)
  else echo "the folder itself is gone"; fi
}

rm -rf "$throwaway"
fill "$throwaway" throwaway
snapshot "$throwaway" >"$work/throwaway.before"
wineboot -i >/dev/null 2>&1
wineserver -w

folders=24
lost_runs=0
for run in $(seq 1 "$runs"); do
  rm -rf "$c/TEMP"
  mkdir -p "$c/TEMP"
  swapped=()
  for d in $(seq 1 $folders); do
    fill "$c/TEMP/d$d" "temp $d"
    swapped+=("$c/TEMP/d$d" "$c/TEMP/d$d/s")
  done
  # What nobody swaps: the cleaner must delete all of it.
  for d in 1 2 3 4; do fill "$c/TEMP/plain$d" "plain $d"; done
  for i in 0 1 2 3 4 5 6 7 8 9; do printf 'plain %s\n' "$i" >"$c/TEMP/p$i.tmp"; done
  rm -f "$work/stop" "$work/swaps"
  python3 "$here/junk_swapper.py" "$throwaway" "$work/stop" "$work/swaps" "${swapped[@]}" &
  swapper_pid=$!
  # The swapper has started swapping before the cleaner starts.
  for i in $(seq 1 100); do [ -s "$work/swaps" ] && break; sleep 0.05; done
  ( cd "$c/Veltra" && wine 'C:\Veltra\vltclean.exe' --clean 2 ) >"$work/clean-$run.txt" 2>&1
  touch "$work/stop"
  wait "$swapper_pid"
  swapper_pid=""
  swaps=$(cat "$work/swaps" 2>/dev/null || echo 0)
  left=$(find "$c/TEMP" -type f | wc -l)
  snapshot "$throwaway" >"$work/throwaway.after"
  changed=$(diff "$work/throwaway.before" "$work/throwaway.after" | grep -c '^[<>]')
  echo "run $run: $swaps swaps; $(grep -c 'no borrado' "$work/clean-$run.txt") entries left by the cleaner, $left files still in C:\\TEMP; $changed lines of the throwaway folder's listing changed"
  if [ "$changed" -ne 0 ]; then
    lost_runs=$((lost_runs + 1))
    diff "$work/throwaway.before" "$work/throwaway.after" | head -20
    # The next run starts from a whole throwaway folder again.
    rm -rf "$throwaway"
    fill "$throwaway" throwaway
  fi
  if [ "$swaps" -lt 200 ]; then echo "FAILED: the swapper made only $swaps swaps" >&2; exit 1; fi
  # The cleaner ran: what nobody swapped is gone.
  if [ -n "$(find "$c/TEMP" -maxdepth 1 -name 'p*')" ]; then
    echo "FAILED: in run $run the cleaner left what nobody swapped:" >&2
    find "$c/TEMP" -maxdepth 1 -name 'p*' >&2
    cat "$work/clean-$run.txt" >&2
    exit 1
  fi
done
echo "$lost_runs of $runs runs changed the throwaway folder"
[ "$lost_runs" -eq 0 ]
