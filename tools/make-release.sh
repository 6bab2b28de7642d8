#!/usr/bin/env bash
# Makes the two release files from built binaries, without building anything:
#   OUT/Veltra-<version>-portable.zip   the program folder as it runs (files at the top of the zip)
#   OUT/Veltra-<version>-setup.exe      the setup program (NSIS)
# Usage: make-release.sh BIN_DIR OUT_DIR
# The version is the first line of the file VERSION at the top of the source tree. The shipped files
# are copied without their debugging information into OUT/stage/Veltra.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)

version=$(head -n 1 "$root/VERSION" | tr -d '\r\n ')
[[ "$version" =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || { echo "VERSION must hold a number like 6.0.0, not '$version'" >&2; exit 1; }

# The program, its two libraries, the framework library and the console tools.
shipped=(Veltra6.exe VLT6_LIB_CORE.dll VLT6_LIB_UI.dll vltfw.dll vltscan.exe vltclean.exe vltburn.exe vltinfo.exe vltcpuid.exe)
# The folders the program writes into.
folders=(Log RegLog BackUp)

stage="$out/stage/Veltra"
rm -rf "$out/stage"
mkdir -p "$stage"
for f in "${shipped[@]}"; do
  [ -f "$bin/$f" ] || { echo "missing $bin/$f: build first" >&2; exit 1; }
  i686-w64-mingw32-strip --strip-debug -o "$stage/$f" "$bin/$f"
done

# Every DLL a shipped file imports is either shipped, a runtime DLL of the compiler (copied along;
# the build links the runtime in, so normally there is none) or a DLL of Windows. A DLL of the build
# that is not shipped stops the release.
runtime_dirs=(/usr/lib/gcc/i686-w64-mingw32/*-posix /usr/i686-w64-mingw32/lib)
checked=" "
queue=("${shipped[@]}")
while [ ${#queue[@]} -gt 0 ]; do
  f=${queue[0]}; queue=("${queue[@]:1}")
  while read -r dll; do
    lower=${dll,,}
    case "$checked" in *" $lower "*) continue ;; esac
    checked+="$lower "
    shipped_name=""
    for s in "${shipped[@]}"; do [ "${s,,}" = "$lower" ] && shipped_name=$s; done
    [ -n "$shipped_name" ] && continue
    if [ -n "$(find "$bin" -maxdepth 1 -iname "$dll" -print -quit)" ]; then
      echo "$f needs $dll, a library of the build that is not shipped" >&2
      exit 1
    fi
    runtime=$(find "${runtime_dirs[@]}" -maxdepth 1 -iname "$dll" -print -quit 2>/dev/null || true)
    if [ -n "$runtime" ]; then
      cp "$runtime" "$stage/"
      queue+=("$(basename "$runtime")")
    fi
  done < <(i686-w64-mingw32-objdump -p "$stage/$f" | sed -n 's/^\s*DLL Name: //p')
done
for d in "${folders[@]}"; do mkdir -p "$stage/$d"; done

# The portable zip: files and empty folders at its top, in a fixed order.
zip="$out/Veltra-$version-portable.zip"
rm -f "$zip"
python3 - "$stage" "$zip" <<'EOF'
import os, sys, zipfile
stage, target = sys.argv[1], sys.argv[2]
with zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as z:
    for dirpath, dirs, files in os.walk(stage):
        dirs.sort()
        rel = os.path.relpath(dirpath, stage)
        if rel != "." and not files and not dirs:
            info = zipfile.ZipInfo(rel.replace(os.sep, "/") + "/", (2008, 1, 1, 0, 0, 0))
            info.external_attr = 0o40755 << 16 | 0x10
            z.writestr(info, b"")
        for name in sorted(files):
            path = os.path.join(dirpath, name)
            arc = os.path.normpath(os.path.join(rel, name)).replace(os.sep, "/")
            z.write(path, arc)
EOF

# The setup program.
if ! command -v makensis >/dev/null; then
  echo "makensis not found (Debian package nsis): the setup program was not made" >&2
  exit 1
fi
install_list="$out/stage/files-install.nsh"
remove_list="$out/stage/files-remove.nsh"
: > "$install_list"
: > "$remove_list"
( cd "$stage" && find . -maxdepth 1 -type f -printf '%f\n' | sort ) | while read -r f; do
  echo "  File \"$stage/$f\"" >> "$install_list"
  echo "  Delete \"\$INSTDIR\\$f\"" >> "$remove_list"
done
mutex=$(sed -n 's/^#define VELTRA_INSTANCE_MUTEX_NAME "\(.*\)"$/\1/p' "$root/app/shell/veltra_app.h" | sed 's/\\\\/\\/g')
[ -n "$mutex" ] || { echo "VELTRA_INSTANCE_MUTEX_NAME not found in app/shell/veltra_app.h" >&2; exit 1; }
setup="$out/Veltra-$version-setup.exe"
rm -f "$setup"
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DSTAGE="$stage" -DFILES_INSTALL="$install_list" \
  -DFILES_REMOVE="$remove_list" -DINSTANCE_MUTEX="$mutex" -DOUTFILE="$setup" "$root/installer/veltra.nsi"
echo "$zip"
echo "$setup"
