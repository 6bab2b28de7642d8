#!/usr/bin/env bash
# Proves the sandbox from the host's side: inside a test prefix the desktop, the documents folder
# and the other user folders are real folders within the build tree, no drive maps the host's root,
# the recycle bin fills the build's own trash, never the user's, and a crashing program ends at once
# instead of waiting behind Wine's crash dialog.
set -u
probe=$1
bin_dir=$(cd "$(dirname "$probe")" && pwd)
export VELTRA_BUILD=$(dirname "$bin_dir")
build_real=$(realpath "$VELTRA_BUILD")
source "$(dirname "$0")/../tools/wine-sandbox.sh"
real_home=$(getent passwd "$(id -un)" | cut -d: -f6)
fail=0
check() { if ! eval "$2"; then echo "FAIL: $1"; fail=1; else echo "ok: $1"; fi; }

veltra_new_prefix sandbox
veltra_install_bin
out=$(cd "$WINEPREFIX/drive_c/Veltra" && wine 'C:\Veltra\vltsandboxprobe.exe' 2>/dev/null | tr -d '\r')
echo "$out"
for what in desktop documents music pictures videos profile templates; do
  p=$(printf '%s\n' "$out" | awk -F'\t' -v w="$what" '$1==w {print $2}')
  check "$what resolves" '[ -n "$p" ] && [ "$p" != "?" ] && [ -d "$p" ]'
  real=$(realpath "$p" 2>/dev/null)
  check "$what is inside the build tree ($real)" '[[ "$real" == "$build_real"/* ]]'
  check "$what is a real folder, not a link" '[ ! -L "$p" ]'
done
drives=$(printf '%s\n' "$out" | awk -F'\t' '$1 ~ /^drive / {print $2}')
check "some drive is listed" '[ -n "$drives" ]'
while IFS= read -r d; do
  [ -z "$d" ] && continue
  real=$(realpath "$d" 2>/dev/null)
  check "drive $d does not map the host root" '[ "$real" != "/" ]'
done <<< "$drives"
check "no z: link in dosdevices" '[ ! -e "$WINEPREFIX/dosdevices/z:" ]'

# The recycle bin: a file sent there lands in the sandbox HOME's trash.
marker="veltra-sandbox-$$.txt"
echo data > "$WINEPREFIX/drive_c/$marker"
user_trash_before=$(ls "$real_home/.local/share/Trash/files" 2>/dev/null | grep -c "$marker")
(cd "$WINEPREFIX/drive_c/Veltra" && wine 'C:\Veltra\vltsandboxprobe.exe' --trash "C:\\$marker" >/dev/null 2>&1)
check "file left its folder" '[ ! -e "$WINEPREFIX/drive_c/$marker" ]'
found=$(find "$HOME" -name "$marker*" 2>/dev/null | head -1)
check "file is in the sandbox trash ($found)" '[ -n "$found" ]'
user_trash_after=$(ls "$real_home/.local/share/Trash/files" 2>/dev/null | grep -c "$marker")
check "the user's own trash is untouched" '[ "$user_trash_before" = "$user_trash_after" ]'

# A crash: the prefix says not to show the crash dialog, and the program ends with an error. The bound
# only keeps a dialog that nobody closes from holding the test until its own time-out.
crash_setting=$(wine reg query 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog 2>/dev/null | tr -d '\r')
check "the crash dialog is turned off" 'printf "%s" "$crash_setting" | grep -Eq "ShowCrashDialog[[:space:]]+REG_DWORD[[:space:]]+0x0"'
# Under heavy load Wine has been seen to report exit code 0 for a crashed process (the debugger it
# starts for the crash ends it); a crash that reports 0 is run again, at most three times in all.
for attempt in 1 2 3; do
  (cd "$WINEPREFIX/drive_c/Veltra" && timeout 120 wine 'C:\Veltra\vltsandboxprobe.exe' --crash >/dev/null 2>&1)
  crash_rc=$?
  [ "$crash_rc" -ne 0 ] && break
  echo "note: the crash reported exit 0 (attempt $attempt)"
done
check "a crashing program ends with an error, not behind a dialog (exit $crash_rc)" \
  '[ "$crash_rc" -ne 0 ] && [ "$crash_rc" -ne 124 ]'
wineserver -k >/dev/null 2>&1 || true
rm -rf "$WINEPREFIX" "$HOME"
if [ $fail -ne 0 ]; then echo "sandbox test failed"; exit 1; fi
echo "sandbox test passed"
