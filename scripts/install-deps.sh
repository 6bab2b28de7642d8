#!/usr/bin/env bash
# Installs what building and testing Veltra needs on a Debian 12 machine.
# Safe to run again: it only installs what is missing.
set -euo pipefail

need=()
have() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
  apt_updated=0
fi

# wine32 runs the program in the 32-bit prefix every test uses; wine64 makes the 64-bit prefix where
# the system report is also checked as on 64-bit Windows (without its recommended extra fonts, so the
# 32-bit prefix keeps the fonts its screenshots were taken with).
for p in g++-mingw-w64-i686-posix mingw-w64-tools binutils-mingw-w64-i686 cmake make ninja-build \
         googletest wine wine32:i386 wine64 xvfb xauth x11-utils xdotool imagemagick libstb-dev \
         python3 fonts-dejavu-core fonts-dejavu-extra clang libclang-rt-dev libgtest-dev nsis; do
  have "$p" || need+=("$p")
done

if [ ${#need[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -q
  $sudo_cmd apt-get install -y -q --no-install-recommends "${need[@]}"
fi
