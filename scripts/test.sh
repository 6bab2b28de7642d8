#!/usr/bin/env bash
# Builds everything and runs every test under Wine (with Xvfb for the windows), on a fresh Debian 12
# machine too: it installs what it needs first.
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
echo "Full test run: $(( $(date +%s) - start )) s"
exit $rc
