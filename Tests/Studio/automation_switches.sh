#!/usr/bin/env bash
# The run of show, the schedule and the slate from their launch switches: the state lines each
# scripted run prints, and the slate card written as PNG (mostly #0B0D12).
set -euo pipefail
source "$(dirname "$0")/../Support/script.sh"

run() {
  local name="$1"
  shift
  VL_DATA_DIR="$work/$name.data" LIBGL_ALWAYS_SOFTWARE=1 timeout 90 xvfb-run -a -s "-screen 0 1440x1000x24 +extension GLX" \
    "$bin" --window-size 1440x1000 "$@" > "$work/$name.out" 2>&1 || true
}
expect() {
  grep -qxF "$2" "$work/$1.out" || fail "missing: $2" "$work/$1.out"
}

run run --run-test --quit-at 15
expect run "run-test: t=5 idx=0 feature=countdown on air made=1 sources=1 countdowns"
expect run "run-test: t=11 idx=1 feature= made=0 sources=0 countdowns"

TZ=Europe/Berlin run sched --schedule-test --quit-at 15
expect sched "schedule-test: fired=1 lastFired set=true next start a day later=true"
expect sched "schedule-test: second check fired=1 (1 = not again)"
expect sched "schedule-test: t+0.5 banner=true “Scheduled banner” lower=false"
expect sched "schedule-test: t+2 banner=true lower=true “Test Name”"
expect sched "schedule-test: t+5.5 banner=false lower=false running=true"

run slate --slate-test "$work/s.png" --quit-at 15
expect slate "slate-test: backup with no picture: at 0 s=nil 0.5 s=nil 1.1 s=backup (delay 1 s)"
expect slate "slate-test: slate picture → $work/s.png"
dark=$(ffmpeg -loglevel error -i "$work/s.png" -f rawvideo -pix_fmt rgb24 - | od -An -v -tu1 -w3 |
  awk '{ n++; if ($1 == 11 && $2 == 13 && $3 == 18) k++ } END { printf "%d\n", n ? 100 * k / n : 0 }')
[ "$dark" -ge 80 ] || fail "the slate card is only $dark% #0B0D12" "$work/slate.out"
# The video slate: a 2 s clip with 1 s of sound, looped, its sound replacing the program's.
ffmpeg -loglevel error -y -f lavfi -i color=blue:s=320x240:r=30:d=2 -f lavfi -i sine=frequency=440:sample_rate=48000:duration=1 \
  -c:v libx264 -pix_fmt yuv420p -c:a aac "$work/clip.mp4"
run video --slate-test "$work/v.png" --slate-video "$work/clip.mp4" --quit-at 20
grep -q "^slate-test: video ready=true first frame at .* loops=1, sound=true soundOn=true chunks=[1-9]" "$work/video.out" ||
  fail "no video slate line" "$work/video.out"
expect video "slate-test: not live → showing=nil video=nil audioOverride=nil"
echo "ok"
