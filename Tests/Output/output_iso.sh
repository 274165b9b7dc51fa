#!/usr/bin/env bash
# End to end: "--iso-test" records each camera-like source to its own file (names unique
# without regard to case), each one H.264 stream at its source's size showing that source;
# "--multitrack-test" records the program mix and each channel's own sound to M4A files and
# combines them into one movie with a titled stream per track.
set -uo pipefail
own_display=1
source "$(dirname "$0")/../Support/script.sh"

cat > "$work/iso.json" << 'JSON'
{"studio": {"resolution": "1280x720",
  "sources": [{"id": "c1", "type": "test", "name": "Cam", "hue": 0, "color": "#ff0000"},
              {"id": "c2", "type": "test", "name": "cam", "hue": 240, "color": "#0000ff"},
              {"id": "p", "type": "image", "name": "Still", "path": "/nonexistent.png"}],
  "scenes": [{"id": "a", "name": "Both", "layers": [{"src": "c1", "x": 0, "y": 0, "w": 0.5, "h": 1},
                                                   {"src": "c2", "x": 0.5, "y": 0, "w": 0.5, "h": 1}]}],
  "programId": "a"}}
JSON
out="$(VL_DATA_DIR="$work/data-iso" "$bin" --show "$work/iso.json" --iso-test "$work/iso" 4 2>&1)"
echo "$out" | grep "^iso-test:"
echo "$out" | grep -q '^iso-test: recording \["Cam", "cam"\] in '"$work/iso/Studio ISO " || fail "no recording line"
saved="$(echo "$out" | grep '^iso-test: saved ')" || fail "no saved line"
echo "$saved" | grep -q 'saved 2 in .*: Cam.mp4 1280x720 frames=[0-9]*, cam 2.mp4 1280x720 frames=' || fail "the saved line does not list both files"
echo "$out" | grep "^iso-timing:"
echo "$out" | grep -q "^iso-test: frame clock while recording=true" || fail "no frame clock while recording"
echo "$out" | grep -q "^iso-test: frame clock after stop=false" || fail "no last line, or the frame clock outlived the recording"
[ "$(echo "$out" | grep -c '^iso-timing: .* duplicated=0 ')" -eq 2 ] || fail "a track holds two frames of one time"
dir=$(echo "$saved" | sed -e 's/^iso-test: saved 2 in //' -e 's/: Cam.mp4.*//')
# The red and blue of each picture's centre, as "r b".
centre() { ffmpeg -v error -ss 1 -i "$1" -frames:v 1 -vf "crop=8:8,scale=1:1" -f rawvideo -pix_fmt rgb24 - | od -An -tu1 | awk '{print $1, $3}'; }
for f in "Cam.mp4:red" "cam 2.mp4:blue"; do
  file="$dir/${f%%:*}"; hue="${f##*:}"
  streams=$(ffprobe -v error -show_entries stream=codec_type,codec_name,width,height -of csv=p=0 "$file")
  echo "$file: $streams"
  [ "$streams" = "h264,video,1280,720" ] || fail "$file: not one H.264 stream at 1280x720"
  n=$(ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames -of csv=p=0 "$file")
  [ "${n:-0}" -ge 60 ] || fail "$file: only $n frames"
  rb=$(centre "$file"); echo "$file: centre r b = $rb"
  if [ "$hue" = red ]; then echo "$rb" | awk '{ exit !($1 > $2 + 50) }' || fail "$file is not reddish"
  else echo "$rb" | awk '{ exit !($2 > $1 + 50) }' || fail "$file is not bluish"; fi
done
# A second recording into the same base never reuses the first one's folder or files.
VL_DATA_DIR="$work/data-iso2" "$bin" --show "$work/iso.json" --iso-test "$work/iso" 1 > /dev/null 2>&1
[ "$(ls "$work/iso" | wc -l)" -eq 2 ] || fail "the second recording did not get a folder of its own"

# A show without a camera-like source refuses with one line.
cat > "$work/none.json" << 'JSON'
{"studio": {"resolution": "640x360", "sources": [], "scenes": [{"id": "a", "name": "A", "bg": {"type": "color", "color": "#ff0000"}}], "programId": "a"}}
JSON
out="$(VL_DATA_DIR="$work/data-none" "$bin" --show "$work/none.json" --iso-test "$work/iso-none" 2>&1)"
echo "$out" | grep -q "^iso-test: Nothing to record yet: add a camera, guest or microphone first.$" || fail "no refusal line"

# Multitrack: two video sources playing 440 Hz and 1 kHz.
for f in 440 1000; do
  ffmpeg -v error -y -f lavfi -i "testsrc=size=320x180:rate=30:duration=30" -f lavfi -i "sine=frequency=$f:duration=30" \
    -c:v libx264 -pix_fmt yuv420p -c:a aac -shortest "$work/t$f.mp4" || fail "cannot make the $f Hz clip"
done
cat > "$work/tones.json" << JSON
{"studio": {"resolution": "640x360",
  "sources": [{"id": "a", "type": "video", "name": "Tone A", "path": "$work/t440.mp4", "mode": "loop", "gain": 1},
              {"id": "b", "type": "video", "name": "Tone: B", "path": "$work/t1000.mp4", "mode": "loop", "gain": 1}],
  "scenes": [{"id": "s", "name": "Both", "layers": [{"src": "a", "x": 0, "y": 0, "w": 0.5, "h": 1},
                                                   {"src": "b", "x": 0.5, "y": 0, "w": 0.5, "h": 1}]}],
  "programId": "s", "audio": {"master": 100, "order": ["a", "b"], "inputs": [], "music": []}}}
JSON
out="$(VL_DATA_DIR="$work/data-mt" "$bin" --show "$work/tones.json" --multitrack-test "$work/mt" 6 2>&1)"
echo "$out" | grep -E "^multitrack-test:|multitrack|Multitrack"
echo "$out" | grep -q '^multitrack-test: tracks=\["1 Program", "2 Tone A", "3 Tone: B"\]$' || fail "no tracks line"
echo "$out" | grep -q '^multitrack-test: files=\["01 Program.m4a", "02 Tone A.m4a", "03 Tone_ B.m4a", "Multitrack.mov"\]$' ||
  fail "the stems folder does not hold the three tracks and the movie"
stems="$work/mt/stems"
# Loudness (dB) of a file's sound through a narrow band around a frequency.
band() { ffmpeg -v info -i "$1" -af "bandpass=f=$2:width_type=q:width=8,bandpass=f=$2:width_type=q:width=8,volumedetect" -f null - 2>&1 |
  awk '/mean_volume/ { print $5 }'; }
for f in "02 Tone A.m4a:440:1000" "03 Tone_ B.m4a:1000:440"; do
  file="$stems/${f%%:*}"; rest="${f#*:}"; own="${rest%%:*}"; other="${rest##*:}"
  a=$(band "$file" "$own"); b=$(band "$file" "$other")
  echo "$file: $own Hz $a dB, $other Hz $b dB"
  awk -v a="$a" -v b="$b" 'BEGIN { exit !(a != "" && b != "" && a - b >= 30) }' || fail "$file: its own tone is not 30 dB louder"
done
# The movie carries each stream's title as its handler name.
probe=$(ffprobe -v error -show_entries stream=codec_name:stream_tags=handler_name -of csv=p=0 "$stems/Multitrack.mov")
echo "$probe"
[ "$(echo "$probe" | grep -c '^aac,')" -eq 3 ] || fail "Multitrack.mov does not hold three AAC streams"
for t in "1 Program" "2 Tone A" "3 Tone  B"; do echo "$probe" | grep -q "^aac,$t\$" || fail "no stream titled '$t'"; done
echo ok
