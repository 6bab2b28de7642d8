#!/usr/bin/env bash
# Builds everything and runs every test under Wine (with Xvfb for the windows), on a fresh Debian 12
# machine too: it installs what it needs first. Then the native sanitizer build and its fuzz
# programs run briefly (scripts/fuzz.sh); the exit code is non-zero when either part fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export VELTRA_BUILD=${VELTRA_BUILD:-$root/build}
start=$(date +%s)
"$root/scripts/build.sh"
source "$root/tools/wine-sandbox.sh"
veltra_ensure_template
source "$root/tools/xvfb.sh"
veltra_start_xvfb
cd "$VELTRA_BUILD"
set +e
ctest --output-on-failure -j 2 "$@"
rc=$?
set -e
# The native sanitizer build and a brief run of every fuzz program over its seeds: on a full run,
# or when VELTRA_FUZZ=1 asks for it beside a selection of tests; VELTRA_FUZZ=0 leaves it out.
fuzz=${VELTRA_FUZZ:-}
[ -n "$fuzz" ] || { [ $# -eq 0 ] && fuzz=1 || fuzz=0; }
if [ "$fuzz" = 1 ]; then
  if ! "$root/scripts/fuzz.sh"; then
    rc=1
  fi
fi
echo "Full test run: $(( $(date +%s) - start )) s"
exit $rc
