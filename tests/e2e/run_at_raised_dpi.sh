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
  # The system files are shared with the build's prefix by hard links; the registry is copied.
  cp -al "$base/drive_c" "$WINEPREFIX/"
  cp -a "$base/dosdevices" "$base"/*.reg "$base/.update-timestamp" "$WINEPREFIX/"
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
  wineserver -w
  touch "$WINEPREFIX/.tavrix-dpi144"
fi
exec 9>&-

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" env LC_ALL=zh_CN.UTF-8 wine "$program" "$@"
fi
exec env LC_ALL=zh_CN.UTF-8 wine "$program" "$@"
