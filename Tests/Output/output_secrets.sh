#!/usr/bin/env bash
# A stream key never sits in a process's arguments or environment: while the program streams
# to a local ffmpeg listener (the main server, then the backup server), no /proc/*/cmdline or
# /proc/*/environ of the program or any of its children holds the key; the server still gets
# it, and a server that refuses the key still has its own words shown.
set -uo pipefail
own_display=1
source "$(dirname "$0")/../Support/script.sh"
export VL_OUTPUT_SIZE=640x360
port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
token="vlkey$(od -An -N12 -tx1 /dev/urandom | tr -d ' \n')"
cat > "$work/blue.json" << 'EOF'
{"id": "blue", "name": "Blue", "kind": "show", "studio": {"resolution": "640x360", "sources": [],
 "scenes": [{"id": "a", "name": "Blue", "bg": {"type": "color", "color": "#0000ff"}}], "programId": "a"}}
EOF

tree() {  # pid: the process and all its descendants
  echo "$1"
  for c in $(pgrep -P "$1"); do tree "$c"; done
}
holders() {  # token pid…: "pid file" for each process whose arguments or environment hold the token
  local t=$1 p f; shift
  for p in "$@"; do
    for f in cmdline environ; do grep -qa -- "$t" "/proc/$p/$f" 2> /dev/null && echo "$p $f"; done
  done
  return 0
}
# The scan must be able to fail: a process with the token in its arguments is found.
bash -c 'sleep 20; :' "$token" & decoy=$!; pids+=($decoy)
[ -n "$(holders "$token" $(tree $decoy))" ] || fail "the scan does not find a key in a process's arguments"
kill "$decoy"

listen() {  # port file: an ffmpeg RTMP listener that keeps what it receives
  ffmpeg -nostdin -hide_banner -loglevel warning -listen 1 -f flv -i "rtmp://127.0.0.1:$1/live/x" -c copy -y "$2" \
    > "$2.log" 2>&1 &
  pids+=($!)
}
frames() { ffprobe -v error -select_streams v -count_frames -show_entries stream=nb_read_frames -of csv=p=0 "$1" 2> /dev/null | head -1; }
# stream <log> <seconds> <server> [switches…]: runs the program with the key on standard input,
# and once it is live scans it and its children three times.
stream() {
  local log=$1 secs=$2 server=$3; shift 3
  printf '%s\n' "$token" | "$bin" --show "$work/blue.json" --output-log --rtmp-key - --rtmp-test "$server" "$secs" "$@" \
    > "$log" 2>&1 &
  local app=$! seen="" i
  pids+=($app)
  wait_for "$log" "output\[test\] Connected" 1 30 || fail "never live" "$log"
  for i in 1 2 3; do
    local all; all=$(tree "$app")
    seen+=" $(for p in $all; do grep -qa "pipe:4" "/proc/$p/cmdline" 2> /dev/null && echo "$p"; done)"
    local found; found=$(holders "$token" $all)
    [ -z "$found" ] || fail "the key is in a process: $found $(for p in $found; do tr '\0' ' ' < /proc/${p%% *}/cmdline; done)"
    sleep 1
  done
  [ -n "${seen// /}" ] || fail "no ffmpeg child was running to be scanned" "$log"
  wait "$app"
  grep -q -- "$token" "$log" && fail "the key is in the program's output" "$log"
  return 0
}

# A key given as the argument itself (readable by every user) or two switches reading standard
# input: the start is refused with status 2 and a line that says why, before anything runs.
refused() {  # expected line, switches…
  local want=$1 status=0; shift
  printf '%s\n' "$token" | "$bin" "$@" > "$work/refused.log" 2>&1 || status=$?
  [ "$status" -eq 2 ] || fail "$* should end with status 2, not $status" "$work/refused.log"
  grep -qxF -- "$want" "$work/refused.log" || fail "$* should say: $want" "$work/refused.log"
}
refused "--rtmp-key takes the key from standard input: use --rtmp-key -" --rtmp-key "$token" --rtmp-test "rtmp://127.0.0.1:1/live" 4
refused "--rtmp-key and --import-password both read standard input: only one switch can read standard input" \
  --rtmp-key - --import-password - --rtmp-test "rtmp://127.0.0.1:1/live" 4

# Main server.
p=$(port); listen "$p" "$work/main.flv"; sleep 0.5
stream "$work/main.log" 8 "rtmp://127.0.0.1:$p/live"
grep "rtmp-test:" "$work/main.log"
n=$(frames "$work/main.flv"); echo "main: $n frames"
[ "${n:-0}" -ge 120 ] || fail "the listener got ${n:-0} frames" "$work/main.flv.log"
grep -q "$token" "$work/main.flv.log" || fail "the listener never saw the key" "$work/main.flv.log"

# Backup server: nothing listens on the main port. A new attempt waits for the next key frame
# (every 4 s), so this run is longer.
main=$(port); p=$(port); listen "$p" "$work/backup.flv"; sleep 0.5
stream "$work/backup.log" 16 "rtmp://127.0.0.1:$main/live" --rtmp-backup "rtmp://127.0.0.1:$p/live"
grep -E "rtmp-test:|backup" "$work/backup.log"
grep -q "moving to the backup server" "$work/backup.log" || fail "no switch to the backup" "$work/backup.log"
n=$(frames "$work/backup.flv"); echo "backup: $n frames"
[ "${n:-0}" -ge 120 ] || fail "the backup listener got ${n:-0} frames" "$work/backup.flv.log"

# A server that refuses the key: its words reach the log and the relay's error.
python3 "$(dirname "$0")/../Support/rtmp_refuse.py" "$work/refuse.port" "Invalid stream key" > "$work/refuse.out" 2>&1 &
pids+=($!)
for i in $(seq 50); do [ -s "$work/refuse.port" ] && break; sleep 0.1; done
[ -s "$work/refuse.port" ] || fail "the refusing server did not start" "$work/refuse.out"
printf '%s\n' "$token" | "$bin" --rtmp-key - --rtmp-test "rtmp://127.0.0.1:$(cat "$work/refuse.port")/live" 4 \
  > "$work/refuse.log" 2>&1
grep -E "rtmp-test:|Server error" "$work/refuse.log" | head -3
grep -q "output\[test\] .*Server error: Invalid stream key" "$work/refuse.log" || fail "the server's words are lost" "$work/refuse.log"
grep -q "rtmp-test: .*error=.*Invalid stream key" "$work/refuse.log" || fail "the relay's error lost the server's words" "$work/refuse.log"
grep -q "refuse: publish $token" "$work/refuse.out" || fail "the refusing server never got the key" "$work/refuse.out"
grep -q -- "$token" "$work/refuse.log" && fail "the key is in the program's output" "$work/refuse.log"
echo ok
