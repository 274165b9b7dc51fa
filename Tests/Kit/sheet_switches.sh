#!/usr/bin/env bash
# The sheet tour and the gallery's tool sheet pictures, from the command line: the printed lines,
# the program picture in the videos sheet's live monitor, and the tile and Done colours read back
# from the PNGs.
set -euo pipefail
own_display=1
source "$(dirname "$0")/../Support/script.sh"

# run <name> <switches…>: one short test run, its output in $work/<name>.out.
run() {
  local name="$1"
  shift
  VL_DATA_DIR="$work/$name.data" LIBGL_ALWAYS_SOFTWARE=1 timeout 90 "$bin" "$@" --quit-at 4 > "$work/$name.out" 2>&1 || true
}

# Each sheet that exists opens by its row; a row whose sheet is not built stays unknown.
red_blue_show
for row in slides videos whiteboard picture; do
  run "$row" --show "$work/rb.json" --sheet "$row"
  grep -qx "sheet: $row" "$work/$row.out" || fail "no sheet line for $row" "$work/$row.out"
done
run nosource --show "$work/rb.json" --sheet picture gone
grep -qx -- "--sheet: picture did not open" "$work/nosource.out" || fail "the picture sheet of no source opened" "$work/nosource.out"
run sync --sheet synccheck
grep -qx -- "--sheet: unknown synccheck" "$work/sync.out" || fail "synccheck was not unknown" "$work/sync.out"
run wrongcase --sheet Music
grep -qx -- "--sheet: unknown Music" "$work/wrongcase.out" || fail "Music was not unknown" "$work/wrongcase.out"
run run --theme-test light --sheet run
grep -qx "sheet: run" "$work/run.out" || fail "no sheet line for run" "$work/run.out"

run gallery --show "$work/rb.json" --kit-gallery "$work/g"
for look in dark light; do
  grep -q "kit-gallery: $work/g/sheet-$look.png " "$work/gallery.out" || fail "sheet-$look.png not written" "$work/gallery.out"
done

# px <png> <x> <y>: "r g b" of one pixel.
px() { ffmpeg -loglevel error -i "$1" -vf "crop=1:1:$2:$3" -f rawvideo -pix_fmt rgb24 - | od -An -tu1 | xargs; }
# near <got> <want> <what>: every channel within 6.
near() {
  read -r r g b <<< "$1"
  read -r R G B <<< "$2"
  for d in $((r - R)) $((g - G)) $((b - B)); do
    [ "${d#-}" -le 6 ] || fail "$3: got $1, want $2" "$work/gallery.out"
  done
}
rect() { sed -n "s/^kit-gallery: rect Sheet.$1 //p" "$work/gallery.out" | tr ',' ' '; }
read -r dx dy dw dh <<< "$(rect Done)"
read -r tx ty tw th <<< "$(rect tile)"
read -r ox oy ow oh <<< "$(rect toastDot | head -n1)"
read -r lx ly lw lh <<< "$(rect live)"
[ -n "$dx" ] && [ -n "$tx" ] && [ -n "$ox" ] || fail "no sheet rectangles" "$work/gallery.out"
for look in dark light; do
  png="$work/g/sheet-$look.png"
  near "$(px "$png" $((dx + 4)) $((dy + dh / 2)))" "0 113 227" "$look Done"
  # The sheet's live monitor shows the program picture (red), not a black card.
  near "$(px "$png" $((lx + lw / 2)) $((ly + lh / 2)))" "255 0 0" "$look live monitor"
  # The live notice under the sheet's head: its dot is red in both appearances.
  if [ $look = dark ]; then red="255 69 58"; else red="215 0 21"; fi
  near "$(px "$png" $((ox + ow / 2)) $((oy + oh / 2)))" "$red" "$look toast dot"
  # Two tile pixels beside the icon, 24/88 and 64/88 of the way along the gradient, give its ends.
  read -r r1 g1 b1 <<< "$(px "$png" $((tx + 4)) $((ty + 20)))"
  read -r r2 g2 b2 <<< "$(px "$png" $((tx + 40)) $((ty + 24)))"
  ends=$(awk -v a="$r1 $g1 $b1" -v b="$r2 $g2 $b2" 'BEGIN {
    split(a, p); split(b, q); t1 = 24 / 88; t2 = 64 / 88
    for (i = 1; i <= 3; i++) { s = (q[i] - p[i]) / (t2 - t1); f[i] = p[i] - s * t1; l[i] = f[i] + s }
    printf "%d %d %d|%d %d %d", f[1] + 0.5, f[2] + 0.5, f[3] + 0.5, l[1] + 0.5, l[2] + 0.5, l[3] + 0.5 }')
  near "${ends%|*}" "167 123 255" "$look tile start"
  near "${ends#*|}" "109 75 240" "$look tile end"
done
echo "sheet switches: ok"
