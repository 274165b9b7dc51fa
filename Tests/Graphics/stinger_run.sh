#!/usr/bin/env bash
# A stinger transition end to end: a VP9 clip with alpha (left half green, right half clear)
# chosen by the engine script plays over the take; half-way the outgoing scene shows through
# the clear half, and afterwards the incoming scene is on program.
set -euo pipefail
own_display=1
source "$(dirname "$0")/../Support/script.sh"
probe() { python3 "$VL_SOURCE_DIR/Tests/Support/png_probe.py" "$@"; }
near() {  # near <file> <x> <y> <r g b>
  local got
  got=$(probe "$1" at "$2" "$3")
  python3 -c "import sys; a=[int(v) for v in '$got'.split()]; b=[int(v) for v in '$4'.split()]; sys.exit(0 if all(abs(p-q)<=6 for p,q in zip(a,b)) else 1)" ||
    fail "$1 at $2,$3 is $got, not $4"
}

ffmpeg -loglevel error -f lavfi \
  -i "color=c=0x00ff00:size=320x180:rate=30:duration=2,format=rgba,geq=r='r(X,Y)':g='g(X,Y)':b='b(X,Y)':a='if(lt(X,W/2),255,0)'" \
  -c:v libvpx-vp9 -pix_fmt yuva420p -auto-alt-ref 0 "$work/wipe.webm"
cat > "$work/show.json" <<JSON
{"studio": {
  "resolution": "1280x720",
  "sources": [],
  "scenes": [{"id": "s1", "name": "One", "bg": {"from": "#3366cc", "to": "#3366cc"}, "layers": []},
             {"id": "s2", "name": "Two", "bg": {"from": "#cc3333", "to": "#cc3333"}, "layers": []}],
  "programId": "s1", "previewId": "s2",
  "stingers": [{"id": "s1", "name": "Wipe", "path": "$work/wipe.webm", "cutMs": null}]
}}
JSON
VL_DATA_DIR="$work/data" timeout 60 "$bin" --show "$work/show.json" \
  --eng-script "1:stinger=s1;1:type=stinger;2:take;2.4:log;2.5:snap=$work/mid.png;5:snap=$work/end.png;5.5:quit" \
  > "$work/out" 2> "$work/err" || fail "run failed" "$work/out" "$work/err"
grep -q "^eng: stinger Wipe playing=1" "$work/out" || fail "the stinger did not play" "$work/out"
grep -qxF "eng: wrote $work/mid.png" "$work/out" || fail "no mid-way picture" "$work/out"
near "$work/mid.png" 100 360 "0 255 0"
near "$work/mid.png" 1000 360 "51 102 204"
near "$work/end.png" 100 360 "204 51 51"
near "$work/end.png" 1000 360 "204 51 51"
echo "stinger run: ok"
