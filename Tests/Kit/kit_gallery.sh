#!/usr/bin/env bash
# The kit gallery as a person sees it: both pictures and their colours, the appearance switch,
# hidden scroll bars, a tip card over the tipped button and the shrink of a held button.
set -euo pipefail
own_display=1
own_screen=1920x1080x24
source "$(dirname "$0")/../Support/script.sh"
export LIBGL_ALWAYS_SOFTWARE=1 LP_NUM_THREADS=2 QT_QPA_PLATFORM=xcb

# rect <log> <name>: "x y w h" of a control as the gallery printed it.
rect() { awk -v n="$2" '$2 == "rect" && $3 == n { gsub(",", " ", $4); print $4 }' "$1"; }
# pixel <png> <x> <y>: "r g b" of one pixel.
pixel() { ffmpeg -v error -i "$1" -vf "crop=1:1:$2:$3" -f rawvideo -pix_fmt rgb24 - | od -An -tu1 | xargs; }
# near <what> <png> <x> <y> <hex>: the pixel is within 3 of the colour in every channel.
near() {
  local got want=($((16#${5:0:2})) $((16#${5:2:2})) $((16#${5:4:2})))
  got=($(pixel "$2" "$3" "$4"))
  for c in 0 1 2; do
    local d=$((got[c] - want[c]))
    [ "${d#-}" -le 3 ] || fail "$1 at $3,$4 is ${got[*]}, not #$5"
  done
}
# inside <log> <name> <dx> <dy>: a point of a control, `dx`/`dy` from its left and top (negative: from the right/bottom).
inside() {
  local r=($(rect "$1" "$2"))
  [ "${#r[@]}" -eq 4 ] || fail "no rect for $2" "$1"
  local x=$(( $3 >= 0 ? r[0] + $3 : r[0] + r[2] + $3 )) y=$(( $4 >= 0 ? r[1] + $4 : r[1] + r[3] + $4 ))
  echo "$x $y"
}

# Run one: the pictures, the light appearance asked for at two seconds, the scroll views.
log="$work/one.log"
VL_DATA_DIR="$work/data1" "$bin" --kit-gallery "$work/g" --theme-at 2 light --scroller-check --quit-at 6 > "$log" 2>&1 &
pids+=($!)
wait_for "$log" "scroller-check:" 1 40 || fail "no scroller line" "$log"
wait "${pids[-1]}" || true
for name in dark light; do
  grep -qE "^kit-gallery: $work/g/kit-$name.png [0-9]+x[0-9]+$" "$log" || fail "no $name picture line" "$log"
  [ -s "$work/g/kit-$name.png" ] || fail "kit-$name.png not written"
done
grep -qE "^kit-gallery: content origin [0-9]+,[0-9]+$" "$log" || fail "no content origin" "$log"
grep -qx "theme: light app=light window=light" "$log" || fail "light not taken" "$log"
grep -qE "^scroller-check: [1-9][0-9]* scroll views, 0 with a scroll bar$" "$log" || fail "a scroll view with a bar" "$log"

dark="$work/g/kit-dark.png" light="$work/g/kit-light.png"
near "dark background" "$dark" 700 850 050608
near "light background" "$light" 700 850 E6E6EB
for png in "$dark" "$light"; do near "primary button" "$png" $(inside "$log" SXButton.primary 10 16) 0071E3; done
near "dark switch track" "$dark" $(inside "$log" SwitchView.on 6 9) 30D158
near "light switch track" "$light" $(inside "$log" SwitchView.on 6 9) 28CD41
near "dark card" "$dark" $(inside "$log" Card -20 -20) 1B1E25
near "light card" "$light" $(inside "$log" Card -20 -20) F0F0F3

# Run two: another appearance word, a tip card over the tipped button (a second after the
# appearance changes, so the restyle's hover events do not take it away), then a held press.
log2="$work/two.log"
tip=($(inside "$log" SmallButton.primary 47 16))
VL_DATA_DIR="$work/data2" VL_TIP_PNG="$work/tip.png" "$bin" --kit-gallery "$work/g2" --theme-at 2 sepia \
  --tip-at 3 "${tip[0]},${tip[1]}" --quit-at 8 > "$log2" 2>&1 &
pids+=($!)
wait_for "$log2" "^tip-at:" 1 40 || fail "no tip line" "$log2"
grep -qx "theme: sepia app=dark window=dark" "$log2" || fail "an unknown word is not dark" "$log2"
line=$(grep "^tip-at:" "$log2")
[[ "$line" =~ ^tip-at:\ shown=true\ text=Go\ live\ frame=\{\{-?[0-9]+,\ -?[0-9]+\},\ \{([0-9]+),\ ([0-9]+)\}\}$ ]] || fail "tip: $line" "$log2"
size=$(ffprobe -v error -show_entries stream=width,height -of csv=p=0 "$work/tip.png")
[ "$size" = "${BASH_REMATCH[1]},${BASH_REMATCH[2]}" ] || fail "the tip picture is $size, the card ${BASH_REMATCH[1]}x${BASH_REMATCH[2]}"

origin=($(awk '$2 == "content" { gsub(",", " ", $4); print $4 }' "$log2"))
at=($(inside "$log" SmallButton.plain 30 16))
xdotool mousemove $((origin[0] + at[0])) $((origin[1] + at[1])) sleep 0.2 mousedown 1 sleep 1 mouseup 1
wait_for "$log2" "^press-scale +0.30s" 1 10 || fail "no press-scale lines" "$log2"
grep -qx "press: SmallButton 0.97" "$log2" || fail "no press line" "$log2"
grep -qx "press-scale +0.30s 0.970" "$log2" || fail "not shrunk while held" "$log2"
wait "${pids[-1]}" || true
echo "kit gallery: pictures, colours, appearance, scroll views, tip and press as expected"
