#!/usr/bin/env bash
# run-sanitized.sh <test program> [<command>...]
# Runs a test program of the sanitizer tree, behind <command> when given
# (an X server's).
set -euo pipefail
program=$1
shift
if [ ! -x "$program" ]; then
  echo "skipped: $program is not built (scripts/test.sh builds build-fuzz/)"
  exit 77
fi
exec "$@" "$program"
