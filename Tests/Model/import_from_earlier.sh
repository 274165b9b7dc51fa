#!/usr/bin/env bash
# First-run import end to end: an earlier edition's folder whose keys are sealed with the openssl
# program in every form the import reads, brought across with --import-from. Keys must land in
# the (test run's in-memory) keyring only: no file of the run may hold one.
set -euo pipefail
source "$(dirname "$0")/../Support/script.sh"

src="$work/earlier"
mkdir -p "$src/shows" "$src/flyers/sub"
password="operator keyring password"
iv=20202020202020202020202020202020

derive() { openssl kdf -keylen 16 -kdfopt digest:SHA1 -kdfopt "pass:$1" -kdfopt salt:saltysalt -kdfopt "iter:$2" PBKDF2 | tr -d ':'; }
# seal <prefix> <password> <rounds> <plain text>
seal() {
  local key
  key="$(derive "$2" "$3")"
  { printf '%s' "$1"; printf '%s' "$4" | openssl enc -aes-128-cbc -K "$key" -iv "$iv"; } | base64 -w0
}

plain_key="live_plain_1111aaaa"
fixed_key="live_fixed_2222bbbb"
v11_key="live_v11_3333cccc"
other_key="live_other_4444dddd"
lost_key="live_lost_5555eeee"
profile_key="live_profile_6666ffff"
accounts='{"youtube":{"token":"yt-secret-7777"},"twitch":{"token":"tw-secret-8888"}}'

cat >"$src/destinations.json" <<EOF
[
 {"id":"d1","platform":"youtube","name":"Plain","url":"rtmp://a/live","key":"$plain_key"},
 {"id":"d2","platform":"custom","name":"Fixed","url":"rtmp://b/live","enc":true,"key":"$(seal v10 peanuts 1 "$fixed_key")"},
 {"id":"d3","platform":"custom","name":"Keyring","url":"rtmp://c/live","enc":1,"key":"$(seal v11 "$password" 1 "$v11_key")"},
 {"id":"d4","platform":"custom","name":"Other system","url":"rtmp://d/live","enc":true,"key":"$(seal v10 "$password" 1003 "$other_key")"},
 {"id":"d5","platform":"custom","name":"Lost","url":"rtmp://e/live","enc":true,"key":"$(seal v11 "another password" 1 "$lost_key")"}
]
EOF
printf '{"enc":true,"data":"%s"}' "$(seal v10 "$password" 1003 "$accounts")" >"$src/accounts.json"
cat >"$src/profiles.json" <<EOF
[{"name":"Sunday","destinations":[{"id":"p1","name":"Prof","enc":true,"key":"$(seal v11 "$password" 1 "$profile_key")"}]}]
EOF
echo '{"settings":true}' >"$src/settings.json"
echo '[{"at":1}]' >"$src/history.json"
echo '{"id":"s1","name":"One","studio":{}}' >"$src/shows/s1.json"
echo '{"id":"s2","name":"Two","studio":{}}' >"$src/shows/s2.json"
echo 'not a show' >"$src/shows/notes.txt"
echo '{"outside":true}' >"$work/outside.json"
ln -s "$work/outside.json" "$src/shows/linked.json"
echo 'flyer' >"$src/flyers/sub/a.txt"
ln -s /etc/hostname "$src/flyers/link.txt"

export VL_DATA_DIR="$work/data"
[ -n "${DISPLAY:-}" ] || export QT_QPA_PLATFORM=offscreen
printf '%s\n' "$password" | "$bin" --import-from "$src" --import-password - >"$work/out.txt" 2>&1 &
pid=$!
pids+=($pid)
for _ in $(seq 300); do
  # The record reaches settings.json with the settings' usual half-second save.
  grep -q '^import: destinations' "$work/out.txt" && grep -qs '"importedFrom10"' "$work/data/settings.json" && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true

expected="import: destinations 5, keys missing 1; accounts Twitch,YouTube; profiles 1; history.json; shows 2; flyers (keys missing 1)"
grep -qxF "$expected" "$work/out.txt" || fail "no line: $expected" "$work/out.txt"
for account in d1 d2 d3 d4 p1 platform-accounts; do
  grep -q "^import: would store $account (" "$work/out.txt" || fail "$account was not stored" "$work/out.txt"
done
grep -q "^import: would store d5 " "$work/out.txt" && fail "the unreadable key was stored" "$work/out.txt"

data="$work/data"
[ "$(stat -c %a "$data/destinations.json")" = 600 ] || fail "destinations.json is not private" "$work/out.txt"
[ -f "$data/shows/s1.json" ] && [ -f "$data/shows/s2.json" ] || fail "shows not copied" "$work/out.txt"
[ -e "$data/shows/linked.json" ] && fail "a symbolic link was copied" "$work/out.txt"
[ -e "$data/shows/notes.txt" ] && fail "a file that is not a show was copied" "$work/out.txt"
[ -f "$data/flyers/sub/a.txt" ] || fail "flyers not copied" "$work/out.txt"
[ -e "$data/flyers/link.txt" ] && fail "a symbolic link in flyers was copied" "$work/out.txt"
grep -q '"importedFrom10"' "$data/settings.json" || fail "no import record" "$work/out.txt"
grep -q '"hasKey": true' "$data/destinations.json" || fail "no destination has its key" "$work/out.txt"

# No key, sealed or not, reaches any file of the run or its output.
for secret in "$plain_key" "$fixed_key" "$v11_key" "$other_key" "$lost_key" "$profile_key" yt-secret-7777 tw-secret-8888; do
  if grep -rqF "$secret" "$data" "$work/out.txt"; then fail "a key reached a file: $secret" "$work/out.txt"; fi
done

# A password given as the argument itself (readable by every user) is refused: the sealed keys
# stay locked and the run says how to give it.
VL_DATA_DIR="$work/data-arg" "$bin" --import-from "$src" --import-password "$password" >"$work/arg.txt" 2>&1 &
pid=$!
pids+=($pid)
for _ in $(seq 300); do
  grep -q '^import: destinations' "$work/arg.txt" && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
grep -q "takes the password from standard input: use --import-password -" "$work/arg.txt" || fail "the argument password was not refused" "$work/arg.txt"
grep -q "^import: would store p1 (" "$work/arg.txt" && fail "a key sealed with the argument password was opened" "$work/arg.txt"
echo "import: fixture brought across, keys only in the keyring"
