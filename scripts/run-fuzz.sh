#!/usr/bin/env bash
# run-fuzz.sh <fuzz program> <seconds> <seed folder>...
# Runs one fuzz target for a while on a fresh corpus grown from the seeds.
set -euo pipefail
program=$1 seconds=$2
shift 2
if [ ! -x "$program" ]; then
  echo "skipped: fuzz target $program is not built (scripts/test.sh builds build-fuzz/)"
  exit 77
fi
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
# A finding must fail the test: libFuzzer's own error code, 77, is the skip code.
exec "$program" -max_total_time="$seconds" -rss_limit_mb=512 -timeout=2 -error_exitcode=1 -print_final_stats=0 \
  -artifact_prefix="$corpus/" "$corpus" "$@" 2>&1 | tail -n 20
