#!/usr/bin/env bash
# The settings file as the program leaves it: a fresh data folder, an old (version 0) file and a
# file that is not a dictionary.
set -euo pipefail
source "$(dirname "$0")/../Support/script.sh"
[ -n "${DISPLAY:-}" ] || export QT_QPA_PLATFORM=offscreen

# run <data folder> <grep pattern in settings.json>: starts the program, waits for the pattern, stops it.
run() {
  local data="$1" pattern="$2"
  VL_DATA_DIR="$data" "$bin" >"$data.out" 2>&1 &
  pid=$!
  pids+=($pid)
  for _ in $(seq 300); do
    grep -qs "$pattern" "$data/settings.json" && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

fresh="$work/fresh"
run "$fresh" '"nativeVersion": 5'
[ "$(stat -c %a "$fresh/settings.json")" = 600 ] || fail "settings.json is not mode 600" "$fresh.out"
for key in '"mode": "rtmp"' '"bitrate": 6000' '"theme": "dark"' '"port": 8797' '"preShowText": "Starting soon"'; do
  grep -qF "$key" "$fresh/settings.json" || fail "fresh settings lack $key" "$fresh.out"
done

old="$work/old"
mkdir -p "$old"
printf '{"remote":{"enabled":true,"port":1,"token":"old"},"keys":{"go":{"global":true}},"theme":"light"}' >"$old/settings.json"
run "$old" '"nativeVersion": 5'
grep -qF "settings: migrated to native v5 (remote, keys, hotkeys, schedule, automation, nativeVersion)" "$old.out" ||
  fail "no migration line" "$old.out"
grep -qF '"theme": "light"' "$old/settings.json" || fail "the old file's own values were lost" "$old/settings.json"
grep -qF '"global"' "$old/settings.json" && fail "key bindings kept their global flag" "$old/settings.json"

broken="$work/broken"
mkdir -p "$broken"
printf '[1,2,3]' >"$broken/settings.json"
run "$broken" '"nativeVersion": 5'
kept=("$broken"/settings.json.broken-*)
[ -f "${kept[0]}" ] || fail "the unreadable file was not set aside" "$broken.out"
[ "$(cat "${kept[0]}")" = "[1,2,3]" ] || fail "the set-aside file changed" "$broken.out"
grep -qF "settings: settings.json could not be read, kept as $(basename "${kept[0]}")" "$broken.out" || fail "no set-aside line" "$broken.out"
echo "settings: fresh, migrated and set-aside files as expected"
