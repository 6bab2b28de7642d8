# Sourced: starts a private Xvfb for the windows of the program and the UI tests when no display
# is at hand (or when VELTRA_XVFB=1), and stops it when the calling script ends. An argument gives the
# screen's size (1024x768x24 unless given).
veltra_start_xvfb() {
  if [ -n "${DISPLAY:-}" ] && [ "${VELTRA_XVFB:-0}" != 1 ] && xdpyinfo >/dev/null 2>&1; then return 0; fi
  local n screen=${1:-1024x768x24}
  for n in $(seq 91 190); do
    [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 "$screen" -nolisten tcp >/dev/null 2>&1 &
    VELTRA_XVFB_PID=$!
    export DISPLAY=":$n"
    local i
    for i in $(seq 1 50); do
      xdpyinfo >/dev/null 2>&1 && break
      sleep 0.1
    done
    if xdpyinfo >/dev/null 2>&1; then
      trap 'kill $VELTRA_XVFB_PID 2>/dev/null || true' EXIT
      return 0
    fi
    kill "$VELTRA_XVFB_PID" 2>/dev/null || true
  done
  echo "could not start Xvfb" >&2
  return 1
}
