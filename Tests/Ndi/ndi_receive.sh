#!/usr/bin/env bash
# End to end through the NDI double: a program of one NDI source sent in blue snapshots mostly
# blue; while the sender is away the source reads "No signal", and pictures come back with it.
set -uo pipefail
own_display=1
source "$(dirname "$0")/../Support/script.sh"
probe() { python3 "$VL_SOURCE_DIR/Tests/Support/png_probe.py" "$@"; }

cat > "$work/ndi.json" << 'JSON'
{"studio": {"resolution": "640x360",
  "sources": [{"id": "booth", "type": "ndi", "name": "Booth", "ndiName": "booth cam"}],
  "scenes": [{"id": "a", "name": "Booth", "layers": [{"src": "booth", "x": 0, "y": 0, "w": 1, "h": 1}]}],
  "programId": "a"}}
JSON
# The status every half second; the sender is away while the file "away" exists.
script="3:snap=$work/p.png"
for t in $(seq 3.5 0.5 25); do script="$script;$t:status=booth"; done
VL_NDI_FAKE="Booth Cam=0000ff,w=320,h=180,away=$work/away" VL_DATA_DIR="$work/data" \
  "$bin" --show "$work/ndi.json" --eng-script "$script;25.5:quit" > "$work/out" 2>&1 & pid=$!
pids+=($pid)
blue() {
  local n=0
  for xy in "40 40" "320 180" "600 320" "100 300" "500 60"; do
    rgb=$(probe "$1" at $xy)
    echo "$rgb" | awk '{ exit !($3 > 200 && $1 < 60 && $2 < 60) }' && n=$((n + 1))
  done
  [ "$n" -ge 4 ] || fail "$1 is not mostly blue ($(probe "$1" at 320 180))"
}
wait_for "$work/out" "^eng: wrote $work/p.png" 1 30 || fail "no snapshot" "$work/out"
blue "$work/p.png"
wait_for "$work/out" '^eng: status booth ""$' 1 10 || fail "pictures arriving should leave no status" "$work/out"
touch "$work/away"
wait_for "$work/out" '^eng: status booth "No signal"$' 1 10 || fail "a sender that stopped should read No signal" "$work/out"
rm "$work/away"
before=$(grep -c '^eng: status booth' "$work/out")
deadline=$(($(date +%s) + 10))
until tail -n +1 "$work/out" | grep '^eng: status booth' | tail -n +$((before + 1)) | grep -q '^eng: status booth ""$'; do
  [ "$(date +%s)" -lt "$deadline" ] || fail "the sender's return should clear the status" "$work/out"
  sleep 0.1
done
kill -TERM "$pid"; wait "$pid" || true
echo "ndi receive: ok"
