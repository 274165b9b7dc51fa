#!/usr/bin/env bash
# Stream keys against a real Secret Service (gnome-keyring on a private session bus), and no
# key in any line or file the program leaves. Where no keyring daemon can be reached, the rest is
# still checked and the run ends skipped (status 77): the keyring round trip was not made.
set -uo pipefail
own_display=1
source "$(dirname "$0")/../Support/script.sh"
export VL_OUTPUT_SIZE=320x180

keyring=skipped
if command -v dbus-run-session > /dev/null && command -v gnome-keyring-daemon > /dev/null; then
  VL_DATA_DIR="$work/data" dbus-run-session -- bash -c '
    echo -n "unlock" | gnome-keyring-daemon --unlock --components=secrets > /dev/null 2>&1
    # The Secret Service answers on the bus (started now, or on demand), or the round trip cannot run.
    dbus-send --session --print-reply --reply-timeout=5000 --dest=org.freedesktop.secrets /org/freedesktop/secrets \
      org.freedesktop.DBus.Peer.Ping > /dev/null 2>&1 || { echo "keyring: the Secret Service does not answer"; exit 77; }
    "$0" --keychain-test' "$bin" > "$work/kc.log" 2>&1
  [ $? = 77 ] || keyring=exercised
else
  echo "keyring: dbus-run-session or gnome-keyring-daemon is missing" > "$work/kc.log"
fi
if [ $keyring = exercised ]; then
  grep "keychain-test:" "$work/kc.log"
  grep -q "keychain-test: set=true read=true update=true reread=true afterDelete=true" "$work/kc.log" || fail "keyring round trip" "$work/kc.log"
  grep -q "keychain-test: json has key=false" "$work/kc.log" || fail "the saved destination holds a key" "$work/kc.log"
fi

# A stream key inside the address: hidden in every log line and in every file of the run.
key="sk-live-4f9a27c1e0"
VL_DATA_DIR="$work/data2" "$bin" --rtmp-test "rtmp://127.0.0.1:1/live/$key" 4 --output-log > "$work/rtmp.log" 2>&1
grep -E "rtmp-test:|output\[test\]" "$work/rtmp.log" | head -5
grep -q "••••" "$work/rtmp.log" || fail "no masked line: the relay did not log its failure"
for f in "$work/kc.log" "$work/rtmp.log"; do grep -q "$key\|kc-secret-" "$f" && fail "a key reached $f"; done
grep -rlE "$key|kc-secret-" "$work/data" "$work/data2" "$work/home" 2> /dev/null && fail "a key reached a file"
if [ $keyring = skipped ]; then
  cat "$work/kc.log"
  echo "keys masked; the keyring round trip was NOT exercised (no keyring daemon reachable)"
  exit 77
fi
echo ok
