#!/usr/bin/env bash
# End to end: the program streams its program picture to real ffmpeg listeners on the loopback
# interface (RTMP, SRT, a backup server), and reports a listener that stops taking data.
set -uo pipefail
own_display=1
source "$(dirname "$0")/../Support/script.sh"
export VL_OUTPUT_SIZE=640x360
port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
probe() { ffprobe -v error -count_frames -show_entries stream=codec_name,width,height,sample_rate,channels,nb_read_frames -of default=nw=1 "$1"; }
listen() {  # url file: an ffmpeg listener that copies what it receives into the file
  ffmpeg -nostdin -hide_banner -loglevel error "${@:3}" -i "$1" -c copy -y "$2" &
  pids+=($!)
}
# A show whose program is plain blue: the streams must carry the program, not a test picture.
cat > "$work/blue.json" << 'EOF'
{"id": "blue", "name": "Blue", "kind": "show", "studio": {"resolution": "640x360", "sources": [],
 "scenes": [{"id": "a", "name": "Blue", "bg": {"type": "color", "color": "#0000ff"}}], "programId": "a"}}
EOF
blue_ok() {  # file: the centre of the picture at second 5 is blue
  local rgb; rgb=$(ffmpeg -v error -ss 5 -i "$1" -frames:v 1 -vf "crop=8:8,scale=1:1" -f rawvideo -pix_fmt rgb24 - | od -An -tu1)
  echo "centre r g b =$rgb"; echo "$rgb" | awk '{ exit !($3 > 200 && $1 < 60 && $2 < 60) }'
}
key="sk$(od -An -N10 -tx1 /dev/urandom | tr -d ' \n')"
run() {  # log, switches…: the program with the stream key on standard input
  local log=$1; shift
  printf '%s\n' "$key" | "$bin" --rtmp-key - "$@" > "$log" 2>&1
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
run "$work/rtmp.out" --show "$work/blue.json" --rtmp-test "rtmp://127.0.0.1:$p/live" 10; out=$(cat "$work/rtmp.out")
addresses=("rtmp://127.0.0.1:$p/live/$key")
echo "$out" | grep "rtmp-test:"
echo "$out" | grep -q "rtmp-test: status=live" || fail "rtmp not live"
sleep 2; check_file "$work/rtmp.flv" rtmp
blue_ok "$work/rtmp.flv" || fail "rtmp: the stream does not show the blue program"

# SRT
p=$(port); listen "srt://127.0.0.1:$p?mode=listener" "$work/srt.ts" -f mpegts; sleep 0.5
run "$work/srt.out" --rtmp-test "srt://127.0.0.1:$p?mode=caller" 10; out=$(cat "$work/srt.out")
addresses+=("srt://127.0.0.1:$p?mode=caller")
echo "$out" | grep "rtmp-test:"
echo "$out" | grep -q "rtmp-test: status=live" || fail "srt not live"
sleep 2; check_file "$work/srt.ts" srt

# Backup: nothing listens on the main port; the backup server takes the stream.
main=$(port); p=$(port); listen "rtmp://127.0.0.1:$p/live/b" "$work/backup.flv" -listen 1 -f flv; sleep 0.5
run "$work/backup.out" --rtmp-test "rtmp://127.0.0.1:$main/live" 14 --rtmp-backup "rtmp://127.0.0.1:$p/live"
out=$(cat "$work/backup.out")
addresses+=("rtmp://127.0.0.1:$main/live/$key" "rtmp://127.0.0.1:$p/live/$key")
echo "$out" | grep -E "rtmp-test:|backup"
echo "$out" | grep -q "moving to the backup server" || fail "no switch to the backup"
echo "$out" | grep -q "rtmp-test: status=live" || fail "backup not live"

# A listener that stops reading (SIGSTOP) is reported as stalled. The program plays noise, so
# the stream fills the socket buffers within seconds (a still picture would take minutes).
ffmpeg -v error -y -f lavfi -i "nullsrc=s=320x180:r=30,geq=random(1)*255:128:128" -t 4 -c:v libx264 -preset ultrafast \
  -g 30 -pix_fmt yuv420p "$work/noise.mp4" || fail "cannot make the noise clip"
cat > "$work/noise.json" << EOF
{"id": "noise", "name": "Noise", "kind": "show", "studio": {"resolution": "640x360",
 "sources": [{"id": "v", "type": "video", "name": "Noise", "path": "$work/noise.mp4", "mode": "loop"}],
 "scenes": [{"id": "a", "name": "Noise", "layers": [{"id": "l", "src": "v", "x": 0, "y": 0, "w": 1, "h": 1}]}],
 "programId": "a"}}
EOF
p=$(port); listen "rtmp://127.0.0.1:$p/live/s" "$work/stall.flv" -listen 1 -f flv; lp=$!; sleep 0.5
printf '%s\n' "$key" | "$bin" --rtmp-key - --show "$work/noise.json" --rtmp-test "rtmp://127.0.0.1:$p/live" 40 \
  > "$work/stall.log" 2>&1 &
addresses+=("rtmp://127.0.0.1:$p/live/$key")
app=$!; pids+=($app)
sleep 6; kill -STOP "$lp"
for i in $(seq 1 60); do grep -q "No data sent for 10 s: reconnecting" "$work/stall.log" && break; sleep 1; done
kill -CONT "$lp"; kill "$app" 2>/dev/null
grep "output\[" "$work/stall.log" | head -8
grep -q "No data sent for 10 s: reconnecting" "$work/stall.log" || { cat "$work/stall.log" | tail -20; fail "stall not reported"; }

# No key or address in any line the runs printed: every failure above was reported masked.
grep -q "••••" "$work/backup.out" || fail "the refused main server left no masked line" "$work/backup.out"
for f in "$work"/*.out "$work/stall.log"; do
  grep -qF -- "$key" "$f" && fail "the key is in $(basename "$f")" "$f"
  for a in "${addresses[@]}"; do grep -qF -- "$a" "$f" && fail "the address $a is in $(basename "$f")" "$f"; done
done
echo "ok"
