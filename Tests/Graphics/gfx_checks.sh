#!/usr/bin/env bash
# The graphics check switches end to end on a flat 1280x720 show: a lower third put on air and
# snapped, the same show with nothing on air, and a snapshot into a folder that does not exist.
set -euo pipefail
own_display=1
source "$(dirname "$0")/../Support/script.sh"
probe() { python3 "$VL_SOURCE_DIR/Tests/Support/png_probe.py" "$@"; }
run() {  # run <name> <args…>: a fresh data folder, the program until it quits, its lines in $work/out
  export VL_DATA_DIR="$work/data-$1"
  shift
  local status=0
  timeout 60 "$bin" --show "$work/show.json" "$@" > "$work/out" 2> "$work/err" || status=$?
  [ "$status" -eq 0 ] || fail "run ended with status $status" "$work/out" "$work/err"
}
need() { grep -qxF -- "$1" "$work/out" || fail "missing line: $1" "$work/out" "$work/err"; }
# at_least <share> <file> <x0> <y0> <x1> <y1> <colour> <tolerance> <what>
at_least() {
  local got
  got=$(probe "$2" share "$3" "$4" "$5" "$6" "$7" "$8")
  python3 -c "import sys; sys.exit(0 if $got >= $1 else 1)" || fail "$9: only $got of the box is #$7"
}

ffmpeg -loglevel error -f lavfi -i color=c=0xffcc00:size=200x100 -frames:v 1 "$work/logo.png"
cat > "$work/show.json" <<JSON
{"studio": {
  "resolution": "1280x720",
  "sources": [],
  "scenes": [{"id": "s1", "name": "One", "bg": {"from": "#3366cc", "to": "#3366cc"}, "layers": []}],
  "programId": "s1", "previewId": "s1",
  "lower": {"name": "Bartholomew Jones", "title": "Pastor"},
  "ticker": {"text": "Welcome to the evening service", "bg": "#c8102e"},
  "banner": {"text": "Live from the main hall"},
  "logo": {"path": "$work/logo.png", "size": 12},
  "side": {"text": "For God so loved the world", "sub": "John 3:16", "style": "side", "size": "third"}
}}
JSON

# The classic card's dark at the bottom left, the scene colour above it.
run lower --gfx-on lower --gfx-snap "$work/lt.png" 4 --gfx-quit 6
need "gfx: wrote $work/lt.png"
at_least 0.6 "$work/lt.png" 77 590 192 634 0f1728 14 "lower-third card"
at_least 1 "$work/lt.png" 0 0 1280 360 3366cc 4 "scene above the lower third"

# Nothing on air: the whole picture is the scene.
run plain --gfx-snap "$work/plain.png" 4 --gfx-quit 6
need "gfx: wrote $work/plain.png"
at_least 1 "$work/plain.png" 0 0 1280 720 3366cc 4 "scene without graphics"

# A snapshot that cannot be written says why, and the run ends as planned.
run missing --gfx-snap "$work/none/x.png" 2 --gfx-quit 4
grep -q "^gfx: snapshot failed $work/none/x.png: " "$work/out" || fail "no failure line" "$work/out"
# Ticker band along the bottom 58/1080 of the height, the logo filling its top-right box, the
# banner's dark box above the band.
run tbl --gfx-on ticker,banner,logo --gfx-snap "$work/tbl.png" 4 --gfx-quit 6
need "gfx: wrote $work/tbl.png"
at_least 0.8 "$work/tbl.png" 0 682 1280 720 be1537 10 "ticker band"
at_least 0.98 "$work/tbl.png" 1096 34 1246 107 f5c70a 8 "logo box"
at_least 0.6 "$work/tbl.png" 70 634 300 668 141a2b 16 "banner box"
at_least 1 "$work/tbl.png" 0 300 1280 600 3366cc 4 "scene between"

# Captions near the bottom centre, the viewer badge top right, the comment card from 56 % down.
run audience --gfx-on "caption:Hello there,viewers:1200,comment:Ann|Great service" --gfx-snap "$work/aud.png" 4 --gfx-quit 6
need "gfx: wrote $work/aud.png"
at_least 0.6 "$work/aud.png" 545 622 735 668 0e1d39 10 "caption box"
at_least 0.5 "$work/aud.png" 1090 26 1245 54 162546 10 "viewer badge"
at_least 0.6 "$work/aud.png" 540 405 740 492 122447 10 "comment card"
at_least 1 "$work/aud.png" 0 0 1000 400 3366cc 4 "scene above the card"

# The side panel's reveal: the accent bar at 74 % of the height from 110/1080 of it, the text above.
run reveal --gfx-on "reveal:Grace and peace|John 1:16" --gfx-snap "$work/rev.png" 4 --gfx-quit 6
need "gfx: wrote $work/rev.png"
at_least 0.9 "$work/rev.png" 76 532 200 534 d4b26a 8 "reveal bar"
at_least 1 "$work/rev.png" 0 0 1280 300 3366cc 4 "scene above the reveal"

# The show's side panel: its third of the width on the right in the grid panel's charcoal.
run side --gfx-on side --gfx-snap "$work/side.png" 4 --gfx-quit 6
need "gfx: wrote $work/side.png"
at_least 0.85 "$work/side.png" 880 10 1270 200 3a3e41 8 "side panel"
at_least 1 "$work/side.png" 0 0 840 720 3366cc 4 "scene beside the panel"

# The lower-third tour: one picture a design, then the ordinary quit.
run tour --gfx-on lower --gfx-lt-tour "$work/tour"
[ "$(ls "$work/tour" | wc -l)" -eq 14 ] || fail "tour wrote $(ls "$work/tour" | wc -l) files" "$work/out"
for f in lt-00-classic.png lt-06-executive.png lt-13-pill.png; do need "gfx: wrote $work/tour/$f"; done
# The scene tour: one picture a scene that is not a playlist, named after the scene.
cat > "$work/tour.json" <<JSON
{"studio": {"resolution": "640x360", "sources": [],
  "scenes": [{"id": "a", "name": "Main stage: 2", "bg": {"from": "#3366cc", "to": "#3366cc"}, "layers": []},
             {"id": "p", "name": "List", "kind": "playlist", "items": [{"sceneId": "a"}]},
             {"id": "b", "name": "Close", "bg": {"from": "#cc3333", "to": "#cc3333"}, "layers": []}],
  "programId": "b", "previewId": "a"}}
JSON
VL_DATA_DIR="$work/data-scenes" timeout 60 "$bin" --show "$work/tour.json" --gfx-tour "$work/scenes" 1 > "$work/out" 2> "$work/err" ||
  fail "scene tour failed" "$work/out" "$work/err"
[ "$(ls "$work/scenes" | tr '\n' ' ')" = "00-Main_stage__2.png 01-Close.png " ] || fail "scene tour wrote: $(ls "$work/scenes")"
at_least 1 "$work/scenes/00-Main_stage__2.png" 0 0 640 360 3366cc 4 "first tour scene"
at_least 1 "$work/scenes/01-Close.png" 0 0 640 360 cc3333 4 "second tour scene"
echo "gfx checks: ok"
