#!/usr/bin/env bash
# End to end: picture and sound stay in step through the program. A clip with a white frame and
# the onset of a 1 kHz tone on every second plays full frame on program; it is recorded (Matroska,
# fragmented MP4, HEVC in MP4) and streamed to a local RTMP listener, and every flash is measured
# against its tone in what was written. With PIPEWIRE=1 in the environment the sound goes
# through a sound-server daemon of the test's own instead of the null device.
set -uo pipefail
own_display=1
source "$(dirname "$0")/../Support/script.sh"
export VL_OUTPUT_SIZE=640x360
check="$VL_BIN/vl_sync_check"
secs=${VL_SYNC_SECS:-20}
limits=(20 10 3)  # every offset, the mean (ms), the intervals' distance from 1 s (ms)

"$check" clip "$work/clip.mov" $((secs + 12)) || fail "cannot make the sync clip"
cat > "$work/sync.json" << JSON
{"studio": {"resolution": "640x360",
  "sources": [{"id": "v", "type": "video", "name": "Sync", "path": "$work/clip.mov", "mode": "loop", "gain": 1}],
  "scenes": [{"id": "a", "name": "Sync", "layers": [{"src": "v", "x": 0, "y": 0, "w": 1, "h": 1}]}],
  "programId": "a", "audio": {"master": 100, "order": ["v"], "inputs": [], "music": []}}}
JSON

measure() {  # file label
  echo "--- $2"
  "$check" analyse "$1" "${limits[@]}" || fail "$2: picture and sound are not in step"
}
record() {  # file label [switches…]
  local out
  out="$(VL_DATA_DIR="$work/data-$2" "$bin" --show "$work/sync.json" --record "$1" "$secs" "${@:3}" 2>&1)"
  echo "$out" | grep "^record:" || { echo "$out" | tail -20; fail "$2: no record line"; }
  if [ -n "${PIPEWIRE:-}" ] && echo "$out" | grep -q "no sound server answers"; then
    fail "$2: the program did not reach the sound server"
  fi
  measure "$1" "$2"
}

if [ -n "${PIPEWIRE:-}" ]; then
  record "$work/pw.mkv" pipewire
  echo ok
  exit 0
fi
export VL_AUDIO_BACKEND=null
record "$work/s.mkv" mkv
record "$work/s.mp4" mp4
record "$work/h.mp4" hevc --record-hevc

port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
ffmpeg -nostdin -hide_banner -loglevel error -listen 1 -f flv -i "rtmp://127.0.0.1:$port/live/k" -c copy -y "$work/s.flv" &
listener=$!; pids+=($listener); sleep 0.5
out="$(VL_DATA_DIR="$work/data-rtmp" "$bin" --show "$work/sync.json" --rtmp-test "rtmp://127.0.0.1:$port/live/k" "$secs" 2>&1)"
echo "$out" | grep "rtmp-test:"
for _ in $(seq 50); do kill -0 "$listener" 2> /dev/null || break; sleep 0.1; done
measure "$work/s.flv" rtmp
echo ok
