#!/usr/bin/env bash
# The program with --audio-log on the null device: the mixer runs without a show and prints one
# "audio out …" line a second, with the output pulling 48 kHz.
set -euo pipefail
source "$(dirname "$0")/../Support/script.sh"
# No display: a window here would be found by other tests that look for the program's window.
export QT_QPA_PLATFORM=offscreen

VL_AUDIO_BACKEND=null VL_DATA_DIR="$work/data" "$bin" --audio-log >"$work/out" 2>&1 &
pid=$!
pids+=($pid)
for _ in $(seq 150); do
  [ "$(grep -c '^audio out ' "$work/out" || true)" -ge 3 ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
lines="$(grep '^audio out ' "$work/out" || true)"
if [ "$(printf '%s\n' "$lines" | grep -c '^audio out ')" -lt 3 ]; then
  echo "FAIL: fewer than three 'audio out' lines"
  cat "$work/out"
  exit 1
fi
# After the first line the rate covers a whole second of output.
rate="$(printf '%s\n' "$lines" | sed -n 2p | sed -E 's/^audio out ([0-9]+) frames.*/\1/')"
if [ "$rate" -lt 40000 ] || [ "$rate" -gt 56000 ]; then
  echo "FAIL: the output pulled $rate frames/s"
  printf '%s\n' "$lines"
  exit 1
fi
printf '%s\n' "$lines"
