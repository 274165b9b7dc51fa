#!/usr/bin/env bash
# The sound-server backend against a real daemon of its own: a private runtime folder and
# session bus, the daemon with its session manager and a null sink, then the device test of
# audio_tests (device list, a tone through the mixer read back from the sink's monitor), or the
# command given as arguments. Where the daemon cannot start here, the test says so and is
# reported as skipped.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
skip() {
  echo "pipewire_device: $*; the sound-server backend was not exercised"
  exit 77
}
for tool in pipewire wireplumber dbus-run-session pw-cli pw-record; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/run"
export XDG_RUNTIME_DIR="$work/run" HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_STATE_HOME="$work/home/.local/state"
mkdir -p "$HOME"
unset PIPEWIRE_REMOTE PULSE_SERVER
dbus-run-session -- bash "$here/pipewire_inner.sh" "$work" "$@"
