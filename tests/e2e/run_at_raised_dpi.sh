#!/usr/bin/env bash
# Runs a Windows test program in a Wine prefix of its own whose display has TAVRIX_DPI dots per inch
# (144 unless set).
# Usage: run_at_raised_dpi.sh <wine-run> <build prefix> <program> [arguments...]
set -euo pipefail
dpi=${TAVRIX_DPI:-144}
TAVRIX_LOG_PIXELS=$dpi exec "$(dirname "$0")/run_in_own_prefix.sh" "$1" "$2" "dpi$dpi" "${@:3}"
