#!/usr/bin/env bash
# --audio-actions through the program: on a show with a microphone, a music channel at gain 0.5
# and a screen source, each audio action takes effect and is undone, the stream mute reaches its
# indicator twice, the mixer writes the meeting feed, and the screen channel keeps its gain and
# meeting routing in the show after it moves in the mix order.
set -euo pipefail
own_display=1
source "$(dirname "$0")/../Support/script.sh"
export LIBGL_ALWAYS_SOFTWARE=1 VL_AUDIO_BACKEND=null VL_DATA_DIR="$work/data"
cat > "$work/show.json" <<'JSON'
{"studio": {
  "resolution": "640x360",
  "sources": [{"id": "scr", "type": "screen", "name": "Desk"}],
  "scenes": [{"id": "sc1", "name": "One"}], "programId": "sc1", "previewId": "sc1",
  "audio": {"master": 100, "inputs": [{"id": "m", "name": "Mic"}], "music": [{"id": "bed", "gain": 0.5}]}
}}
JSON
"$bin" --show "$work/show.json" --audio-actions > "$work/out" 2>&1 & pid=$!
pids+=($pid)
wait_for "$work/out" "^audio-actions: after move " 1 40 || fail "the check did not finish" "$work/out"
kill -TERM "$pid"; wait "$pid" || true

lines=$(grep -a '^audio-actions: ' "$work/out")
state() { echo "monitor=false micMuted=$1 mics=[Mic=$2] music=[gain=$3 playing=no tracks=0] streamMuted=$4 unhandled-audio=[]"; }
while IFS='|' read -r want; do
  grep -qxF -- "$want" <<< "$lines" || fail "missing line: $want" "$work/out"
done <<LINES
audio-actions: start: $(state false on 0.50 false)
audio-actions: mic: $(state true muted 0.50 false)
audio-actions: mic again: $(state false on 0.50 false)
audio-actions: music:up: $(state false on 0.55 false)
audio-actions: music:down: $(state false on 0.50 false)
audio-actions: stream muted: $(state false on 0.50 true)
LINES
# The monitor ends as it was, whichever way it went.
grep -qE '^audio-actions: monitor: monitor=true ' <<< "$lines" || fail "the monitor switch did not turn it on" "$work/out"
grep -qE '^audio-actions: monitor again: monitor=false ' <<< "$lines" || fail "the monitor switch was not undone" "$work/out"
grep -qE '^audio-actions: monitor note=".*" saved=\[' <<< "$lines" || fail "no monitor note line" "$work/out"
grep -qE "^audio-actions: stream unmuted \(out gain while muted 0\.0[0-9]{3}, indicator called 2x\): $(state false on 0.50 false | sed 's/[][]/\\&/g')\$" <<< "$lines" ||
  fail "stream unmute line" "$work/out"
frames=$(sed -n 's/^audio-actions: meeting feed frames in 0.5 s = \([0-9]*\)$/\1/p' <<< "$lines")
[ -n "$frames" ] && [ "$frames" -gt 0 ] || fail "the mixer wrote nothing into the meeting feed" "$work/out"
grep -qE '^audio-actions: screen channel name=.* toMeeting=(true|false) order=\["m", "bed", "scr"\]$' <<< "$lines" ||
  fail "screen channel line" "$work/out"
grep -qxF 'audio-actions: after move order=["scr", "m", "bed"] screen raw gain=0.6 soundToMeeting=true content gain=0.6 fx.toMeeting=true' <<< "$lines" ||
  fail "the screen channel lost its gain, routing or place" "$work/out"
echo "audio actions passed"
