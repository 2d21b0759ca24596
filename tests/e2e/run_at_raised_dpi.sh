#!/usr/bin/env bash
# Runs a Windows test program in a Wine prefix of its own whose display has TAVRIX_DPI dots per inch
# (144 unless set): a copy of the build's prefix (made ready by wine-run first) with LogPixels raised.
# Usage: run_at_raised_dpi.sh <wine-run> <build prefix> <program> [arguments...]
set -euo pipefail
wine_run=$1 base=$2 program=$3
shift 3
dpi=${TAVRIX_DPI:-144}
log_pixels=$(printf '"LogPixels"=dword:%08x' "$dpi")
"$wine_run" "$program" --gtest_list_tests >/dev/null

export WINEPREFIX="$base-dpi$dpi" WINEARCH=win64 WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="mscoree,mshtml=${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}"
exec 9>"$WINEPREFIX.lock"
flock 9
if [ ! -f "$WINEPREFIX/.tavrix-dpi$dpi" ]; then
  rm -rf "$WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  # The system files are shared with the build's prefix by hard links; the registry is copied, with
  # the user's LogPixels written into the text of its desktop key (no Wine process takes part).
  cp -al "$base/drive_c" "$WINEPREFIX/"
  cp -a "$base/dosdevices" "$base"/*.reg "$base/.update-timestamp" "$WINEPREFIX/"
  awk -v value="$log_pixels" '
    /^\[/ { if (desktop) print value; desktop = index($0, "[Control Panel\\\\Desktop] ") == 1 }
    desktop && /^"LogPixels"=/ { next }
    { print }
    END { if (desktop) print value }
  ' "$base/user.reg" >"$WINEPREFIX/user.reg"
  grep -qx "$log_pixels" "$WINEPREFIX/user.reg" || {
    echo "no desktop key in $base/user.reg" >&2
    exit 1
  }
  touch "$WINEPREFIX/.tavrix-dpi$dpi"
fi
exec 9>&-

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 ${TAVRIX_SCREEN_SIZE:-1280x1024}x24" env LC_ALL=zh_CN.UTF-8 wine "$program" "$@"
fi
exec env LC_ALL=zh_CN.UTF-8 wine "$program" "$@"
