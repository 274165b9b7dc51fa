#!/usr/bin/env bash
# End to end: the encoder ingest puts an outside RTMP encoder on the output in place of the
# program. A blue show records black until a red encoder publishes, then red; when the encoder
# stops, the log says so, the recording goes on, and the next (green) encoder is picked up.
set -uo pipefail
own_display=1
source "$(dirname "$0")/../Support/script.sh"
export VL_OUTPUT_SIZE=640x360
port=$((20000 + $$ % 20000))
cat > "$work/blue.json" << 'JSON'
{"id": "blue", "name": "Blue", "kind": "show", "studio": {"resolution": "640x360", "sources": [],
 "scenes": [{"id": "a", "name": "Blue", "bg": {"type": "color", "color": "#0000ff"}}], "programId": "a"}}
JSON
VARNLIGHT_INGEST_PORT=$port VL_DATA_DIR="$work/data" "$bin" --show "$work/blue.json" --output-log --capture rtmp \
  --record "$work/r.mp4" 14 > "$work/app.log" 2>&1 &
app=$!; pids+=($app)
publish() {  # colour, seconds
  ffmpeg -v error -re -f lavfi -i "color=$1:size=320x240:rate=30:duration=$2" -f lavfi -i "sine=frequency=440:duration=$2" \
    -c:v libx264 -pix_fmt yuv420p -g 30 -c:a aac -f flv "rtmp://127.0.0.1:$port/live" > "$work/pub-$1.log" 2>&1 &
  pub=$!; pids+=($pub)
  wait "$pub" || fail "the $1 encoder could not publish" "$work/pub-$1.log" "$work/app.log"
}
sleep 2
publish red 6
wait_for "$work/app.log" "output\[source\] The encoder stopped publishing; waiting for it" 1 10 ||
  fail "no line for the encoder leaving" "$work/app.log"
sleep 1.5  # the listener is started again 0.5 s after the child ended
publish green 6
wait "$app"
grep "^output\[source\]\|^record:" "$work/app.log"
grep -q "^output\[source\] Encoder ingest started" "$work/app.log" || fail "the ingest did not start" "$work/app.log"
[ -s "$work/r.mp4" ] || fail "no recording" "$work/app.log"
# The colour of the picture's centre at a second of the recording, as "r g b".
centre() { ffmpeg -v error -ss "$2" -i "$1" -frames:v 1 -vf "crop=8:8,scale=1:1" -f rawvideo -pix_fmt rgb24 - | od -An -tu1 | awk '{print $1, $2, $3}'; }
first=$(centre "$work/r.mp4" 0.2); echo "before the encoder: r g b = $first"
echo "$first" | awk '{ exit !($3 < 60) }' || fail "the program showed before the encoder published"
red=$(centre "$work/r.mp4" 5); echo "while the first encoder publishes: r g b = $red"
echo "$red" | awk '{ exit !($1 > 200 && $2 < 60 && $3 < 60) }' || fail "the recording does not show the encoder's red picture"
green=$(centre "$work/r.mp4" 12.5); echo "while the second encoder publishes: r g b = $green"
echo "$green" | awk '{ exit !($1 < 60 && $2 > 100 && $3 < 60) }' || fail "the recording does not show the next encoder's green picture"
sound=$(ffmpeg -v info -ss 3 -t 3 -i "$work/r.mp4" -map 0:a -af volumedetect -f null - 2>&1 | grep mean_volume)
echo "$sound"
echo "$sound" | awk '{ exit !($5 > -40) }' || fail "the encoder's sound did not reach the recording"
echo "ok"
