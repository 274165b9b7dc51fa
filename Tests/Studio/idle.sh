#!/usr/bin/env bash
# The studio at rest: on a show of three still pictures, --idle-test finds no render pass, no
# picture put up and no read-back once the window has settled. With a looping clip on Program
# the program monitor follows the clip, at most at the output's 30 pictures a second although
# the clip has 60, while the preview monitor of a still scene puts up none.
own_display=1 own_screen=1440x1000x24
set -euo pipefail
source "$(dirname "$0")/../Support/script.sh"

for c in red green blue; do
  ffmpeg -loglevel error -f lavfi -i "color=$c:s=320x180" -frames:v 1 "$work/$c.png"
done
ffmpeg -loglevel error -f lavfi -i "testsrc=s=320x180:r=60:d=4" -c:v libx264 -preset ultrafast -g 60 "$work/clip.mp4"

# show <name> <first source>: three scenes, the first on Program and the second in Preview.
show() {
  cat > "$work/$1.json" <<JSON
{"id":"$1","name":"$1","kind":"show","savedAt":0,
 "studio":{"resolution":"640x360","programId":"s1","previewId":"s2",
  "sources":[$2,{"id":"g","type":"image","name":"Green","path":"$work/green.png"},{"id":"b","type":"image","name":"Blue","path":"$work/blue.png"}],
  "scenes":[{"id":"s1","name":"One","layers":[{"id":"L1","src":"a","x":0,"y":0,"w":1,"h":1,"fit":"cover"}]},
            {"id":"s2","name":"Two","layers":[{"id":"L2","src":"g","x":0,"y":0,"w":1,"h":1,"fit":"cover"}]},
            {"id":"s3","name":"Three","layers":[{"id":"L3","src":"b","x":0,"y":0,"w":1,"h":1,"fit":"cover"}]}]}}
JSON
}
show stills '{"id":"a","type":"image","name":"Red","path":"'"$work"'/red.png"}'
show clip '{"id":"a","type":"video","name":"Clip","path":"'"$work"'/clip.mp4","mode":"loop"}'

# idle <name> <switches…>: runs the show until its idle-test lines are out.
idle() {
  local name="$1"
  shift
  VL_DATA_DIR="$work/$name.data" LIBGL_ALWAYS_SOFTWARE=1 timeout 120 "$bin" --show "$work/$name.json" --window-size 1440x1000 "$@" \
    > "$work/$name.out" 2>&1 &
  local pid=$!
  pids+=("$pid")
  wait_for "$work/$name.out" "^idle-test: presented" 1 100 || fail "no idle-test lines" "$work/$name.out"
  kill "$pid" 2> /dev/null || true
  wait "$pid" 2> /dev/null || true
}

idle stills --idle-test 10
grep -qx "idle-test: passes=0 presents=0 readbacks=0" "$work/stills.out" || fail "the still show drew at rest" "$work/stills.out"

idle clip --idle-test 5
line=$(grep "^idle-test: presented" "$work/clip.out")
[[ "$line" =~ pgm=([0-9]+)\ pvw=([0-9]+) ]] || fail "no monitor counts: $line" "$work/clip.out"
pgm=${BASH_REMATCH[1]} pvw=${BASH_REMATCH[2]}
echo "looping clip: the program monitor put up $pgm pictures in 5 s, the preview $pvw"
[ "$pvw" -eq 0 ] || fail "the preview of a still scene put up pictures" "$work/clip.out"
[ "$pgm" -gt 0 ] || fail "the program monitor did not follow the clip" "$work/clip.out"
# At most 30 a second, with one frame of slack at each end of the measured stretch.
[ "$pgm" -le 152 ] || fail "the program monitor went above the output's rate" "$work/clip.out"
echo "ok"
