#!/usr/bin/env bash
# The release files, made and used as a user would, in sandboxed prefixes:
#  1. tools/make-release.sh makes the portable zip and the setup program from the build.
#  2. Setup prefix: the setup program refuses while Veltra runs and over a newer Veltra; the registry
#     scan (as Windows XP) runs once before the install; the silent install; the checks of what it put
#     down; the scan again from the installed copy must find exactly what it found before; the
#     program's and the user's things are written (the user's also in the program folder); the silent
#     install again, over them; the silent uninstall (run as the uninstaller page runs it, and waited
#     for until the entry is gone); only BackUp and the user's files are left. The setup program
#     refuses that folder while it holds a file of the user's at its top; without it, install and
#     uninstall once more with /REMOVEBACKUP: BackUp goes, without following a link.
#  3. Portable prefix: the zip unpacked into an empty folder starts the program; its window is
#     captured (build/artifacts/release/portable.png).
# Exit 77 (skipped) when makensis is missing.
# Usage: release_test.sh BUILD_DIR
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
export VELTRA_BUILD=$(cd "$1" && pwd)

if ! command -v makensis >/dev/null; then
  echo "SKIPPED: makensis is not installed (Debian package nsis; scripts/install-deps.sh installs it)"
  exit 77
fi

source "$root/tools/wine-sandbox.sh"
source "$root/tools/xvfb.sh"
veltra_start_xvfb || { echo "no display" >&2; exit 1; }
work="$VELTRA_BUILD/release-test"
rm -rf "$work"
mkdir -p "$work"
fail() { echo "FAILED: $*" >&2; wineserver -k >/dev/null 2>&1; exit 1; }

"$root/tools/make-release.sh" "$VELTRA_BUILD/bin" "$work/out" >"$work/make-release.log" 2>&1 ||
  { cat "$work/make-release.log"; fail "make-release.sh"; }
version=$(head -n 1 "$root/VERSION" | tr -d '\r\n ')
setup="$work/out/Veltra-$version-setup.exe"
zip="$work/out/Veltra-$version-portable.zip"
[ -f "$setup" ] && [ -f "$zip" ] || fail "release files missing"

# --- 2. install and uninstall --------------------------------------------------------------
veltra_new_prefix release_setup
prefix=$WINEPREFIX
c="$prefix/drive_c"
veltra_install_bin                     # the check program and its libraries, in C:\Veltra
mkdir -p "$c/Setup" "$c/Scan"
cp "$setup" "$c/Setup/"
cp -a "$work/out/stage/Veltra/." "$c/Scan/"
wine reg add 'HKCU\Software\Wine\AppDefaults\vltscan.exe' /v Version /d winxp /f >/dev/null 2>&1
# The first Wine session of a prefix re-registers the host's fonts in the Fonts key in the background;
# the scans must both see the key as it is afterwards.
wineserver -w

checks() {
  ( cd "$c/Veltra" && VELTRA_SETUP="C:\\Setup\\Veltra-$version-setup.exe" VELTRA_EXPECT_VERSION="$version" \
      VELTRA_EXPECT_DATES="$dates" wine 'C:\Veltra\test_release_checks.exe' --gtest_filter="$1" )
}
dates=""

checks 'Refusal.*' || fail "refusals"

( cd "$c/Scan" && wine 'C:\Scan\vltscan.exe' ) >"$work/scan-before.txt" 2>&1 || fail "scan before the install"

day_before=$(date +%Y%m%d)
( cd "$c/Setup" && wine "C:\\Setup\\Veltra-$version-setup.exe" /S ); rc=$?
dates="$day_before $(date +%Y%m%d)"
[ $rc -eq 0 ] || fail "silent install ended with $rc"
wineserver -w

checks 'Installed.*:ComScope.Installed*' || fail "the installed files, shortcuts and entry"

( cd "$c/Program Files/Veltra" && wine 'C:\Program Files\Veltra\vltscan.exe' ) >"$work/scan-after.txt" 2>&1 ||
  fail "scan after the install"
# What the scan finds before and after must be the same: the install adds no broken entry.
diff -u "$work/scan-before.txt" "$work/scan-after.txt" || fail "the scan counts differ after the install"
for f in "$c/Scan/RegLog/"*; do
  name=$(basename "$f")
  cmp "$f" "$c/Program Files/Veltra/RegLog/$name" ||
    { diff -u "$f" "$c/Program Files/Veltra/RegLog/$name" | head -40; fail "RegLog/$name differs after the install"; }
done

checks 'Seed.*' || fail "writing the program's and the user's things"

# Installing again into the folder that holds the user's files: they stay as they are.
( cd "$c/Setup" && wine "C:\\Setup\\Veltra-$version-setup.exe" /S ) || fail "silent install over the user's files"
wineserver -w

# The silent uninstall, run as the uninstaller page runs it: the uninstaller copies itself to the
# temporary folder and runs from there, and the run waits for the copy.
checks 'Uninstall.*' || fail "the silent uninstall"
wineserver -w

checks 'Removed.*' || fail "what the uninstaller left"

# The folder now holds the user's note at its top and no Veltra: the setup program refuses it.
( cd "$c/Setup" && wine "C:\\Setup\\Veltra-$version-setup.exe" /S ); rc=$?
[ $rc -eq 4 ] || fail "the setup program took a folder with the user's note (exit $rc)"
[ "$(cat "$c/Program Files/Veltra/notas.txt")" = "$(printf 'Mis notas\r\n')" ] || fail "the refused setup changed the note"
[ ! -e "$c/Program Files/Veltra/Veltra6.exe" ] || fail "the refused setup installed"
rm "$c/Program Files/Veltra/notas.txt"

# Again, asking the uninstaller to remove BackUp too. A junction inside it (a Unix symbolic link to a
# folder, as Windows code sees one under Wine) is neither followed nor removed, so its target's files
# outside stay, and with them the link, BackUp and the program folder.
( cd "$c/Setup" && wine "C:\\Setup\\Veltra-$version-setup.exe" /S ) || fail "second silent install"
wineserver -w
backup="$c/Program Files/Veltra/BackUp"
mkdir -p "$backup/RegFix_20261201_101500" "$work/outside"
printf 'x' >"$backup/Ajustes_20261201.DAT"
printf 'y' >"$backup/RegFix_20261201_101500/Files.txt"
printf 'keep' >"$work/outside/keep.txt"
ln -s "$work/outside" "$backup/Enlace"
( cd "$c" && wine 'C:\Program Files\Veltra\uninstall.exe' /S /REMOVEBACKUP ) || fail "silent uninstall with /REMOVEBACKUP"
wineserver -w
[ "$(cat "$work/outside/keep.txt" 2>/dev/null)" = keep ] || fail "the uninstaller followed a link out of BackUp"
left=$(cd "$c/Program Files/Veltra" && find . -mindepth 1 | sort | tr '\n' ' ')
[ "$left" = "./BackUp ./BackUp/Enlace ./Log ./Log/mis-notas.txt ./RegLog ./RegLog/copia.reg " ] ||
  fail "after removing BackUp, left: $left"
rm "$backup/Enlace"
wineserver -k >/dev/null 2>&1
if [ "${VELTRA_KEEP_PREFIX:-0}" != 1 ]; then rm -rf "$prefix" "$HOME"; fi

# --- 3. the portable zip -------------------------------------------------------------------
veltra_new_prefix release_portable
prefix=$WINEPREFIX
mkdir "$prefix/drive_c/Portable"
python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' "$zip" "$prefix/drive_c/Portable" ||
  fail "unpacking the zip"
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d Y /f >/dev/null 2>&1
( cd "$prefix/drive_c/Portable" && exec wine 'C:\Portable\Veltra6.exe' ) &
pid=$!
shot="$VELTRA_BUILD/artifacts/release/portable.png"
mkdir -p "$(dirname "$shot")"
rm -f "$shot"
# The window is mapped before it has painted: capture until it shows more than a few colours and two
# captures in a row are the same.
previous="" painted=0
for i in $(seq 1 180); do
  kill -0 "$pid" 2>/dev/null || fail "Veltra ended before its window showed"
  if xwininfo -root -tree 2>/dev/null | grep -q '"Veltra 2008"' && import -window root "$work/shot.png" 2>/dev/null; then
    read -r colours signature < <(identify -format '%k %#\n' "$work/shot.png" 2>/dev/null || echo "0 -")
    if [ "${colours:-0}" -gt 16 ] && [ "$signature" = "$previous" ]; then painted=1; break; fi
    previous=$signature
  fi
  sleep 0.5
done
[ $painted -eq 1 ] || fail "the window of the portable Veltra did not show"
# Only the program window.
window=$(xwininfo -root -tree | grep '"Veltra 2008"' | head -n 1 | awk '{print $1}')
import -window "$window" "$shot" 2>/dev/null || cp "$work/shot.png" "$shot"
wineserver -k >/dev/null 2>&1
wait "$pid" 2>/dev/null
if [ "${VELTRA_KEEP_PREFIX:-0}" != 1 ]; then rm -rf "$prefix" "$HOME"; fi
rm -rf "$work"
echo "release test passed; window of the portable program: $shot"
exit 0
