#!/usr/bin/env bash
# Runs a Windows test program in a Wine prefix of its own whose display has 144 dots per inch:
# a copy of the build's prefix (made ready by wine-run first) with LogPixels raised.
# Usage: run_at_raised_dpi.sh <wine-run> <build prefix> <program> [arguments...]
set -euo pipefail
wine_run=$1 base=$2 program=$3
shift 3
"$wine_run" "$program" --gtest_list_tests >/dev/null

export WINEPREFIX="$base-dpi144" WINEARCH=win64 WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="mscoree,mshtml=${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}"
exec 9>"$WINEPREFIX.lock"
flock 9
if [ ! -f "$WINEPREFIX/.tavrix-dpi144" ]; then
  rm -rf "$WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  # The system files are shared with the build's prefix by hard links; the registry is copied, with
  # the user's LogPixels written into the text of its desktop key (no Wine process takes part).
  cp -al "$base/drive_c" "$WINEPREFIX/"
  cp -a "$base/dosdevices" "$base"/*.reg "$base/.update-timestamp" "$WINEPREFIX/"
  awk -v value='"LogPixels"=dword:00000090' '
    /^\[/ { if (desktop) print value; desktop = index($0, "[Control Panel\\\\Desktop] ") == 1 }
    desktop && /^"LogPixels"=/ { next }
    { print }
    END { if (desktop) print value }
  ' "$base/user.reg" >"$WINEPREFIX/user.reg"
  grep -qx '"LogPixels"=dword:00000090' "$WINEPREFIX/user.reg" || {
    echo "no desktop key in $base/user.reg" >&2
    exit 1
  }
  touch "$WINEPREFIX/.tavrix-dpi144"
fi
exec 9>&-

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" env LC_ALL=zh_CN.UTF-8 wine "$program" "$@"
fi
exec env LC_ALL=zh_CN.UTF-8 wine "$program" "$@"
