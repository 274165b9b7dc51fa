#!/usr/bin/env bash
# The sources card and its sheets from the command line: a three-source show whose card shows
# red, green and blue thumbnails; the scripted actions; the videos sheet's posters for a real
# clip and a text file named .mp4 and its preview of the clip; a screen source's picture sheet;
# and the deck-folder removal check.
set -euo pipefail
source "$(dirname "$0")/../Support/script.sh"

run() {
  local name="$1"
  shift
  VL_DATA_DIR="$work/$name.data" LIBGL_ALWAYS_SOFTWARE=1 timeout 90 xvfb-run -a -s "-screen 0 1440x1000x24 +extension GLX" \
    "$bin" "$@" > "$work/$name.out" 2>&1 || true
}
need() { grep -q -- "$2" "$work/$1.out" || fail "$1: no line matching: $2" "$work/$1.out"; }

for c in red:ff0000 green:00ff00 blue:0000ff; do
  ffmpeg -loglevel error -f lavfi -i "color=c=0x${c#*:}:s=160x90" -frames:v 1 "$work/${c%%:*}.png"
done
cat > "$work/three.json" <<JSON
{"id":"three","name":"Three","kind":"show","savedAt":0,
 "studio":{"programId":"s1","previewId":"s2",
  "sources":[{"id":"r","type":"image","name":"Red","path":"$work/red.png"},
             {"id":"g","type":"image","name":"Green","path":"$work/green.png"},
             {"id":"b","type":"image","name":"Blue","path":"$work/blue.png"}],
  "scenes":[{"id":"s1","name":"R","layers":[{"id":"L1","src":"r","x":0,"y":0,"w":1,"h":1}]},
            {"id":"s2","name":"G","layers":[{"id":"L2","src":"g","x":0,"y":0,"w":1,"h":1}]},
            {"id":"s3","name":"B","layers":[{"id":"L3","src":"b","x":0,"y":0,"w":1,"h":1}]}]}}
JSON
run card --show "$work/three.json" --window-size 1440x1000 --panel sources --snapshot "$work/s.png" 4 --quit-at 6
need card "^snapshot: $work/s.png$"
# The card's list, right of the monitors and left of the rail.
for rgb in "255 0 0" "0 255 0" "0 0 255"; do
  # shellcheck disable=SC2086
  pct=$(share "$work/s.png" 1030 150 290 200 $rgb)
  [ "$pct" -ge 4 ] || fail "the sources card has no thumbnail of $rgb ($pct%)" "$work/card.out"
done

run actions --show "$work/three.json" --run-actions "0.5:slides;x:video;2:nope" --quit-at 5
need actions "^actions: slides → true$"
need actions "^actions: nope → false$"
grep -q "actions: video" "$work/actions.out" && fail "a step without a number ran" "$work/actions.out"

ffmpeg -loglevel error -f lavfi -i testsrc=size=320x240:rate=25 -t 3 -pix_fmt yuv420p "$work/clip.mp4"
echo "not a video" > "$work/fake.mp4"
mkdir -p "$work/videos.data"
echo '{"ui":{"videos":[{"path":"'"$work"'/clip.mp4","name":"Clip"},{"path":"'"$work"'/fake.mp4","name":"Fake"}]}}' > "$work/videos.data/settings.json"
run videos --show "$work/three.json" --videos-sheet --videos-poster-test --window-size 1440x1000 --snapshot "$work/v.png" 5 --quit-at 7
need videos "^videos: poster ready for clip.mp4$"
need videos "^videos: poster failed for fake.mp4$"
# The chosen clip shows in the sheet's private preview player (its magenta bar), not on air.
pct=$(share "$work/v.png" 312 305 440 250 255 0 255)
[ "$pct" -ge 3 ] || fail "the videos sheet shows no preview of the clip ($pct%)" "$work/videos.out"

# A screen source's picture sheet: its "Share sound" switch shows the record's "sound" (on: green).
cat > "$work/screen.json" <<JSON
{"id":"scr","name":"Screen","kind":"show","savedAt":0,
 "studio":{"programId":"s1","previewId":"",
  "sources":[{"id":"d","type":"screen","name":"Whole screen","screen":{"kind":"display"},"systemPicker":true,"sound":true}],
  "scenes":[{"id":"s1","name":"S","layers":[{"id":"L1","src":"d","x":0,"y":0,"w":1,"h":1}]}]}}
JSON
run screen --show "$work/screen.json" --picture d --window-size 1440x1000 --snapshot "$work/sheet.png" 4 --quit-at 6
need screen "^snapshot: $work/sheet.png$"
pct=$(share "$work/sheet.png" 765 369 30 12 48 209 88)
[ "$pct" -ge 25 ] || fail "the screen's sheet shows no Share sound switch turned on ($pct%)" "$work/screen.out"

run remove --slides-remove-test
for id in "" ".." "../.." "a/b" "./" "wp53-keep/.."; do
  grep -A1 -F -x "slides: not deleting the deck folder for id “$id”" "$work/remove.out" |
    grep -q -F -x "slides-remove-test: id “$id” deleted=false" || fail "id “$id” not refused in order" "$work/remove.out"
done
need remove "^slides-remove-test: entries before=\([0-9]*\) after=\1 slidesDir=true keep=true$"
need remove "^slides-remove-test: id “wp53-gone” deleted=true left=false$"
echo "sources switches: ok"
