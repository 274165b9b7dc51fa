#!/usr/bin/env bash
# End to end: recordings in Matroska (through ffmpeg) and MP4 (in-process) have picture and
# sound starting together, and an MP4 recording survives the program being killed.
set -uo pipefail
own_display=1
source "$(dirname "$0")/../Support/script.sh"
export VL_OUTPUT_SIZE=640x360
start_of() { ffprobe -v error -select_streams "$2" -show_entries stream=start_time -of csv=p=0 "$1"; }
# The red and green of the picture's centre at second 5, as "r g".
centre() { ffmpeg -v error -ss 5 -i "$1" -frames:v 1 -vf "crop=8:8,scale=1:1" -f rawvideo -pix_fmt rgb24 - | od -An -tu1 | awk '{print $1, $2}'; }
# A show whose program is plain red: the recordings must carry the program, not a test picture.
cat > "$work/red.json" << 'EOF'
{"id": "red", "name": "Red", "kind": "show", "studio": {"resolution": "640x360", "sources": [],
 "scenes": [{"id": "a", "name": "Red", "bg": {"type": "color", "color": "#ff0000"}}], "programId": "a"}}
EOF

for ext in mkv mp4; do
  out="$(VL_DATA_DIR="$work/data-$ext" "$bin" --show "$work/red.json" --record "$work/r.$ext" 10 2>&1)"
  echo "$out" | grep "^record:" || { echo "$out" | tail -20; fail "$ext: no record line"; }
  [ -s "$work/r.$ext" ] || fail "$ext: no file"
  v=$(start_of "$work/r.$ext" v:0); a=$(start_of "$work/r.$ext" a:0)
  echo "$ext: video starts $v, audio starts $a"
  awk -v v="$v" -v a="$a" 'BEGIN { d = v - a; if (d < 0) d = -d; exit !(v != "" && a != "" && d <= 0.05) }' ||
    fail "$ext: picture and sound start more than 50 ms apart"
  n=$(ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames -of csv=p=0 "$work/r.$ext")
  [ "$n" -ge 250 ] || fail "$ext: only $n frames"
  rg=$(centre "$work/r.$ext"); echo "$ext: centre r g = $rg"
  echo "$rg" | awk '{ exit !($1 > 200 && $2 < 60) }' || fail "$ext: the recording does not show the red program"
done

# HEVC: the recording encodes the converted program pictures itself.
out="$(VL_DATA_DIR="$work/data-hevc" "$bin" --show "$work/red.json" --record "$work/h.mp4" 8 --record-hevc 2>&1)"
echo "$out" | grep "^record:" || { echo "$out" | tail -20; fail "hevc: no record line"; }
codec=$(ffprobe -v error -select_streams v:0 -show_entries stream=codec_name -of csv=p=0 "$work/h.mp4")
[ "$codec" = "hevc" ] || fail "hevc: the video is '$codec'"
v=$(start_of "$work/h.mp4" v:0); a=$(start_of "$work/h.mp4" a:0)
echo "hevc: video starts $v, audio starts $a"
awk -v v="$v" -v a="$a" 'BEGIN { d = v - a; if (d < 0) d = -d; exit !(v != "" && a != "" && d <= 0.05) }' ||
  fail "hevc: picture and sound start more than 50 ms apart"
rg=$(centre "$work/h.mp4"); echo "hevc: centre r g = $rg"
echo "$rg" | awk '{ exit !($1 > 200 && $2 < 60) }' || fail "hevc: the recording does not show the red program"

# The mixer's program mix is what the recording hears: a show playing a 440 Hz tone records it
# without gaps (beyond the first few milliseconds).
ffmpeg -v error -y -f lavfi -i "testsrc=size=320x180:rate=30:duration=20" -f lavfi -i "sine=frequency=440:duration=20" \
  -c:v libx264 -pix_fmt yuv420p -c:a aac -shortest "$work/tone.mp4" || fail "cannot make the tone clip"
cat > "$work/tone.json" << EOF
{"studio": {"resolution": "640x360",
  "sources": [{"id": "v", "type": "video", "name": "Tone", "path": "$work/tone.mp4", "mode": "loop", "gain": 1}],
  "scenes": [{"id": "a", "name": "Tone", "layers": [{"src": "v", "x": 0, "y": 0, "w": 1, "h": 1}]}],
  "programId": "a", "audio": {"master": 100, "order": ["v"], "inputs": [], "music": []}}}
EOF
out="$(VL_DATA_DIR="$work/data-tone" "$bin" --show "$work/tone.json" --record "$work/tone-rec.mp4" 6 2>&1)"
echo "$out" | grep "^record:" | grep -q "audioTap=true" || { echo "$out" | tail -20; fail "the recording did not take the mixer's sound"; }
sound=$(ffmpeg -v info -i "$work/tone-rec.mp4" -map 0:a -af "volumedetect,silencedetect=n=-40dB:d=0.02" -f null - 2>&1)
echo "$sound" | grep -E "mean_volume|silence_start"
echo "$sound" | awk '/mean_volume/ { exit !($5 > -35) }' || fail "the recording's sound is too quiet"
echo "$sound" | awk '/silence_start/ && $5 > 0.1 { bad = 1 } END { exit bad }' || fail "the recording's sound has gaps"

# A name in use is never overwritten: the second recording gets "-2".
VL_DATA_DIR="$work/data-again" "$bin" --record "$work/r.mkv" 2 > /dev/null 2>&1
[ -s "$work/r-2.mkv" ] || fail "second recording did not get its own name"

# kill -9 in the middle of an MP4 recording: what was written still plays.
VL_DATA_DIR="$work/data-kill" "$bin" --record "$work/k.mp4" 30 > "$work/kill.log" 2>&1 &
app=$!; pids+=($app)
for _ in $(seq 1 200); do [ "$(stat -c %s "$work/k.mp4" 2>/dev/null || echo 0)" -gt 8000 ] && break; sleep 0.1; done
sleep 3
kill -9 "$app"; wait "$app" 2>/dev/null
n=$(ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames -of csv=p=0 "$work/k.mp4")
echo "killed mp4: $n frames"
[ -n "$n" ] && [ "$n" -gt 30 ] || fail "killed MP4 does not play"
# Only the fragment being written at the kill may be cut short; everything before it decodes.
decoded=$(ffmpeg -v quiet -i "$work/k.mp4" -map 0:v -f framecrc - 2>/dev/null | grep -c "^0,")
echo "killed mp4: $decoded frames decoded"
[ "$decoded" -gt 30 ] || fail "killed MP4 does not decode"
echo ok
