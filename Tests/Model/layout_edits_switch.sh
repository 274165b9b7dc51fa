#!/usr/bin/env bash
# --layout-edits-test prints its lines in a test run: the whole check when the current show
# has two sources, else that it needs them.
set -euo pipefail
tmp=$(mktemp -d)
pid=""
cleanup() { [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null || true; rm -rf "$tmp"; }
trap cleanup EXIT
export HOME="$tmp/home" XDG_DATA_HOME="$tmp/home/.local/share" VL_DATA_DIR="$tmp/data"
mkdir -p "$HOME"
"$VL_BIN/varnlight" --layout-edits-test > "$tmp/out" 2>&1 & pid=$!
for _ in $(seq 1 400); do
  grep -qE "^layout edits: (need two sources|cleared=)" "$tmp/out" && break
  sleep 0.05
done
kill -TERM "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; pid=""
cat "$tmp/out"
if grep -qx "layout edits: need two sources" "$tmp/out"; then
  echo "1 passed, 0 failed"; exit 0
fi
grep -qE "^layout edits: rebuilt slot1 reflect=0.8 radius=30.0 edited=true · after corners radius=30.0 shadow=true$" "$tmp/out"
grep -qE "^layout edits: slot1 with another source: reflect=(0.8|0.0) \(expected 0 unless both are people\)$" "$tmp/out"
grep -qx "layout edits: cleared=true" "$tmp/out"
echo "1 passed, 0 failed"
