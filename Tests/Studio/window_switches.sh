#!/usr/bin/env bash
# The studio window from the command line: the zoom line of a large window, the toolbar's tile
# state line, and a window picture
# of a show with a red program and a blue preview, read back from the PNG; an unwritable path
# says the picture failed.
set -euo pipefail
source "$(dirname "$0")/../Support/script.sh"

# run <name> <screen> <switches…>: one short run under its own 24-bit screen.
run() {
  local name="$1" screen="$2"
  shift 2
  VL_DATA_DIR="$work/$name.data" LIBGL_ALWAYS_SOFTWARE=1 timeout 90 xvfb-run -a -s "-screen 0 ${screen}x24 +extension GLX" \
    "$bin" "$@" > "$work/$name.out" 2>&1 || true
}

run zoom 3000x2100 --window-size 2880x2000 --zoom-print 2 --quit-at 4
grep -q "^zoom: mode=scale zoom=2.000 page=1440x.* brand x=16$" "$work/zoom.out" || fail "no zoom line at 2.0" "$work/zoom.out"

run tiles 1440x1000 --tile-state 2 --tile-menu Prompter 2 --quit-at 4
grep -qx 'tile-state Mixer: title=Mixer on=true hidden=false menu=false tip="Show or hide the audio mixer · A"' "$work/tiles.out" ||
  fail "no Mixer tile state" "$work/tiles.out"
grep -qx "tile-menu Prompter: wired=true" "$work/tiles.out" || fail "Prompter menu not wired" "$work/tiles.out"

cat > "$work/abc.json" <<'JSON'
{"id":"abc","name":"ABC","kind":"show","savedAt":0,
 "studio":{"programId":"a","previewId":"b","sources":[],
  "scenes":[{"id":"a","name":"A"},{"id":"b","name":"B"},{"id":"c","name":"C"}]}}
JSON
run keys 1440x1000 --show "$work/abc.json" --eng-script "2:key=shift+return;3:key=3" --quit-at 5
grep -qx "eng: key shift+return trans=false programChanged=true previewChanged=true" "$work/keys.out" || fail "Shift+Return did not cut" "$work/keys.out"
grep -qx "eng: key 3 trans=false programChanged=false previewChanged=true" "$work/keys.out" || fail "3 did not preview" "$work/keys.out"

# The tile state line reads the window: nothing featured, the open sheet by its kind (none, then
# the slides sheet); fields whose owners are not built yet (music bed, lyrics) are left out.
run tileclick 1440x1000 --show "$work/abc.json" --tile-click Mixer 1 --quit-at 3
state="program=a preview=b slot-main=off slot-scripture=off presenting=none"
grep -qx "tile Mixer before: $state sheet=none hidden=false" "$work/tileclick.out" || fail "no tile-click line" "$work/tileclick.out"
run tilesheet 1440x1000 --show "$work/abc.json" --sheet slides --tile-click Mixer 3 --quit-at 5
grep -qx "tile Mixer before: $state sheet=SlidesSheet hidden=false" "$work/tilesheet.out" || fail "the open sheet not read" "$work/tilesheet.out"
grep -qx "tile Mixer: $state sheet=SlidesSheet" "$work/tilesheet.out" || fail "no line after the click" "$work/tilesheet.out"

# Scripted keys and clicks, and the side panel sliding in 24 points from the right.
run motion 1440x1000 --show "$work/abc.json" --panel-anim chat --key-at 3 1 --click-at "100,200;7" --quit-at 5
grep -qx "key 3: preview=“C” view=studio folder=-" "$work/motion.out" || fail "--key-at 3 did not preview C" "$work/motion.out"
grep -q "^click-at 100,200: hit .* chain .*StudioView" "$work/motion.out" || fail "no click-at line" "$work/motion.out"
grep -q "^click-at 7:" "$work/motion.out" && fail "a group of one number clicked" "$work/motion.out"
start=$(sed -n 's/^panel-anim t=0.00 x=\([0-9]*\) final=\([0-9]*\) .*/\1 \2/p' "$work/motion.out")
end=$(sed -n 's/^panel-anim t=0.40 x=\([0-9]*\) final=\([0-9]*\) .*/\1 \2/p' "$work/motion.out")
[ -n "$start" ] && [ "$(echo "$start" | awk '{ print $1 - $2 }')" = 24 ] || fail "the panel did not start 24 points out" "$work/motion.out"
[ -n "$end" ] && [ "$(echo "$end" | awk '{ print $1 - $2 }')" = 0 ] || fail "the panel did not arrive" "$work/motion.out"

run morph 1440x1000 --show "$work/abc.json" --key-at esc 1 --quit-at 3
grep -q "^view-morph: streamer from (.*) to (.*) scale .*×.* rise 1$" "$work/morph.out" || fail "no view-morph line" "$work/morph.out"

run popout 1440x1000 --scenes-popout --popout-snapshot "$work/pop.png" --quit-at 6
grep -qx "popout-snapshot: $work/pop.png" "$work/popout.out" || fail "no popout snapshot line" "$work/popout.out"
[ -s "$work/pop.png" ] || fail "no popout picture written" "$work/popout.out"
run nopop 1440x1000 --popout-snapshot "$work/nopop.png" --quit-at 6
grep -qx "popout-snapshot: Scenes is not detached" "$work/nopop.out" || fail "snapshot of a docked scenes card" "$work/nopop.out"

run mixer 1440x1000 --mixer-key-test --quit-at 6
for want in "mixer-key-test detach: detached=true open=true saved=nil" "mixer-key-test A: detached=false open=false saved=false" \
  "mixer-key-test A again: detached=true open=true saved=true"; do
  grep -qx "$want" "$work/mixer.out" || fail "missing: $want" "$work/mixer.out"
done

red_blue_show
run shot 1440x1000 --show "$work/rb.json" --window-size 1440x1000 --snapshot "$work/w.png" 3 --quit-at 5
grep -qx "snapshot: $work/w.png" "$work/shot.out" || fail "no snapshot line" "$work/shot.out"
[ -s "$work/w.png" ] || fail "no picture written" "$work/shot.out"

red=$(share "$work/w.png" 562 152 442 249 255 0 0)
blue=$(share "$work/w.png" 12 152 442 249 0 0 255)
[ "$red" -ge 90 ] || fail "program box is $red% red" "$work/shot.out"
[ "$blue" -ge 90 ] || fail "preview box is $blue% blue" "$work/shot.out"

# --view streamer covers the monitors; --panel none gives the centre the panel's width, so the
# program monitor moves right (12 + 612 + 108 = 732).
run views 1440x1000 --show "$work/rb.json" --view streamer --snapshot "$work/v.png" 2 --quit-at 4
grep -q "^snapshot: " "$work/views.out" || fail "no snapshot in the Streamer view" "$work/views.out"
[ "$(share "$work/v.png" 562 152 442 249 255 0 0)" -lt 10 ] || fail "the Studio monitors show in the Streamer view" "$work/views.out"
run nopanel 1440x1000 --show "$work/rb.json" --window-size 1440x1000 --panel none --snapshot "$work/n.png" 3 --quit-at 5
[ "$(share "$work/n.png" 782 170 500 300 255 0 0)" -ge 90 ] || fail "the program monitor did not take the panel's room" "$work/nopanel.out"

# The scenes card lists three scenes as live tiles in grid order: red, green, blue.
cat > "$work/rgb.json" <<'JSON'
{"id":"rgb","name":"RGB","kind":"show","savedAt":0,
 "studio":{"programId":"r","previewId":"g","sources":[],
  "scenes":[{"id":"r","name":"Red","bg":{"type":"color","color":"#ff0000"}},{"id":"g","name":"Green","bg":{"type":"color","color":"#00ff00"}},
            {"id":"b","name":"Blue","bg":{"type":"color","color":"#0000ff"}}]}}
JSON
run tiles3 1440x1000 --show "$work/rgb.json" --window-size 1440x1000 --snapshot "$work/t.png" 4 --quit-at 6
grep -qx "snapshot: $work/t.png" "$work/tiles3.out" || fail "no snapshot of the scenes card" "$work/tiles3.out"
[ "$(share "$work/t.png" 50 530 90 45 255 0 0)" -ge 90 ] || fail "the first tile is not red" "$work/tiles3.out"
[ "$(share "$work/t.png" 210 530 90 45 0 255 0)" -ge 90 ] || fail "the second tile is not green" "$work/tiles3.out"
[ "$(share "$work/t.png" 370 530 90 45 0 0 255)" -ge 90 ] || fail "the third tile is not blue" "$work/tiles3.out"

run bad 1440x1000 --window-size 1440x1000 --snapshot "/proc/nowhere/w.png" 2 --quit-at 4
grep -qx "snapshot failed: /proc/nowhere/w.png" "$work/bad.out" || fail "no failure line for an unwritable path" "$work/bad.out"
grep -q "^snapshot: " "$work/bad.out" && fail "a success line for an unwritable path" "$work/bad.out"
echo "ok"
