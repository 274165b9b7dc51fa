#!/usr/bin/env bash
# The output's self-test switches print what they read: --output-state reports the live output
# (running, the encoder's size and rate as changed by --bitrate-at), --output-secs counts frames,
# --stream-mute mutes and unmutes the stream, --history-test finds its session in the stream
# history, --json-nan-test shows every JSON writer turning values JSON cannot hold into something
# it can; a test run says it opens no monitors and starts no SDI output, and counts no monitor
# windows before they exist.
set -euo pipefail
own_display=1
source "$(dirname "$0")/../Support/script.sh"
export VL_OUTPUT_SIZE=640x360
fail_run() { fail "$1" "$work/out"; }
run() {  # name, switches…
  local name=$1; shift
  export VL_DATA_DIR="$work/data-$name"
  timeout 60 "$bin" "$@" > "$work/out" 2>&1 || fail_run "$name: exit status $?"
  cp "$work/out" "$work/out-$name"
}

# A running output: the state line at 4 s sees it running at the rate set at 2.5 s.
run live --output-secs 4 --output-state --bitrate-at 1 3000 --json-nan-test --stream-mute 1 1
# Nothing takes the pictures (no destination, no recording), so the encoder is handed none.
grep -qx "output-secs: frames=0 skipped=0" "$work/out" || fail_run "output-secs line"
grep -qx "bitrate-at: 3000 kbps ok=true" "$work/out" || fail_run "bitrate-at on a running encoder"
state="^output-state: monitorWindows=n/a monitorsCfg=n/a ndiActive=false ndiName=Varnlight Native Program sdiOn=n/a running=true destinations=0"
state+=" recordingDir=$VL_DATA_DIR/Recordings dataDir=$VL_DATA_DIR bitrate=[0-9]+ encoder=360p30 · 3\.0 Mbps · .+$"
grep -Eq "$state" "$work/out" || fail_run "output-state of the running output"
grep -qx 'json-nan-test: settings.json readable=true ui.wp53Nan={"inf":0,"nan":0}' "$work/out" || fail_run "json-nan-test: settings line"
grep -qx 'json-nan-test: wp53-nan.json={"inf":0,"nan":0,"ok":1}' "$work/out" || fail_run "json-nan-test: output store line"
grep -qx 'json-nan-test: highlights={"clips":\[{"at":0}\]}' "$work/out" || fail_run "json-nan-test: highlights line"
# A test run opens no monitors and starts no SDI output by itself, and says so.
for line in "monitors: not opened in a test run" "sdi: no auto-start in a test run (--sdi-auto to run it)" \
  "stream-mute: on" "stream-mute: off"; do
  grep -qxF "$line" "$work/out" || fail_run "no line '$line'"
done
! grep -q "^monitors: openWindows=" "$work/out" || fail_run "a count of monitor windows, which do not exist yet"
[ "$(grep -n "stream-mute: on" "$work/out" | cut -d: -f1)" -lt "$(grep -n "stream-mute: off" "$work/out" | cut -d: -f1)" ] ||
  fail_run "stream-mute: off before on"

# An idle output, and a rate out of range refused; --no-sdi-auto: not even the SDI line.
run idle --output-state --bitrate-at 0 99 --no-sdi-auto
! grep -q "^sdi:" "$work/out" || fail_run "an SDI line despite --no-sdi-auto"
grep -Eq "^output-state: .* running=false destinations=0 .* encoder=360p30 · [0-9.]+ Mbps · H\.264$" "$work/out" || fail_run "output-state of the idle output"
grep -qx "bitrate-at: 99 kbps ok=false" "$work/out" || fail_run "bitrate-at out of range"

# A session to a server that is not there still ends in the history, with its failures.
run history --history-test
grep -Eqx "history-test: entries=1 newest dest=histtest secs=[3-4]\.[0-9] errors=[1-9][0-9]* reconnects=[0-9]+" "$work/out" \
  || fail_run "history-test line"
# The autopilot's own script: a simulated slow upload steps the bitrate down, a healthy one brings
# it back to the setting, which the steps never change; the run ends by itself at 34 s.
run autopilot --autopilot-test
for line in "autopilot-test: start target=6000 encoder=6000" \
  "autopilot-test: speed=0.8 bitrate=4500 note=Your upload is struggling: picture quality lowered to 4.5 Mbps so viewers keep watching smoothly." \
  "autopilot-test: speed=0.8 bitrate=2100 note=Your upload is struggling: picture quality lowered to 2.1 Mbps so viewers keep watching smoothly." \
  "autopilot-test: speed=1.0 bitrate=5600 note=Upload recovering: quality raised to 5.6 Mbps." \
  "autopilot-test: upload healthy again" "autopilot-test: before end bitrate=6000 saved=6000" "autopilot-test: after end bitrate=6000"; do
  grep -qxF "$line" "$work/out" || fail_run "autopilot-test: no line '$line'"
done
echo "output self-tests passed"
