#!/usr/bin/env bash
# The monitors on a show with a red program and a blue preview: the window picture, what the
# display itself shows (the GL monitors draw), a take and a click on CUT swap the colours, and
# the --cpu-log line counts frames shown only while the Studio view shows the monitors.
own_display=1 own_screen=1440x1000x24
set -euo pipefail
source "$(dirname "$0")/../Support/script.sh"

# run <name> <switches…>: one run of the show in the 1440x1000 window.
run() {
  local name="$1"
  shift
  VL_DATA_DIR="$work/$name.data" LIBGL_ALWAYS_SOFTWARE=1 timeout 90 "$bin" --show "$work/rb.json" --window-size 1440x1000 "$@" \
    > "$work/$name.out" 2>&1 || true
}


# swapped <png> <log>: blue on program, red on preview.
swapped() {
  [ "$(share "$1" 562 152 442 249 0 0 255)" -ge 90 ] || fail "program is not blue in $1" "$2"
  [ "$(share "$1" 12 152 442 249 255 0 0)" -ge 90 ] || fail "preview is not red in $1" "$2"
}

red_blue_show

# The window picture, and the display grabbed at 4 s while it runs.
run shot --snapshot "$work/a.png" 3 --quit-at 6 &
sleep 4
ffmpeg -loglevel error -f x11grab -video_size 1440x1000 -i "$DISPLAY" -frames:v 1 "$work/screen.png" || true
wait
[ "$(share "$work/a.png" 562 152 442 249 255 0 0)" -ge 90 ] || fail "program box is not red" "$work/shot.out"
[ "$(share "$work/a.png" 12 152 442 249 0 0 255)" -ge 90 ] || fail "preview box is not blue" "$work/shot.out"
[ -s "$work/screen.png" ] || fail "no display grab"
# On the display: a red block of at least 400x220 right of a blue one. Only long runs of a colour
# (75 samples, 300 pixels) inside the monitors' area count, so the cards' thumbnails, which show
# the same scenes, do not. The window fills a screen of its own size, so it sits at the origin.
python3 - "$work/screen.png" <<'PY' || fail "the display does not show the monitors" "$work/shot.out"
import subprocess, sys
w, h = 1440, 1000
area = (0, 120, 1040, 440)  # x0, y0, x1, y1 around both monitors (12..1004, 152..401)
raw = subprocess.run(["ffmpeg", "-loglevel", "error", "-i", sys.argv[1], "-f", "rawvideo", "-pix_fmt", "rgb24", "-"],
                     capture_output=True, check=True).stdout
def box(want):
    # The bounding box of the long runs of pixels near a colour.
    xs, ys = [], []
    for y in range(area[1], area[3], 4):
        row = raw[y * w * 3:(y + 1) * w * 3]
        run = []
        for x in list(range(area[0], area[2], 4)) + [None]:
            near = x is not None and all(abs(row[3 * x + i] - want[i]) <= 40 for i in range(3))
            if near:
                run.append(x)
                continue
            if len(run) >= 75:
                xs += [run[0], run[-1]]; ys.append(y)
            run = []
    return (min(xs), min(ys), max(xs), max(ys)) if xs else None
red, blue = box((255, 0, 0)), box((0, 0, 255))
ok = red and blue and red[2] - red[0] >= 400 and red[3] - red[1] >= 220 and red[0] > blue[2]
print("red", red, "blue", blue)
sys.exit(0 if ok else 1)
PY

run take --take --snapshot "$work/b.png" 5 --quit-at 6
swapped "$work/b.png" "$work/take.out"
run click --click-at 508,168 --snapshot "$work/c.png" 6 --quit-at 7
grep -q "^click-at 508,168: hit SXButton at .* chain SXButton#CUT < TransitionColumn" "$work/click.out" || fail "the click did not hit CUT" "$work/click.out"
swapped "$work/c.png" "$work/click.out"

# Drawing on the program: three lines, the last taken back; the picture carries the pen line.
run ink --ink-test --eng-script "4:snap=$work/p.png" --quit-at 5
grep -qx "ink: on=true live=2 canUndo=true at(.25,.25)=live at(.75,.5)=live" "$work/ink.out" || fail "no ink line" "$work/ink.out"
[ "$(share "$work/p.png" 288 799 1 1 255 55 95)" -eq 100 ] || fail "no pen line at (0.15, 0.74)" "$work/ink.out"
[ "$(share "$work/p.png" 960 540 1 1 255 0 0)" -eq 100 ] || fail "the undone line is still in the centre" "$work/ink.out"

# The whiteboard editor's drawing check: two strokes stay, the board is removed afterwards.
run wb --whiteboard draw --quit-at 10.5
grep -qx "wb: strokes on the page 2 (want 2), undo left true" "$work/wb.out" || fail "no whiteboard line" "$work/wb.out"
grep -qx "wb: test board removed" "$work/wb.out" || fail "the test board was not removed" "$work/wb.out"

# "Show on air" in the whiteboard editor features the board: its solo scene goes to Program. The
# editor opens at 2.5 s with the first click (a harmless one on its heading, or on Program when
# it is late); the second, 1.2 s later, presses the button.
run wbAir --whiteboard --click-at "700,190;1185,810" --snapshot "$work/w.png" 6 --quit-at 7
grep -q "^feature: present whiteboard .* (Whiteboard 1) " "$work/wbAir.out" || fail "the board was not featured" "$work/wbAir.out"
[ "$(share "$work/w.png" 562 152 442 249 255 255 255)" -ge 90 ] || fail "the board is not on Program" "$work/wbAir.out"

# A 60 s video in Preview: scrub to the middle, mark In there.
ffmpeg -loglevel error -f lavfi -i "testsrc=s=320x180:r=30:d=60" -c:v libx264 -preset ultrafast -g 30 "$work/v60.mp4"
sed -e 's#"type":"image","name":"Blue","path":"[^"]*"#"type":"video","name":"Clip","path":"'"$work"'/v60.mp4"#' "$work/rb.json" > "$work/vid.json"
VL_DATA_DIR="$work/pt.data" LIBGL_ALWAYS_SOFTWARE=1 timeout 90 "$bin" --show "$work/vid.json" --window-size 1440x1000 \
  --eng-script "3:pt=scrub|0.5;4:pt=in" --quit-at 5 > "$work/pt.out" 2>&1 || true
grep "^pt: in " "$work/pt.out" | grep " in=30.00 out=60.00 " | grep -q "clearShown=1 time=0:00 / 0:30$" || fail "no In at the scrubbed middle" "$work/pt.out"

run cpu --cpu-log --quit-at 12
grep "shown=" "$work/cpu.out" | tail -1 | grep -q " shown=[1-9]" || fail "no frames shown in the Studio view" "$work/cpu.out"
run cpuStreamer --cpu-log --view streamer --quit-at 12
grep "shown=" "$work/cpuStreamer.out" | tail -1 | grep -q " shown=0/s" || fail "monitors shown in the Streamer view" "$work/cpuStreamer.out"
echo "ok"
