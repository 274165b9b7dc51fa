#!/usr/bin/env bash
# A killed run is reported by the next start; a run ended by SIGTERM is clean.
set -euo pipefail
tmp=$(mktemp -d)
pid=""
cleanup() { [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null || true; rm -rf "$tmp"; }
trap cleanup EXIT
export HOME="$tmp/home" XDG_DATA_HOME="$tmp/home/.local/share" VL_DATA_DIR="$tmp/data"
mkdir -p "$HOME"
wait_for() {  # file pattern
  for _ in $(seq 1 200); do grep -q "$2" "$1" 2>/dev/null && return 0; sleep 0.05; done
  echo "timed out waiting for '$2' in $1"; cat "$1" 2>/dev/null || true; return 1
}
"$VL_BIN/varnlight" > "$tmp/out1" 2>&1 & pid=$!
wait_for "$tmp/data/runs.log" "launch: window and welcome shown"
kill -9 "$pid"; wait "$pid" 2>/dev/null || true; pid=""
"$VL_BIN/varnlight" > "$tmp/out2" 2>&1 & pid=$!
wait_for "$tmp/data/runs.log" "ended without quitting: force-quit, killed or crashed"
wait_for "$tmp/out2" "launch: window and welcome shown"
kill -TERM "$pid"; status=0; wait "$pid" || status=$?; pid=""
[ "$status" -eq 0 ] || { echo "exit status $status"; cat "$tmp/out2"; exit 1; }
tail -n 1 "$tmp/data/runs.log" | grep -q " quit (clean)$"
grep -q '"clean":true' "$tmp/data/run-state.json"
echo "1 passed, 0 failed"
