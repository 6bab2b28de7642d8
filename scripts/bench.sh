#!/usr/bin/env bash
# Builds and runs every benchmark (bench/*: programs named bench_*.exe) under Wine, each in its own
# sandboxed prefix, and prints what they report. A name filter may be given: ./scripts/bench.sh fire
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export VELTRA_BUILD=${VELTRA_BUILD:-$root/build}
"$root/scripts/build.sh"
source "$root/tools/wine-sandbox.sh"
veltra_ensure_template
source "$root/tools/xvfb.sh"
veltra_start_xvfb
filter=${1:-}
shopt -s nullglob
for exe in "$VELTRA_BUILD"/bin/bench_*.exe; do
  name=$(basename "$exe" .exe)
  [[ -n "$filter" && "$name" != *"$filter"* ]] && continue
  echo "== $name"
  "$root/tools/wine-exec.sh" "$exe" | tr -d '\r'
done
