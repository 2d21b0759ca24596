#!/usr/bin/env bash
# Runs a Windows test program in a Wine prefix of its own whose display has 144 dots per inch.
# Usage: run_at_raised_dpi.sh <wine-run> <build prefix> <program> [arguments...]
set -euo pipefail
TAVRIX_LOG_PIXELS=144 exec "$(dirname "$0")/run_in_own_prefix.sh" "$1" "$2" dpi144 "${@:3}"
