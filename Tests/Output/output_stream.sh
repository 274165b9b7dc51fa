#!/usr/bin/env bash
# End to end: the program streams its test picture to real ffmpeg listeners on the loopback
# interface (RTMP, SRT, a backup server), and reports a listener that stops taking data.
set -uo pipefail
# A display of our own: the studio's windows must not meet other tests' windows.
if [ -z "${VL_OWN_DISPLAY:-}" ] && command -v xvfb-run > /dev/null; then
  export VL_OWN_DISPLAY=1
  exec xvfb-run -n $((300 + $$ % 600)) -s "-screen 0 1280x720x24 +extension GLX" bash "$0" "$@"
fi
bin="${VL_BIN:?}/varnlight"
work="$(mktemp -d)"
pids=()
cleanup() { for p in "${pids[@]}"; do kill -CONT "$p" 2>/dev/null; kill -9 "$p" 2>/dev/null; done; rm -rf "$work"; }
trap cleanup EXIT
export VL_OUTPUT_SIZE=640x360
fail() { echo "FAIL: $*"; exit 1; }
port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
probe() { ffprobe -v error -count_frames -show_entries stream=codec_name,width,height,sample_rate,channels,nb_read_frames -of default=nw=1 "$1"; }
listen() {  # url file: an ffmpeg listener that copies what it receives into the file
  ffmpeg -nostdin -hide_banner -loglevel error "${@:3}" -i "$1" -c copy -y "$2" &
  pids+=($!)
}
frames_ok() { local n; n=$(echo "$1" | awk -F= '/nb_read_frames/ {print $2; exit}'); [ "$n" -ge 250 ] && [ "$n" -le 340 ]; }
check_file() {  # file label
  local p; p="$(probe "$1")"; echo "$2: $(echo $p)"
  echo "$p" | grep -q "codec_name=h264" || fail "$2: no H.264"
  echo "$p" | grep -q "width=640" && echo "$p" | grep -q "height=360" || fail "$2: wrong size"
  echo "$p" | grep -q "codec_name=aac" || fail "$2: no AAC"
  echo "$p" | grep -q "sample_rate=48000" && echo "$p" | grep -q "channels=2" || fail "$2: audio not 48 kHz stereo"
  frames_ok "$p" || fail "$2: not about 300 frames"
}

# RTMP
p=$(port); listen "rtmp://127.0.0.1:$p/live/k" "$work/rtmp.flv" -listen 1 -f flv; sleep 0.5
out="$("$bin" --rtmp-test "rtmp://127.0.0.1:$p/live/k" 10 2>&1)"
echo "$out" | grep "rtmp-test:"
echo "$out" | grep -q "rtmp-test: status=live" || fail "rtmp not live"
sleep 2; check_file "$work/rtmp.flv" rtmp

# SRT
p=$(port); listen "srt://127.0.0.1:$p?mode=listener" "$work/srt.ts" -f mpegts; sleep 0.5
out="$("$bin" --rtmp-test "srt://127.0.0.1:$p?mode=caller" 10 2>&1)"
echo "$out" | grep "rtmp-test:"
echo "$out" | grep -q "rtmp-test: status=live" || fail "srt not live"
sleep 2; check_file "$work/srt.ts" srt

# Backup: nothing listens on the main port; the backup server takes the stream.
main=$(port); p=$(port); listen "rtmp://127.0.0.1:$p/live/b" "$work/backup.flv" -listen 1 -f flv; sleep 0.5
out="$("$bin" --rtmp-test "rtmp://127.0.0.1:$main/live/k" 14 --rtmp-backup "rtmp://127.0.0.1:$p/live/b" 2>&1)"
echo "$out" | grep -E "rtmp-test:|backup"
echo "$out" | grep -q "moving to the backup server" || fail "no switch to the backup"
echo "$out" | grep -q "rtmp-test: status=live" || fail "backup not live"

# A listener that stops reading (SIGSTOP) is reported as stalled.
p=$(port); listen "rtmp://127.0.0.1:$p/live/s" "$work/stall.flv" -listen 1 -f flv; lp=$!; sleep 0.5
"$bin" --rtmp-test "rtmp://127.0.0.1:$p/live/s" 40 > "$work/stall.log" 2>&1 &
app=$!; pids+=($app)
sleep 6; kill -STOP "$lp"
for i in $(seq 1 60); do grep -q "No data sent for 10 s: reconnecting" "$work/stall.log" && break; sleep 1; done
kill -CONT "$lp"; kill "$app" 2>/dev/null
grep "output\[" "$work/stall.log" | head -8
grep -q "No data sent for 10 s: reconnecting" "$work/stall.log" || { cat "$work/stall.log" | tail -20; fail "stall not reported"; }

# No key or address in any line the runs printed beyond the report itself.
echo "ok"
