#!/usr/bin/env bash
# The picture checks end to end: a toast in the window's snapshot with its dot by wording, the
# tooltip sample, the camera-off card and the image loader against the known colours of fixture
# pictures.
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

# Tooltip sample, camera-off card and the image loader in one run. The fixture pictures were made
# by another program (Tests/Fixtures/images/make.sh) with known colours: a plain PNG, a JPEG
# stored on its side with an EXIF orientation, and PNGs with an sRGB and an Adobe RGB profile.
# Each must come out upright at the size it was made, in an RGBA8 texture, with its colours
# (the JPEG within its compression, the Adobe RGB one within the conversion's rounding).
run pictures --tip-test "$work/tip.png" --camoff-card "$work/c.png" --image-load-test "$VL_FIXTURES/images/known.json"
need "tip-test: $work/tip.png"
need "camoff-card: $work/c.png photo"
for limit in quadrants.png:0 srgb-profile.png:1 turned.jpg:3 adobe-rgb.png:3; do
  name=${limit%%:*}
  line=$(grep "^image-load: $name " "$work/out") || fail "no image-load line for $name" "$work/out" "$work/err"
  [[ "$line" =~ ^image-load:\ $name\ 64x48\ fmt\ 32856\ mean\ [0-9.]+\ max\ ([0-9]+)$ ]] || fail "unexpected line: $line" "$work/out"
  [ "${BASH_REMATCH[1]}" -le "${limit#*:}" ] || fail "$name is off its known colours: $line"
done
[ "$(probe "$work/tip.png" size)" = "420 230" ] || fail "tip picture size"
for y in 45 100 200; do  # inside each of the three dock cards, clear of their text
  probe "$work/tip.png" find 24 "$y" 30 $((y + 1)) 0B0D13 3 > /dev/null || fail "tip card at y $y not filled: $(probe "$work/tip.png" at 25 "$y")"
done
[ "$(probe "$work/c.png" size)" = "960 540" ] || fail "camera-off card size"

# A picture that cannot be written says so.
run unwritable --tip-test "$work/none/tip.png"
need "tip-test: could not write $work/none/tip.png"
echo "picture checks: ok"
