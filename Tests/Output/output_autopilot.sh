#!/usr/bin/env bash
# End to end: a stream of noise through an upload link slower than the stream (a throttling
# proxy in front of a real ffmpeg RTMP listener) makes the autopilot lower the bitrate and say so.
set -uo pipefail
own_display=1
source "$(dirname "$0")/../Support/script.sh"
export VL_OUTPUT_SIZE=640x360 VL_DATA_DIR="$work/data"
port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
ffmpeg -v error -y -f lavfi -i "nullsrc=s=320x180:r=30,geq=random(1)*255:128:128" -t 4 -c:v libx264 -preset ultrafast \
  -g 30 -pix_fmt yuv420p "$work/noise.mp4" || fail "cannot make the noise clip"
cat > "$work/noise.json" << EOF2
{"id": "noise", "name": "Noise", "kind": "show", "studio": {"resolution": "640x360",
 "sources": [{"id": "v", "type": "video", "name": "Noise", "path": "$work/noise.mp4", "mode": "loop"}],
 "scenes": [{"id": "a", "name": "Noise", "layers": [{"id": "l", "src": "v", "x": 0, "y": 0, "w": 1, "h": 1}]}],
 "programId": "a"}}
EOF2
server=$(port); proxy=$(port)
ffmpeg -nostdin -v error -listen 1 -f flv -i "rtmp://127.0.0.1:$server/live/k" -c copy -y "$work/got.flv" &
pids+=($!)
python3 "$(dirname "$0")/throttle_proxy.py" "$proxy" "$server" 1500 &
pids+=($!)
sleep 0.5
timeout 90 "$bin" --show "$work/noise.json" --output-log --rtmp-test "rtmp://127.0.0.1:$proxy/live/k" 40 > "$work/out" 2>&1
grep -E "output\[autopilot\]|rtmp-test:" "$work/out"
grep -qxF "output[autopilot] Your upload is struggling: picture quality lowered to 4.5 Mbps so viewers keep watching smoothly." "$work/out" \
  || fail "no autopilot step down" "$work/out"
grep -q "^output\[output\] Bitrate 4500 kbps$" "$work/out" || fail "the encoder was not changed" "$work/out"
echo "ok"
