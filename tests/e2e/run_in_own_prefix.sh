#!/usr/bin/env bash
# Runs a Windows test program in a Wine session of its own: a copy of the build's prefix (made ready
# by wine-run first) named <name>, with a Wine server of its own and, when DISPLAY is empty, a virtual
# display of its own. Its windows and its instance of the tool then meet no other test's.
# TAVRIX_LOG_PIXELS, when set, is the copy's display DPI; TAVRIX_SCREEN_SIZE the virtual display's size.
# Usage: run_in_own_prefix.sh <wine-run> <build prefix> <name> <program> [arguments...]
set -euo pipefail
wine_run=$1 base=$2 name=$3 program=$4
shift 4
"$wine_run" "$program" --gtest_list_tests >/dev/null

export WINEPREFIX="$base-$name" WINEARCH=win64 WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="mscoree,mshtml=${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}"
# Hard links of the build prefix's drive_c in the copy's, but for the users' Temp folders, where
# running tests' files come and go: they start empty.
link_drive() {
  local entry user
  mkdir -p "$WINEPREFIX/drive_c/users"
  for entry in "$base/drive_c"/*; do
    [ "${entry##*/}" = users ] || cp -al "$entry" "$WINEPREFIX/drive_c/"
  done
  for user in "$base/drive_c/users"/*; do
    mkdir -p "$WINEPREFIX/drive_c/users/${user##*/}/Temp"
    for entry in "$user"/*; do
      [ "${entry##*/}" = Temp ] || cp -al "$entry" "$WINEPREFIX/drive_c/users/${user##*/}/"
    done
  done
}

exec 9>"$WINEPREFIX.lock"
flock 9
if [ ! -f "$WINEPREFIX/.tavrix-copy" ]; then
  rm -rf "$WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  # The system files are shared with the build's prefix by hard links; the registry is copied, with
  # the user's LogPixels written into the text of its desktop key (no Wine process takes part).
  link_drive
  cp -a "$base/dosdevices" "$base"/*.reg "$base/.update-timestamp" "$WINEPREFIX/"
  if [ -n "${TAVRIX_LOG_PIXELS:-}" ]; then
    value=$(printf '"LogPixels"=dword:%08x' "$TAVRIX_LOG_PIXELS")
    awk -v value="$value" '
      /^\[/ { if (desktop) print value; desktop = index($0, "[Control Panel\\\\Desktop] ") == 1 }
      desktop && /^"LogPixels"=/ { next }
      { print }
      END { if (desktop) print value }
    ' "$base/user.reg" >"$WINEPREFIX/user.reg"
    grep -qx "$value" "$WINEPREFIX/user.reg" || {
      echo "no desktop key in $base/user.reg" >&2
      exit 1
    }
  fi
  touch "$WINEPREFIX/.tavrix-copy"
fi
exec 9>&-

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 ${TAVRIX_SCREEN_SIZE:-1280x1024}x24" env LC_ALL=zh_CN.UTF-8 wine "$program" "$@"
fi
exec env LC_ALL=zh_CN.UTF-8 wine "$program" "$@"
