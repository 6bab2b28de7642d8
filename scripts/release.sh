#!/usr/bin/env bash
# Builds the program and its tools and makes the two release files in build/release/:
#   Veltra-<version>-portable.zip   the program folder, to unpack anywhere and run
#   Veltra-<version>-setup.exe      the setup program (Spanish; /S installs silently)
# The version is the first line of the file VERSION.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELTRA_BUILD:-$root/build}
"$root/scripts/build.sh" --target Veltra6 VLT6_LIB_CORE VLT6_LIB_UI vltfw vltscan vltclean vltburn vltinfo vltcpuid
"$root/tools/make-release.sh" "$build/bin" "$build/release"
