# Sourced by the scripts that run Veltra under Wine. Every prefix is a sandbox inside the build
# tree: its own HOME (so the recycle bin is the build's, not the user's trash), real folders in
# place of the links to the host's user folders, and no Z: drive mapping the host's root.
#
# VELTRA_BUILD must name the build folder before this file is sourced.

: "${VELTRA_BUILD:?VELTRA_BUILD must name the build folder}"
VELTRA_WINE="$VELTRA_BUILD/wine"
VELTRA_TEMPLATE="$VELTRA_WINE/template"
export WINEARCH=win32
export WINEDEBUG=${WINEDEBUG:--all}
# No desktop menus or file associations written to HOME; no Mono or Gecko installers.
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"

# Turns every link that leaves the prefix into a real, empty folder and removes the Z: drive.
veltra_seal_prefix() {
  local prefix=$1 link
  for link in "$prefix"/drive_c/users/*/*; do
    if [ -L "$link" ]; then rm -f "$link"; mkdir -p "$link"; fi
  done
  rm -f "$prefix/dosdevices/z:" "$prefix/dosdevices/z::"
}

# What the template holds besides a plain prefix; a template made by an older version of this file is
# made again.
VELTRA_TEMPLATE_VERSION=2

# Makes the template prefix once (about 15 s); later calls return at once. Safe under parallel tests.
# A program that crashes ends at once with its error (winedbg prints the backtrace on the console)
# instead of waiting behind the crash dialog, which nobody closes under Xvfb.
veltra_ensure_template() {
  mkdir -p "$VELTRA_WINE"
  (
    flock 9
    if [ "$(cat "$VELTRA_TEMPLATE/.veltra-ready" 2>/dev/null)" != "$VELTRA_TEMPLATE_VERSION" ]; then
      rm -rf "$VELTRA_TEMPLATE" "$VELTRA_WINE/template-home"
      mkdir -p "$VELTRA_WINE/template-home"
      HOME="$VELTRA_WINE/template-home" WINEPREFIX="$VELTRA_TEMPLATE" wineboot -i >/dev/null 2>&1
      HOME="$VELTRA_WINE/template-home" WINEPREFIX="$VELTRA_TEMPLATE" \
        wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
      HOME="$VELTRA_WINE/template-home" WINEPREFIX="$VELTRA_TEMPLATE" wineserver -w
      veltra_seal_prefix "$VELTRA_TEMPLATE"
      echo "$VELTRA_TEMPLATE_VERSION" > "$VELTRA_TEMPLATE/.veltra-ready"
    fi
  ) 9>"$VELTRA_WINE/.template.lock"
}

# veltra_new_prefix NAME: a fresh copy of the template at $VELTRA_WINE/prefixes/NAME, with its own
# HOME; sets WINEPREFIX and HOME for the caller.
veltra_new_prefix() {
  local name=$1
  veltra_ensure_template
  export WINEPREFIX="$VELTRA_WINE/prefixes/$name"
  export HOME="$VELTRA_WINE/homes/$name"
  if [ -d "$WINEPREFIX" ]; then wineserver -k >/dev/null 2>&1 || true; fi
  rm -rf "$WINEPREFIX" "$HOME"
  # The recycle bin of the prefix is HOME's trash; without the folder Wine deletes for good.
  mkdir -p "$VELTRA_WINE/prefixes" "$HOME/.local/share/Trash/files" "$HOME/.local/share/Trash/info"
  cp -a "$VELTRA_TEMPLATE" "$WINEPREFIX"
  rm -f "$WINEPREFIX/.veltra-ready"
}

# veltra_install_bin: copies the built binaries to C:\Veltra in the current prefix.
veltra_install_bin() {
  mkdir -p "$WINEPREFIX/drive_c/Veltra"
  cp -a "$VELTRA_BUILD/bin/." "$WINEPREFIX/drive_c/Veltra/"
}
