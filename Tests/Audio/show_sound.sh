#!/usr/bin/env bash
# The running program gives the mixer the show's channels: a show whose program scene holds a
# video with a tone, started with --audio-log on the null device, logs "audio out" lines that name
# the video's channel with a level, and the quit switch ends the run cleanly.
set -euo pipefail
source "$(dirname "$0")/../Support/script.sh"
export QT_QPA_PLATFORM=offscreen

ffmpeg -v error -f lavfi -i "testsrc=size=320x180:rate=30:duration=20" -f lavfi -i "sine=frequency=440:duration=20" \
  -c:v libx264 -pix_fmt yuv420p -c:a aac -shortest "$work/tone.mp4"
cat > "$work/show.json" <<JSON
{"studio": {
  "resolution": "640x360",
  "sources": [{"id": "vid1", "type": "video", "name": "ToneClip", "path": "$work/tone.mp4", "mode": "loop", "gain": 1}],
  "scenes": [{"id": "sc1", "name": "One", "layers": [{"src": "vid1", "x": 0, "y": 0, "w": 1, "h": 1}]}],
  "programId": "sc1", "previewId": "sc1",
  "audio": {"master": 100, "order": ["vid1"], "inputs": [], "music": []}
}}
JSON

VL_AUDIO_BACKEND=null VL_DATA_DIR="$work/data" "$bin" --show "$work/show.json" --audio-log --quit-at 6 \
  >"$work/out" 2>&1 &
pid=$!
pids+=($pid)
status=0
wait "$pid" || status=$?
if [ "$status" -ne 0 ]; then
  echo "FAIL: the run ended with status $status"
  cat "$work/out"
  exit 1
fi
# The channel carries the clip's sound: its name with a level in dBFS on some line.
if ! grep -E '^audio out .* ToneClip=-?[0-9]+\.[0-9]' "$work/out" >/dev/null; then
  echo "FAIL: no 'audio out' line with the clip's channel"
  cat "$work/out"
  exit 1
fi
grep '^audio out ' "$work/out"
