#!/usr/bin/env bash
# The keyring layer against a real Secret Service: a gnome-keyring daemon on a private session
# bus, with its keyrings in a scratch home, so the operator's keyring is never touched. Where no
# daemon can run the check is skipped (status 77), never passed.
set -euo pipefail
if ! command -v dbus-run-session >/dev/null || ! command -v gnome-keyring-daemon >/dev/null; then
  echo "keychain: dbus-run-session or gnome-keyring-daemon is missing here, the real keyring is NOT exercised"
  exit 77
fi
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
export HOME="$scratch" XDG_DATA_HOME="$scratch/data" XDG_RUNTIME_DIR="$scratch/run"
mkdir -p "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
dbus-run-session -- bash -c '
  set -euo pipefail
  # --unlock reads the login keyring password from standard input and creates it when missing.
  printf "scratch-password" | gnome-keyring-daemon --foreground --unlock --components=secrets >/dev/null &
  daemon=$!
  trap "kill $daemon 2>/dev/null || true" EXIT
  for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/keyring/control" ] && break; sleep 0.1; done
  if [ ! -S "$XDG_RUNTIME_DIR/keyring/control" ]; then
    echo "keychain: gnome-keyring-daemon did not start, the real keyring is NOT exercised"
    exit 77
  fi
  VL_KEYRING_TEST=1 "$VL_BIN/model_tests" --gtest_filter="Keychain.SecretServiceRoundTrip" --gtest_brief=1
'
