#!/usr/bin/env bash
# The decode benchmark on two small clips made here: its first line, load lines, the program
# picture in a private folder and the result line; without files, the usage line and status 2.
set -euo pipefail
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export HOME="$tmp/home" VL_DATA_DIR="$tmp/data" BENCH_SIZE=320x180
mkdir -p "$HOME"
fail() { echo "FAIL: $*"; cat "$tmp/out" 2>/dev/null || true; exit 1; }
ffmpeg -loglevel error -y -f lavfi -i testsrc=size=320x180:rate=30 -t 2 -pix_fmt yuv420p "$tmp/a.mp4"
status=0
timeout 60 "$VL_BIN/varnlight" --bench 2.5 "$tmp/a.mp4" "$tmp/a.mp4" > "$tmp/out" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "exit status $status"
grep -qx "bench: 2 videos, 2 s, output 320x180" "$tmp/out" || fail "first line"
grep -Eq "^  t= +2s  cpu= *[0-9.]+%  composite= *[0-9.]+ fps$" "$tmp/out" || fail "load line"
grep -Eqx "bench result: average CPU [0-9.]+% \(of one core\) with 2 videos" "$tmp/out" || fail "result line"
picture=$(sed -n 's/^program frame: //p' "$tmp/out")
[ -s "$picture" ] || fail "no program picture"
[ "$(stat -c %a "$(dirname "$picture")")" = 700 ] || fail "picture folder not private"
rm -rf "$(dirname "$picture")"
status=0
"$VL_BIN/varnlight" --bench 5 > "$tmp/out" 2>&1 || status=$?
[ "$status" -eq 2 ] && grep -q "^usage: varnlight --bench" "$tmp/out" || fail "without files: status $status"
echo "bench passed"
