#!/usr/bin/env bash
# Exits under pressure, run by hand (an hour or more with the defaults, so `./dev test` leaves
# it out):
#   Tests/Stress/exit_stress.sh [--build DIR] [--runs N] [--quits N] [--cpu C] [--binaries "a b"]
# First each test binary that starts threads runs N times pinned to one core that a busy loop
# also wants, so a worker still running while its process ends has every chance to show. Then
# the program quits N times in the middle of its busiest state (NDI discovery, a capture card,
# a stream relay and a recording) and its recording is read back to the last frame. Every run
# that does not end with status 0, or whose recording does not read whole, is reported; the
# script ends with status 1 if there was one.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="$root/build" runs=50 quits=50 cpu=0
binaries="ndi_tests capture_tests output_tests audio_tests platform_tests"
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build="$(cd "$2" && pwd)"; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --quits) quits=$2; shift 2 ;;
    --cpu) cpu=$2; shift 2 ;;
    --binaries) binaries=$2; shift 2 ;;
    *) echo "usage: $0 [--build DIR] [--runs N] [--quits N] [--cpu C] [--binaries \"a b\"]"; exit 2 ;;
  esac
done
# One X server for every run (the GUI test binaries and the program need a display).
if [ -z "${VL_STRESS_DISPLAY:-}" ]; then
  export VL_STRESS_DISPLAY=1
  exec xvfb-run -a -s "-screen 0 1920x1080x24 +extension GLX" bash "$0" --build "$build" --runs "$runs" \
    --quits "$quits" --cpu "$cpu" --binaries "$binaries"
fi
export LIBGL_ALWAYS_SOFTWARE=1 LP_NUM_THREADS=2
work="$(mktemp -d)"
busy=""
cleanup() {
  [ -n "$busy" ] && kill "$busy" 2> /dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failed=0
report() { echo "FAIL: $*"; failed=$((failed + 1)); }

# The folder, environment and command ctest gives a test, into $work/<name>.{dir,env,cmd}
# (the last two one item per NUL); false when the test has no command (not built).
test_spec() {
  (cd "$build" && ctest --show-only=json-v1) | python3 -c '
import json, sys
name, out = sys.argv[1], sys.argv[2]
for t in json.load(sys.stdin)["tests"]:
    if t["name"] != name or "command" not in t: continue
    props = {p["name"]: p["value"] for p in t.get("properties", [])}
    open(out + ".dir", "w").write(props.get("WORKING_DIRECTORY", "."))
    open(out + ".env", "w").write("".join(e + "\0" for e in props.get("ENVIRONMENT", [])))
    open(out + ".cmd", "w").write("".join(a + "\0" for a in t["command"]))
    sys.exit(0)
sys.exit(1)
' "$1" "$work/$1"
}

if [ "$runs" -gt 0 ]; then
  taskset -c "$cpu" bash -c 'while :; do :; done' &
  busy=$!
  for name in $binaries; do
    test_spec "$name" || { report "$name: not built"; continue; }
    dir="$(cat "$work/$name.dir")"
    mapfile -d '' -t envs < "$work/$name.env"
    mapfile -d '' -t cmd < "$work/$name.cmd"
    bad=0 start=$(date +%s)
    for i in $(seq 1 "$runs"); do
      (cd "$dir" && env "${envs[@]}" timeout 900 taskset -c "$cpu" "${cmd[@]}") > "$work/$name.out" 2>&1
      status=$?
      if [ "$status" -ne 0 ]; then
        bad=$((bad + 1))
        report "$name run $i: status $status"
        tail -n 15 "$work/$name.out"
      fi
    done
    echo "$name: $runs runs on cpu $cpu beside a busy loop, $bad not 0, $(($(date +%s) - start)) s"
  done
  kill "$busy" 2> /dev/null; wait "$busy" 2> /dev/null; busy=""
fi

if [ "$quits" -gt 0 ]; then
  bin="$build/bin/varnlight"
  ndi="$build/Tests/Ndi/double/libndi_full.so"
  card="$build/lib/libvl_fake_decklink.so"
  for f in "$bin" "$ndi" "$card"; do [ -e "$f" ] || { report "missing $f"; exit 1; }; done
  port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
  cat > "$work/show.json" << 'JSON'
{"studio": {"resolution": "640x360",
  "sources": [{"id": "booth", "type": "ndi", "name": "Booth", "ndiName": "booth cam"},
              {"id": "card", "type": "bminput", "name": "Booth card", "device": "0"}],
  "scenes": [{"id": "a", "name": "Both", "layers": [{"src": "booth", "x": 0, "y": 0, "w": 0.5, "h": 1},
                                                    {"src": "card", "x": 0.5, "y": 0, "w": 0.5, "h": 1}]}],
  "programId": "a"}}
JSON
  bad=0 leftovers=0 start=$(date +%s) quit_at=9
  for i in $(seq 1 "$quits"); do
    run="$work/q$i"; mkdir -p "$run"
    p=$(port)
    ffmpeg -nostdin -hide_banner -loglevel error -listen 1 -f flv -i "rtmp://127.0.0.1:$p/live/k" -c copy -y "$run/relay.flv" &
    server=$!
    sleep 0.3
    printf 'k\n' | HOME="$run/home" VL_DATA_DIR="$run/data" VL_OUTPUT_SIZE=640x360 \
      VL_NDI_LIB="$ndi" VL_NDI_FAKE="Booth Cam=0000ff" VL_DECKLINK_LIB="$card" VL_FAKE_DECKLINK='Booth|in|0|16|blue' \
      timeout 60 "$bin" --show "$work/show.json" --record "$run/rec.mp4" 60 --rtmp-key - \
      --rtmp-test "rtmp://127.0.0.1:$p/live" 60 --quit-at "$quit_at" > "$run/out" 2>&1
    status=$?
    kill "$server" 2> /dev/null; wait "$server" 2> /dev/null
    problem=""
    if [ "$status" -ne 0 ]; then
      problem="status $status"
    elif ! errors=$(ffmpeg -v error -i "$run/rec.mp4" -map 0 -f null - 2>&1) || [ -n "$errors" ]; then
      problem="the recording does not read to its end: $(head -c 300 <<< "$errors")"
    else
      # The journal names the frames the recording closed with; the file must hold them all.
      want=$(grep -o 'recording closed with [0-9]* frames' "$run/data/runs.log" 2> /dev/null | grep -o '[0-9]*' | tail -1)
      got=$(ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames -of csv=p=0 "$run/rec.mp4")
      [ -n "$want" ] && [ "$got" = "$want" ] || problem="the recording holds $got frames, the quit closed it with ${want:-none}"
    fi
    # A worker the quit had to leave to the exit is no failure, but it is counted.
    left=$(grep -c "left running" "$run/data/runs.log" 2> /dev/null)
    leftovers=$((leftovers + ${left:-0}))
    if [ -n "$problem" ]; then
      bad=$((bad + 1))
      report "quit run $i: $problem"
      tail -n 15 "$run/out"
    else
      rm -rf "$run"
    fi
  done
  echo "quits: $quits runs quitting at $quit_at s mid-recording, $bad failed, $leftovers workers left to the exit, $(($(date +%s) - start)) s"
fi
[ "$failed" -eq 0 ] && echo "exit stress: ok" || { echo "exit stress: $failed failed runs"; exit 1; }
