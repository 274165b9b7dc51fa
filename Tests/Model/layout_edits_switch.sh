#!/usr/bin/env bash
# --layout-edits-test prints its lines in a test run: the whole check on a show of two
# cameras (both people, so the edit follows the swap), and that it needs two sources on an
# empty show.
set -euo pipefail
source "$(dirname "$0")/../Support/script.sh"
export VL_DATA_DIR="$work/data"
run() {  # output file, extra arguments…
  local out=$1; shift
  "$bin" --layout-edits-test "$@" > "$out" 2>&1 & pid=$!; pids+=($pid)
  wait_for "$out" "^layout edits: \(need two sources\|cleared=\)" 1 30 > /dev/null || true
  kill -TERM "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true
  cat "$out"
}
cat > "$work/two.json" <<'JSON'
{"id":"two","name":"Two","kind":"show","savedAt":0,
 "studio":{"sources":[{"id":"camA","type":"camera","name":"A"},{"id":"camB","type":"camera","name":"B"}],"scenes":[]}}
JSON
run "$work/out" --show "$work/two.json"
grep -qx "layout edits: rebuilt slot1 reflect=0.8 radius=30.0 edited=true · after corners radius=30.0 shadow=true" "$work/out"
grep -qx "layout edits: slot1 with another source: reflect=0.8 (expected 0 unless both are people)" "$work/out"
grep -qx "layout edits: cleared=true" "$work/out"
rm -rf "$work/data"
run "$work/out2"
grep -qx "layout edits: need two sources" "$work/out2"
echo "1 passed, 0 failed"
