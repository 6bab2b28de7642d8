#!/usr/bin/env bash
# The system report (vltinfo system) where the program runs today: on 64-bit Windows 10, 11 and 7,
# the program running through WoW64 in a fresh copy of the 64-bit template, and on Windows XP in a
# fresh copy of the 32-bit template, the main test platform. Each names its system, build and
# service pack, and "64 bits" where the system is. The 64-bit prefixes are sealed as the 32-bit ones.
# Exit 77 (skipped) when Wine's 64-bit loader is missing.
# Usage: windows_versions_test.sh BUILD_DIR
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
export VELTRA_BUILD=$(cd "$1" && pwd)

if [ ! -x /usr/lib/wine/wine64 ]; then
  echo "SKIPPED: Wine's 64-bit loader is not installed (Debian package wine64; scripts/install-deps.sh installs it)"
  exit 77
fi
source "$root/tools/wine-sandbox.sh"
build_real=$(realpath "$VELTRA_BUILD")
fail=0
check() { if eval "$2"; then echo "ok: $1"; else echo "FAIL: $1"; fail=1; fi; }

# The first two lines of vltinfo's system report in the current prefix, in UTF-8, without CR.
os_lines() {
  veltra_install_bin
  (cd "$WINEPREFIX/drive_c/Veltra" && wine 'C:\Veltra\vltinfo.exe' system 2>/dev/null) |
    iconv -f CP1252 -t UTF-8 | tr -d '\r' | head -n 2
  wineserver -k >/dev/null 2>&1 || true
}

# expect NAME: runs the report in the current prefix and compares its two lines with the rest.
expect() {
  local what=$1 name=$2 version=$3 got
  got=$(os_lines)
  local want
  want=$(printf 'Nombre SO:\t\t%s\nVersión SO:\t\t%s' "$name" "$version")
  check "$what: $(printf '%s' "$got" | tr '\n\t' '| ')" '[ "$got" = "$want" ]'
  [ "$got" = "$want" ] || printf 'expected:\n%s\n' "$want"
  rm -rf "$WINEPREFIX" "$HOME"
}

start=$(date +%s)
veltra_ensure_template64
echo "64-bit template ready after $(( $(date +%s) - start )) s"
t=$VELTRA_TEMPLATE64
check "the 64-bit template is 64-bit Windows (system32 and syswow64)" \
  '[ -d "$t/drive_c/windows/syswow64" ] && grep -q "^#arch=win64" "$t/system.reg"'
check "no link left in its user folders" '[ -z "$(find "$t/drive_c/users" -type l)" ]'
check "no Z: drive" '[ ! -e "$t/dosdevices/z:" ]'

for windows in win10 win11 win7; do
  copy_start=$(date +%s)
  veltra_new_prefix64 "windows-$windows" "$windows"
  echo "fresh $windows prefix in $(( $(date +%s) - copy_start )) s"
  check "$windows: HOME is inside the build" '[[ "$(realpath "$HOME")" == "$build_real"/* ]]'
  case $windows in
    win10) expect "64-bit Windows 10" "Microsoft Windows 10 Pro 64 bits" "(Build 18362)" ;;
    win11) expect "64-bit Windows 11" "Microsoft Windows 11 Pro 64 bits" "(Build 22631)" ;;
    win7) expect "64-bit Windows 7" "Microsoft Windows 7 Professional 64 bits" "Service Pack 1 (Build 7601)" ;;
  esac
done

veltra_new_prefix windows-xp
wine reg add 'HKCU\Software\Wine' /v Version /d winxp /f >/dev/null 2>&1
expect "32-bit Windows XP" "Microsoft Windows XP Professional" "Service Pack 3 (Build 2600)"

echo "all prefixes: $(( $(date +%s) - start )) s"
if [ $fail -ne 0 ]; then echo "windows versions test failed"; exit 1; fi
echo "windows versions test passed"
