#!/usr/bin/env bash
# End to end under a sound server of the test's own (pipewire_device.sh): a show whose program
# holds a display capture with "sound" on, while another program plays a tone, gives the mixer
# a "Shared sound" channel that carries it. The program plays through the same server, and its
# own output is never linked back into its capture.
set -uo pipefail
own_display=1
source "$(dirname "$0")/../Support/script.sh"
python3 - "$work/tone.wav" <<'PY'
import math, struct, sys
n = 48000 * 30
d = b"".join(struct.pack("<hh", *(2 * [int(16384 * math.sin(2 * math.pi * 440 * i / 48000))])) for i in range(n))
open(sys.argv[1], "wb").write(b"RIFF" + struct.pack("<I", 36 + len(d)) + b"WAVEfmt " + struct.pack("<IHHIIHH", 16, 1, 2, 48000, 192000, 4, 16) + b"data" + struct.pack("<I", len(d)) + d)
PY
pw-play --target "$VL_PIPEWIRE_SINK" "$work/tone.wav" &
pids+=($!)
cat > "$work/show.json" <<'JSON'
{"studio": {"resolution": "320x180",
  "sources": [{"id": "scr", "type": "screen", "name": "Desk", "screen": {"kind": "display"}, "sound": true}],
  "scenes": [{"id": "a", "name": "A", "layers": [{"src": "scr", "x": 0, "y": 0, "w": 1, "h": 1}]}],
  "programId": "a", "previewId": "a", "audio": {"master": 100, "order": ["scr"], "inputs": [], "music": []}}}
JSON
VL_DATA_DIR="$work/data" "$bin" --show "$work/show.json" --audio-log --quit-at 9 > "$work/out" 2>&1 &
run=$!
pids+=($run)
wait_for "$work/out" "Shared sound=" 1 20 || fail "no 'audio out' line with the screen's sound channel" "$work/out"
sleep 1
pw-link -l > "$work/links"
wait "$run"
status=$?
[ "$status" -eq 0 ] || fail "the run ended with status $status" "$work/out"
# What feeds the capture: the player's two ports, nothing of the program's own mixer.
feeds=$(awk '/^varnlight-screen-sound:input_/ { ours = 1; next } /^[^ ]/ { ours = 0 } ours && /\|<-/' "$work/links")
grep -q "^varnlight.mixer:" "$work/links" || fail "the program did not play through the sound server" "$work/links"
echo "$feeds"
[ "$(echo "$feeds" | grep -c 'pw-play')" -eq 2 ] || fail "the player is not linked into the capture" "$work/links"
echo "$feeds" | grep -q 'varnlight.mixer' && fail "the program's own sound is captured back" "$work/links"
grep -E '^audio out .*Shared sound=-?[0-9]+\.[0-9]' "$work/out" | tail -n 2
level=$(grep -oE 'Shared sound=-?[0-9]+\.[0-9]+' "$work/out" | tail -n 1 | cut -d= -f2)
[ -n "$level" ] || fail "no 'audio out' line with the screen's sound channel" "$work/out"
awk -v l="$level" 'BEGIN { exit !(l > -20) }' || fail "the screen's sound channel is silent ($level dBFS)" "$work/out"
echo ok
