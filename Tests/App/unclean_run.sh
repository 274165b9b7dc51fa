#!/usr/bin/env bash
# A killed run is reported by the next start; a run ended by SIGTERM is clean.
set -euo pipefail
source "$(dirname "$0")/../Support/script.sh"
export VL_DATA_DIR="$work/data"
"$bin" > "$work/out1" 2>&1 & pid=$!; pids+=($pid)
wait_for "$work/data/runs.log" "launch: window and welcome shown"
kill -9 "$pid"; wait "$pid" 2>/dev/null || true
"$bin" > "$work/out2" 2>&1 & pid=$!; pids+=($pid)
wait_for "$work/data/runs.log" "ended without quitting: force-quit, killed or crashed"
wait_for "$work/out2" "launch: window and welcome shown"
kill -TERM "$pid"; status=0; wait "$pid" || status=$?
[ "$status" -eq 0 ] || { echo "exit status $status"; cat "$work/out2"; exit 1; }
tail -n 1 "$work/data/runs.log" | grep -q " quit (clean)$"
grep -q '"clean":true' "$work/data/run-state.json"
echo "1 passed, 0 failed"
