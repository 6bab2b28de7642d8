#!/usr/bin/env bash
# Runs a Windows program of the build under Wine, the way CTest runs every test program: in a fresh
# sandboxed copy of the template prefix, from C:\Veltra, where all binaries are copied.
# Usage: wine-exec.sh PATH/TO/bin/program.exe [arguments...]
set -u
exe=$1; shift
bin_dir=$(cd "$(dirname "$exe")" && pwd)
VELTRA_BUILD=${VELTRA_BUILD:-$(dirname "$bin_dir")}
source "$(dirname "$0")/wine-sandbox.sh"

name=$(basename "$exe" .exe)
veltra_new_prefix "$name"
veltra_install_bin
# A test's preparation step (VELTRA_PREPARE, set by veltra_add_test's PREPARE) gets the fresh prefix.
if [ -n "${VELTRA_PREPARE:-}" ]; then
  bash "$VELTRA_PREPARE" "$WINEPREFIX" || { echo "preparation step failed: $VELTRA_PREPARE" >&2; exit 1; }
fi
cd "$WINEPREFIX/drive_c/Veltra"
wine "C:\\Veltra\\$(basename "$exe")" "$@"
rc=$?
wineserver -k >/dev/null 2>&1 || true
# What the program left in C:\Veltra\artifacts (screenshots, captures) is kept in the build.
if [ -d "$WINEPREFIX/drive_c/Veltra/artifacts" ]; then
  rm -rf "$VELTRA_BUILD/artifacts/$name"
  mkdir -p "$VELTRA_BUILD/artifacts"
  cp -a "$WINEPREFIX/drive_c/Veltra/artifacts" "$VELTRA_BUILD/artifacts/$name"
fi
# A prefix is some 700 MB: it goes once the program has ended, unless kept for a look
# (VELTRA_KEEP_PREFIX=1).
if [ "${VELTRA_KEEP_PREFIX:-0}" != 1 ]; then
  cd / && rm -rf "$WINEPREFIX" "$HOME"
fi
exit $rc
