#!/usr/bin/env bash
# --layout-edits-test prints its lines in a test run: the whole check on a show of two
# cameras (both people, so the edit follows the swap), and that it needs two sources on an
# empty show.
set -euo pipefail
tmp=$(mktemp -d)
pid=""
cleanup() { [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null || true; rm -rf "$tmp"; }
trap cleanup EXIT
export HOME="$tmp/home" XDG_DATA_HOME="$tmp/home/.local/share" VL_DATA_DIR="$tmp/data"
mkdir -p "$HOME"
run() {  # output file, extra arguments…
  local out=$1; shift
  "$VL_BIN/varnlight" --layout-edits-test "$@" > "$out" 2>&1 & pid=$!
  for _ in $(seq 1 600); do
    grep -qE "^layout edits: (need two sources|cleared=)" "$out" && break
    sleep 0.05
  done
  kill -TERM "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; pid=""
  cat "$out"
}
cat > "$tmp/two.json" <<'JSON'
{"id":"two","name":"Two","kind":"show","savedAt":0,
 "studio":{"sources":[{"id":"camA","type":"camera","name":"A"},{"id":"camB","type":"camera","name":"B"}],"scenes":[]}}
JSON
run "$tmp/out" --show "$tmp/two.json"
grep -qx "layout edits: rebuilt slot1 reflect=0.8 radius=30.0 edited=true · after corners radius=30.0 shadow=true" "$tmp/out"
grep -qx "layout edits: slot1 with another source: reflect=0.8 (expected 0 unless both are people)" "$tmp/out"
grep -qx "layout edits: cleared=true" "$tmp/out"
rm -rf "$tmp/data"
run "$tmp/out2"
grep -qx "layout edits: need two sources" "$tmp/out2"
echo "1 passed, 0 failed"
