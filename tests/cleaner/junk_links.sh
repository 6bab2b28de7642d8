#!/usr/bin/env bash
# Preparation step of test_junk_links, run on the fresh prefix before the program starts. In each
# folder target of the cleaner (2 to 7) it puts a Unix symbolic link to a folder, which a Windows
# program sees as a folder with the reparse-point attribute and no tag, and which deletes its target
# when followed. Odd targets lead inside the prefix (C:\VeltraKeep\inN), even ones outside it (the
# sandbox HOME, seen through C:\VeltraKeep\outN). Each kept folder holds 3 files, 1234 bytes.
set -eu
prefix=$1
c="$prefix/drive_c"
user=""
for d in "$c"/users/*; do
  [ "$(basename "$d")" = Public ] && continue
  [ -d "$d/AppData" ] && user=$d
done
[ -n "$user" ] || { echo "no user profile in $c/users" >&2; exit 1; }
outside=${HOME:?}/junk-keep
targets=(
  "2:$c/TEMP"
  "3:$user/AppData/Roaming/Microsoft/Windows/Recent"
  "4:$user/AppData/Local/Microsoft/Windows/INetCookies"
  "5:$user/AppData/Local/Microsoft/Windows/History"
  "6:$user/Local Settings/Temp"
  "7:$user/Local Settings/Temporary Internet Files"
)
mkdir -p "$c/VeltraKeep"
for entry in "${targets[@]}"; do
  n=${entry%%:*}
  folder=${entry#*:}
  mkdir -p "$folder"
  if [ $((n % 2)) -eq 1 ]; then
    keep="$c/VeltraKeep/in$n"
  else
    keep="$outside/out$n"
    ln -sfn "$keep" "$c/VeltraKeep/out$n"
  fi
  mkdir -p "$keep/sub"
  head -c 1000 /dev/zero | tr '\0' 'k' > "$keep/big.bin"
  printf '%s' "$(head -c 200 /dev/zero | tr '\0' 'e')" > "$keep/sub/edge.txt"
  printf '%s' "$(head -c 34 /dev/zero | tr '\0' 'x')" > "$keep/sub/small.txt"
  ln -sfn "$keep" "$folder/junklink"
done
