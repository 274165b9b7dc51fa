#!/usr/bin/env bash
# The picture checks end to end: a toast in the window's snapshot with its dot by wording, the
# tooltip sample, the camera-off card and the image loader against a plain decode on the GPU.
set -euo pipefail
own_display=1
source "$(dirname "$0")/../Support/script.sh"
probe() { python3 "$VL_SOURCE_DIR/Tests/Support/png_probe.py" "$@"; }
run() {  # run <name> <args…>: a fresh data folder, the program until it quits, its lines in $work/out
  export VL_DATA_DIR="$work/data-$1"
  shift
  timeout 60 "$bin" "$@" --quit-at 5 > "$work/out" 2> "$work/err" || true
}
need() { grep -qxF -- "$1" "$work/out" || fail "missing line: $1" "$work/out" "$work/err"; }

# The snapshot holds the toast at the top right; its dot is red for on-air wording, green for success.
for case in "Live level -2.0 dB:FF453A" "Show saved:30D158"; do
  text=${case%%:*}; dot=${case#*:}
  VL_TOAST_TEXT="$text" run "toast-$dot" --toast-at 1 --snapshot "$work/t.png" 3
  need "snapshot: $work/t.png"
  read -r w _ <<< "$(probe "$work/t.png" size)"
  probe "$work/t.png" find $((w - 440)) 120 "$w" 161 "$dot" 6 > /dev/null || fail "no #$dot dot in the toast for “$text”"
done

# Tooltip sample, camera-off card and image comparison in one run.
ffmpeg -loglevel error -f lavfi -i testsrc=size=64x48 -frames:v 1 "$work/a.png"
ffmpeg -loglevel error -f lavfi -i color=c=0x3366cc:size=30x20 -frames:v 1 "$work/b.png"
VL_IMG_TEST="$work/a.png::$work/b.png" run pictures --tip-test "$work/tip.png" --camoff-card "$work/c.png" --image-load-test
need "tip-test: $work/tip.png"
need "camoff-card: $work/c.png photo"
need "image-load: a.png 64x48 fmt 32856 mean 0.000 max 0"
need "image-load: b.png 30x20 fmt 32856 mean 0.000 max 0"
[ "$(probe "$work/tip.png" size)" = "420 230" ] || fail "tip picture size"
for y in 45 100 200; do  # inside each of the three dock cards, clear of their text
  probe "$work/tip.png" find 24 "$y" 30 $((y + 1)) 0B0D13 3 > /dev/null || fail "tip card at y $y not filled: $(probe "$work/tip.png" at 25 "$y")"
done
[ "$(probe "$work/c.png" size)" = "960 540" ] || fail "camera-off card size"

# A picture that cannot be written says so.
run unwritable --tip-test "$work/none/tip.png"
need "tip-test: could not write $work/none/tip.png"
echo "picture checks: ok"
