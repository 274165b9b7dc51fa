#!/usr/bin/env bash
# The decode benchmark on two small clips made here: its first line, load lines, the program
# picture in a private folder and the result line; without files, the usage line and status 2.
set -euo pipefail
source "$(dirname "$0")/../Support/script.sh"
export VL_DATA_DIR="$work/data" BENCH_SIZE=320x180
ffmpeg -loglevel error -y -f lavfi -i testsrc=size=320x180:rate=30 -t 2 -pix_fmt yuv420p "$work/a.mp4"
status=0
timeout 60 "$VL_BIN/varnlight" --bench 2.5 "$work/a.mp4" "$work/a.mp4" > "$work/out" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "exit status $status" "$work/out"
grep -qx "bench: 2 videos, 2 s, output 320x180" "$work/out" || fail "first line" "$work/out"
grep -Eq "^  t= +2s  cpu= *[0-9.]+%  composite= *[0-9.]+ fps$" "$work/out" || fail "load line" "$work/out"
grep -Eqx "bench result: average CPU [0-9.]+% \(of one core\) with 2 videos" "$work/out" || fail "result line" "$work/out"
picture=$(sed -n 's/^program frame: //p' "$work/out")
[ -s "$picture" ] || fail "no program picture" "$work/out"
[ "$(stat -c %a "$(dirname "$picture")")" = 700 ] || fail "picture folder not private" "$work/out"
rm -rf "$(dirname "$picture")"
status=0
"$VL_BIN/varnlight" --bench 5 > "$work/out" 2>&1 || status=$?
[ "$status" -eq 2 ] && grep -q "^usage: varnlight --bench" "$work/out" || fail "without files: status $status" "$work/out"
echo "bench passed"
