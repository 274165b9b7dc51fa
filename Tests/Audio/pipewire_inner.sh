#!/usr/bin/env bash
# Runs inside the private session bus (see pipewire_device.sh).
set -uo pipefail
work="$1"
shift
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null; done
}
trap cleanup EXIT
skip() {
  echo "pipewire_device: $*; the sound-server backend was not exercised"
  exit 77
}
pipewire >"$work/pipewire.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  [ -S "$XDG_RUNTIME_DIR/pipewire-0" ] && break
  kill -0 "${pids[0]}" 2>/dev/null || break
  sleep 0.1
done
[ -S "$XDG_RUNTIME_DIR/pipewire-0" ] || skip "the PipeWire daemon could not start here ($(tail -n 2 "$work/pipewire.log" | tr '\n' ' '))"
wireplumber >"$work/wireplumber.log" 2>&1 &
pids+=($!)
pw-cli create-node adapter '{ factory.name=support.null-audio-sink node.name=vl-test-sink node.description="Test Sink" media.class=Audio/Sink object.linger=true audio.position=[FL FR] }' >/dev/null ||
  skip "the null sink could not be made"
pw-cli create-node adapter '{ factory.name=support.null-audio-sink node.name=vl-test-mic node.description="Test Microphone" media.class=Audio/Source/Virtual object.linger=true audio.position=[FL FR] }' >/dev/null
for _ in $(seq 50); do
  pw-cli ls Node 2>/dev/null | grep -q vl-test-sink && break
  sleep 0.1
done
if [ "$#" -gt 0 ]; then
  VL_PIPEWIRE_SINK=vl-test-sink VL_PIPEWIRE_WORK="$work" "$@"
else
  VL_PIPEWIRE_SINK=vl-test-sink VL_PIPEWIRE_SOURCE=vl-test-mic VL_PIPEWIRE_WORK="$work" \
    "$VL_BIN/audio_tests" --gtest_brief=1 --gtest_filter='PipeWireDevice.*'
fi
status=$?
if [ "$status" -ne 0 ]; then
  echo "--- pipewire log"; tail -n 20 "$work/pipewire.log"
  echo "--- wireplumber log"; tail -n 20 "$work/wireplumber.log"
fi
exit "$status"
