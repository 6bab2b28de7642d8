#!/usr/bin/env bash
# Takes the README screenshots of the backup and restore page and of the Options page: Veltra on a
# prefix whose BackUp folder holds a settings snapshot, a registry fix's REGEDIT4 backup and a file
# that is neither, under a private Xvfb. The backup page shows its file list with the snapshot
# chosen. Usage: ./scripts/screenshots-maintenance.sh [output folder]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export VELTRA_BUILD=${VELTRA_BUILD:-$root/build}
out=${1:-$root/docs/screenshots}
"$root/scripts/build.sh" --target Veltra6 vltdrive
source "$root/tools/screenshot-session.sh"
veltra_screenshot_session screenshots-maintenance

backup="$WINEPREFIX/drive_c/Veltra/BackUp"
mkdir -p "$backup"
cp "$root/tests/data/tweaks/snapshot_known_state_v2.DAT" "$backup/Dic0520261835.DAT"
printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run]\r\n"Actualizador"="C:\\\\Programas\\\\Actualizador\\\\act.exe"\r\n\r\n' \
  >"$backup/RegFix_20261205_184012.reg"
printf 'Notas de la copia\r\n' >"$backup/Notas.DAT"
key='HKLM\SOFTWARE\Orvanti\Veltra\6.0\Options'
wine reg add "$key" /v 'Last Backup File Name' /d Dic0520261835.DAT /f >/dev/null 2>&1
wine reg add "$key" /v 'Last System Backup Time' /d "$(printf 'Dic 05, 2026, S\xe1bado, 18:35 [+1]' | iconv -f CP1252 -t UTF-8)" /f >/dev/null 2>&1

wine 'C:\Veltra\Veltra6.exe' &
pid=$!
drive wait
sleep 1
rect=$(drive rect)
# Maintenance (0x9008), its item "Copia de seguridad y restauración" (1045); the file list's box
# (6355) ticked and the snapshot (row 0) chosen in the list (6357).
drive command 0x9008
drive item 4 1045
drive pagecheck 6355
drive pagelist 6357 0
sleep 1
shoot system-log "$rect"
drive command 0x9009
sleep 1
shoot options "$rect"
drive command 0x9001 || true
wait $pid || true
