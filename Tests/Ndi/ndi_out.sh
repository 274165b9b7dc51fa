#!/usr/bin/env bash
# End to end through the NDI double: "--ndi-out" sends the program as "Varnlight Native Program",
# finds it by discovery and receives it back at the output's pace over one connection.
set -uo pipefail
own_display=1
source "$(dirname "$0")/../Support/script.sh"

cat > "$work/show.json" << 'JSON'
{"studio": {"resolution": "640x360",
  "sources": [{"id": "t", "type": "test", "name": "Bars"}],
  "scenes": [{"id": "a", "name": "Bars", "layers": [{"src": "t", "x": 0, "y": 0, "w": 1, "h": 1}]}],
  "programId": "a"}}
JSON
VL_DATA_DIR="$work/data" "$bin" --show "$work/show.json" --ndi-out --output-secs 16 > "$work/out" 2>&1 || fail "the run failed" "$work/out"
grep '^ndi-out:' "$work/out"
grep -qxF 'ndi-out: status=Sending “Varnlight Native Program” found=["Varnlight Native Program"]' "$work/out" ||
  fail "the sender was not listed" "$work/out"
line=$(grep '^ndi-out: loop-back frames in 5 s = ' "$work/out") || fail "no loop-back line" "$work/out"
n=$(sed -e 's/.*= \([0-9]*\),.*/\1/' <<< "$line")
[ "${n:-0}" -ge 100 ] || fail "only $n frames came back in 5 s" "$work/out"
grep -q ', connections=1$' <<< "$line" || fail "not one connection: $line"
echo "ndi out: ok"
