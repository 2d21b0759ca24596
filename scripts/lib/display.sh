# Sourced by the scripts: a virtual X display for Wine. ensure_display uses the session's display when
# it has one; start_virtual_display always starts a private one. Both export DISPLAY; a display
# started here ends with the script. Its size is TAVRIX_SCREEN_SIZE (default 1280x1024).

ensure_display() {
  if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    return
  fi
  start_virtual_display
}

# A virtual display of the script's own, whatever display the session has: tests type into and read
# their windows, and must never do that on the developer's desktop.
start_virtual_display() {
  local fifo
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 "${TAVRIX_SCREEN_SIZE:-1280x1024}x24" -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  TAVRIX_XVFB_PID=$!
  local number
  read -r number <"$fifo"
  rm -f "$fifo"
  export DISPLAY=":$number"
  trap 'kill "$TAVRIX_XVFB_PID" 2>/dev/null || true' EXIT
  TAVRIX_VIRTUAL_DISPLAY=1
}
