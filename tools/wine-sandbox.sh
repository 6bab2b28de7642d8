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

# Turns every link that leaves the prefix into a real, empty folder and removes the Z: drive. The user
# folders link to HOME, at the top of the profile and deeper in it (the templates folder).
veltra_seal_prefix() {
  local prefix=$1 link
  while IFS= read -r -d '' link; do
    rm -f "$link"; mkdir -p "$link"
  done < <(find "$prefix/drive_c/users" -type l -print0)
  rm -f "$prefix/dosdevices/z:" "$prefix/dosdevices/z::"
}

# What the template holds besides a plain prefix; a template made by an older version of this file is
# made again.
VELTRA_TEMPLATE_VERSION=3

# veltra_make_template PREFIX ARCH VERSION: makes a template prefix of ARCH (win32 or win64) once;
# later calls return at once. Safe under parallel tests. A program that crashes ends at once with its
# error (winedbg prints the backtrace on the console) instead of waiting behind the crash dialog, which
# nobody closes under Xvfb.
veltra_make_template() {
  local template=$1 arch=$2 version=$3 home="$1-home"
  mkdir -p "$VELTRA_WINE"
  (
    flock 9
    if [ "$(cat "$template/.veltra-ready" 2>/dev/null)" != "$version" ]; then
      rm -rf "$template" "$home"
      mkdir -p "$home"
      export HOME="$home" WINEPREFIX="$template" WINEARCH="$arch"
      wineboot -i >/dev/null 2>&1
      wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
      wineserver -w
      veltra_seal_prefix "$template"
      echo "$version" > "$template/.veltra-ready"
    fi
  ) 9>"$template.lock"
}

# Makes the 32-bit template prefix once (about 15 s).
veltra_ensure_template() {
  veltra_make_template "$VELTRA_TEMPLATE" win32 "$VELTRA_TEMPLATE_VERSION"
}

# veltra_copy_prefix NAME TEMPLATE: a fresh copy of TEMPLATE at $VELTRA_WINE/prefixes/NAME, with its own
# HOME; sets WINEPREFIX and HOME for the caller.
veltra_copy_prefix() {
  local name=$1 template=$2
  export WINEPREFIX="$VELTRA_WINE/prefixes/$name"
  export HOME="$VELTRA_WINE/homes/$name"
  if [ -d "$WINEPREFIX" ]; then wineserver -k >/dev/null 2>&1 || true; fi
  rm -rf "$WINEPREFIX" "$HOME"
  # The recycle bin of the prefix is HOME's trash; without the folder Wine deletes for good.
  mkdir -p "$VELTRA_WINE/prefixes" "$HOME/.local/share/Trash/files" "$HOME/.local/share/Trash/info"
  cp -a "$template" "$WINEPREFIX"
  rm -f "$WINEPREFIX/.veltra-ready"
}

# veltra_new_prefix NAME: a fresh copy of the 32-bit template (the test platform).
veltra_new_prefix() {
  veltra_ensure_template
  export WINEARCH=win32
  veltra_copy_prefix "$1" "$VELTRA_TEMPLATE"
}

# The 64-bit template: 64-bit Windows, where the 32-bit program runs through WoW64. It is made only
# when a test asks for it (about 20 s, 1.3 GB), once per build, and copied like the 32-bit one.
VELTRA_TEMPLATE64="$VELTRA_WINE/template64"
VELTRA_TEMPLATE64_VERSION=1

veltra_ensure_template64() {
  veltra_make_template "$VELTRA_TEMPLATE64" win64 "$VELTRA_TEMPLATE64_VERSION"
}

# veltra_new_prefix64 NAME WINDOWS: a fresh copy of the 64-bit template that tells every program it is
# the Windows named as Wine names it (win10, win81, win8, vista, ...), or win7 or win11. Without a
# setting Wine takes the version from the registry, as Windows keeps it there: the template's says
# Windows 7 SP1 (a workstation), which is what win7 leaves it at, since Wine's own win7 setting says
# the system is a server. Wine 8 has no setting for Windows 11: for win11 the prefix's registry says
# 10.0, build 22631 (Windows 11 23H2), without a service pack, in both of its views.
veltra_new_prefix64() {
  local name=$1 windows=$2 view key='HKLM\Software\Microsoft\Windows NT\CurrentVersion'
  veltra_ensure_template64
  export WINEARCH=win64
  veltra_copy_prefix "$name" "$VELTRA_TEMPLATE64"
  case $windows in
    win7) return ;;
    win11) ;;
    *) wine reg add 'HKCU\Software\Wine' /v Version /d "$windows" /f >/dev/null 2>&1; return ;;
  esac
  for view in 64 32; do
    wine reg add "$key" /v CurrentVersion /d 10.0 /f /reg:$view >/dev/null 2>&1
    wine reg add "$key" /v CurrentBuild /d 22631 /f /reg:$view >/dev/null 2>&1
    wine reg add "$key" /v CurrentBuildNumber /d 22631 /f /reg:$view >/dev/null 2>&1
    wine reg delete "$key" /v CSDVersion /f /reg:$view >/dev/null 2>&1
  done
  wineserver -w
}

# veltra_install_bin: copies the built binaries to C:\Veltra in the current prefix.
veltra_install_bin() {
  mkdir -p "$WINEPREFIX/drive_c/Veltra"
  cp -a "$VELTRA_BUILD/bin/." "$WINEPREFIX/drive_c/Veltra/"
}
