#!/usr/bin/env bash
# Builds the benchmarks (the target "benchmarks": the programs under bench/ and what they start, not
# the tests) and runs each under Wine in its own sandboxed prefix, printing what they report. Only the
# programs listed in the build's benchmarks.txt run; helper programs they start are not run on their
# own. A name filter may be given: ./scripts/bench.sh fire
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export VELTRA_BUILD=${VELTRA_BUILD:-$root/build}
"$root/scripts/build.sh" --target benchmarks
list="$VELTRA_BUILD/benchmarks.txt"
if [ ! -s "$list" ]; then
  echo "no list of benchmarks at $list (configure with the tests and benchmarks on)" >&2
  exit 1
fi
source "$root/tools/wine-sandbox.sh"
veltra_ensure_template
source "$root/tools/xvfb.sh"
veltra_start_xvfb
filter=${1:-}
ran=0
while IFS= read -r name; do
  [ -z "$name" ] && continue
  [[ -n "$filter" && "$name" != *"$filter"* ]] && continue
  echo "== $name"
  "$root/tools/wine-exec.sh" "$VELTRA_BUILD/bin/$name.exe" | tr -d '\r'
  ran=$((ran + 1))
done < "$list"
if [ $ran -eq 0 ]; then echo "no benchmark matches \"$filter\"" >&2; exit 1; fi
