#!/usr/bin/env bash
# Runs "vltscan" and then "vltscan --fix" of two builds, each on its own fresh prefix seeded with the
# scan fixture (vltscanseed), and compares every file they write byte for byte: the RegLog files,
# "Scan Result.txt", the progress log, the fix's REGEDIT4 backup with its copied shortcuts, what
# the programs print, and the category keys after the fix. The backup's name carries the time of
# the fix; it is written as "RegFix" on both sides.
#
# Usage: compare_scan_files.sh OLD_BIN NEW_BIN [OUT]   (BIN: a build's bin folder)
set -euo pipefail
old_bin=$(cd "$1" && pwd)
new_bin=$(cd "$2" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
export VELTRA_BUILD=${VELTRA_BUILD:-$root/build}
out=${3:-$VELTRA_BUILD/scan-compare}
source "$root/tools/wine-sandbox.sh"

keys=(
  'HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows NT\CurrentVersion\Fonts'
  'HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows\Help'
  'HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows\CurrentVersion\SharedDlls'
  'HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall'
  'HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows\CurrentVersion\Run'
  'HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows\CurrentVersion\Run_Disabled'
  'HKEY_CURRENT_USER\SOFTWARE\Microsoft\Windows\CurrentVersion\Run'
  'HKEY_CURRENT_USER\SOFTWARE\Microsoft\Windows\CurrentVersion\RunOnce'
  'HKEY_CURRENT_USER\SOFTWARE\Microsoft\Windows\CurrentVersion\Explorer\FileExts'
)

# run_side NAME BIN: one fresh prefix, seeded, scanned, fixed; its files go to $out/NAME.
run_side() {
  local name=$1 bin=$2 dest="$out/$1" i=0
  rm -rf "$dest"
  mkdir -p "$dest/scan" "$dest/fix" "$dest/keys"
  veltra_new_prefix "scan-compare-$name"
  local dir="$WINEPREFIX/drive_c/Veltra"
  mkdir -p "$dir"
  cp -a "$bin"/*.dll "$bin/vltscan.exe" "$bin/vltscanseed.exe" "$dir/"
  # The XP family runs every stage; the copy's file name carries the Windows version.
  cp "$dir/vltscan.exe" "$dir/vltscan_xp.exe"
  wineserver -p
  cd "$dir"
  wine reg add 'HKCU\Software\Wine\AppDefaults\vltscan_xp.exe' /v Version /d winxp /f >/dev/null
  wine 'C:\Veltra\vltscanseed.exe' >/dev/null
  # A shell link records its target's times, so two seedings never give the same bytes: the second
  # side gets the first side's shortcut files.
  local home
  home=$(ls -d ../users/*/Desktop | grep -v /Public/ | head -n 1)
  home=${home%/Desktop}
  local user=("$home/Desktop" "$home/AppData/Roaming/Microsoft/Windows/Start Menu")
  if [ ! -d "$out/seeded" ]; then
    mkdir -p "$out/seeded"
    cp -a "${user[@]}" "$out/seeded/"
  else
    rm -rf "${user[@]}"
    cp -a "$out/seeded/Desktop" "${user[0]}"
    cp -a "$out/seeded/Start Menu" "${user[1]}"
  fi
  wine 'C:\Veltra\vltscan_xp.exe' >"$dest/scan/stdout.txt" || true
  cp -a RegLog Log "$dest/scan/"
  wine 'C:\Veltra\vltscan_xp.exe' --fix >"$dest/fix/stdout.txt" || true
  cp -a RegLog Log "$dest/fix/"
  mkdir -p "$dest/fix/BackUp"
  for f in BackUp/RegFix_*; do
    case $f in
      *.reg) cp -a "$f" "$dest/fix/BackUp/RegFix.reg" ;;
      *) cp -a "$f" "$dest/fix/BackUp/RegFix" ;;
    esac
  done
  sed -i 's/RegFix_[0-9]*_[0-9]*/RegFix/' "$dest/fix/stdout.txt"
  for k in "${keys[@]}"; do
    i=$((i + 1))
    wine regedit /e "C:\\Veltra\\key$i.reg" "$k" >/dev/null 2>&1 || true
    if [ -f "key$i.reg" ]; then cp "key$i.reg" "$dest/keys/key$i.reg"; fi
  done
  cd /
  wineserver -k >/dev/null 2>&1 || true
  rm -rf "$WINEPREFIX" "$HOME"
}

rm -rf "$out/seeded"
run_side old "$old_bin"
run_side new "$new_bin"

cd "$out"
status=0
printf '%-45s %10s %10s  %s\n' file "old bytes" "new bytes" result
while IFS= read -r f; do
  o="old/$f" n="new/$f"
  os=$(stat -c %s "$o" 2>/dev/null || echo -)
  ns=$(stat -c %s "$n" 2>/dev/null || echo -)
  if cmp -s "$o" "$n"; then r=identical; else r=DIFFERENT; status=1; fi
  printf '%-45s %10s %10s  %s\n' "$f" "$os" "$ns" "$r"
done < <( (cd old && find . -type f; cd ../new && find . -type f) | sed 's|^\./||' | LC_ALL=C sort -u)
exit $status
