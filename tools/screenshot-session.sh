# Sourced by the screenshot scripts: a sandboxed prefix with the build's programs, a private Xvfb wide
# enough for the window and its help panel beside it, and the two helpers every script uses:
#   drive ARGS...          runs vltdrive (the test driver of the running program) and prints its answer
#   shoot NAME "x y w h" ["x y w h"]
#                          saves that rectangle of the screen (stretched over the second one too,
#                          when given) as $out/NAME.png
# Usage: veltra_screenshot_session PREFIX-NAME  (with $root and $out set); the prefix's C:\Veltra is
# then the current folder, and the program's processes and the Xvfb end with the script.
source "$root/tools/wine-sandbox.sh"
source "$root/tools/xvfb.sh"

veltra_screenshot_session() {
  veltra_new_prefix "$1"
  veltra_install_bin
  VELTRA_XVFB=1 veltra_start_xvfb 1280x800x24
  trap 'wineserver -k >/dev/null 2>&1 || true; kill $VELTRA_XVFB_PID 2>/dev/null || true' EXIT
  mkdir -p "$out"
  cd "$WINEPREFIX/drive_c/Veltra"
}

drive() { wine 'C:\Veltra\vltdrive.exe' "$@" | tr -d '\r'; }

shoot() {
  local name=$1 x y w h
  read -r x y w h <<<"$2"
  if [ -n "${3:-}" ]; then
    local hx hy hw hh
    read -r hx hy hw hh <<<"$3"
    w=$((hx + hw - x))
  fi
  /usr/bin/import -window root -crop "${w}x${h}+${x}+${y}" +repage "$out/$name.png"
  echo "$out/$name.png"
}
