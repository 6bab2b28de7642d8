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
cd "$WINEPREFIX/drive_c/Veltra"
wine "C:\\Veltra\\$(basename "$exe")" "$@"
rc=$?
wineserver -k >/dev/null 2>&1 || true
exit $rc
