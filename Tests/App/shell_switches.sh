#!/usr/bin/env bash
# Launch switches end to end: unreadable --show, the tools that exit, --window-size, the menu
# check and the CPU log, and a studio ended by SIGTERM.
set -euo pipefail
tmp=$(mktemp -d)
pid=""
xpid=""
cleanup() {
  [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null || true
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
# A display of its own: the window checks below look windows up by name, and other tests'
# studio windows share the suite's display.
Xvfb -displayfd 3 -screen 0 1920x1080x24 +extension GLX -nolisten tcp 3>"$tmp/display" 2>/dev/null & xpid=$!
for _ in $(seq 1 200); do [ -s "$tmp/display" ] && break; sleep 0.05; done
[ -s "$tmp/display" ] || { echo "FAIL: no display of its own"; exit 1; }
export DISPLAY=":$(tr -d '[:space:]' < "$tmp/display")"
export HOME="$tmp/home" XDG_DATA_HOME="$tmp/home/.local/share"
mkdir -p "$HOME"
bin="$VL_BIN/varnlight"
fail() { echo "FAIL: $*"; for f in "$tmp/err" "$tmp/out"; do [ -f "$f" ] && { echo "--- $f"; tail -n 20 "$f"; }; done; exit 1; }
wait_for() {  # file pattern [count]
  for _ in $(seq 1 300); do [ "$(grep -c -- "$2" "$1" 2>/dev/null || true)" -ge "${3:-1}" ] && return 0; sleep 0.05; done
  echo "timed out waiting for '$2' in $1"; cat "$1" 2>/dev/null || true; return 1
}
fresh() { export VL_DATA_DIR="$tmp/data-$1"; }

# --show with a file that cannot be read, and with no file: one line on standard error, status 2.
for case in "nope:/nope:/nope" "last::(no file)"; do
  IFS=: read -r name path shown <<< "$case"
  fresh "show-$name"
  status=0
  if [ -n "$path" ]; then "$bin" --show "$path" > "$tmp/out" 2> "$tmp/err" || status=$?
  else "$bin" --show > "$tmp/out" 2> "$tmp/err" || status=$?; fi
  [ "$status" -eq 2 ] || fail "--show $name: exit status $status"
  grep -qx -- "--show: cannot read $shown, quitting" "$tmp/err" || { cat "$tmp/err"; fail "--show $name: no failure line"; }
  grep -q '"clean":false' "$VL_DATA_DIR/run-state.json" || fail "--show $name: journal marked clean"
done

# Tools that end the process before any window.
fresh tools
status=0; "$bin" --bench > "$tmp/out" 2> "$tmp/err" || status=$?
[ "$status" -eq 2 ] && grep -q "^usage: varnlight --bench" "$tmp/err" || fail "--bench without files: status $status"
status=0; "$bin" --bench inf > "$tmp/out" 2> "$tmp/err" || status=$?
[ "$status" -eq 2 ] || fail "--bench inf: status $status"
status=0; "$bin" --cameras > "$tmp/out" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "--cameras: status $status"
if [ -s "$tmp/out" ]; then grep -qv ' | .* | ' "$tmp/out" && fail "--cameras: a line without three fields"; fi
[ ! -e "$VL_DATA_DIR" ] || fail "a tool touched the data folder"

# Window size: a valid size is used, an invalid one keeps 1440 x 900.
for case in "1280X720:1280 720" "300x720:1440 900"; do
  size=${case%%:*}; want=${case#*:}
  fresh "size-$size"
  "$bin" --window-size "$size" > "$tmp/out" 2>&1 & pid=$!
  wait_for "$tmp/out" "launch: engine and outputs ready"
  got=$(xwininfo -name Varnlight | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')
  [ "$got" = "$want" ] || fail "--window-size $size gave $got, want $want"
  kill -TERM "$pid"; wait "$pid" || true; pid=""
done

# A running studio with the menu check and the CPU log, ended by SIGTERM.
fresh run
"$bin" --menu-check --cpu-log > "$tmp/out" 2>&1 & pid=$!
wait_for "$tmp/out" "^menu: Help — "
[ "$(grep -c '^menu: ' "$tmp/out")" -eq 9 ] || fail "menu check: not nine menus"
grep -qx "menu: File — New Show… | My Shows… | Welcome… | Open Show… | Reload Current Show | Save Show | Save Show As… | Save as Template…" "$tmp/out" \
  || fail "menu check: File line"
grep -qx "menu: Switch — Auto (Take)    ↩ | Cut    ⇧↩ | Scene to Preview | Playlist play / stop | Playlist next scene | Auto-director on / off | Replay last moment | Unfreeze controls (stays live)" "$tmp/out" \
  || fail "menu check: Switch line"
wait_for "$tmp/out" "^cpu=[0-9.]*% ticks=" 2
grep -Eq "^launch: did finish launching at [0-9]+\.[0-9]{2} s$" "$tmp/out" || fail "no launch milestone"
kill -TERM "$pid"; status=0; wait "$pid" || status=$?; pid=""
[ "$status" -eq 0 ] || fail "SIGTERM: exit status $status"
grep -q '"clean":true' "$VL_DATA_DIR/run-state.json" || fail "SIGTERM: run-state not clean"
tail -n 1 "$VL_DATA_DIR/runs.log" | grep -q " quit (clean)$" || fail "SIGTERM: runs.log does not end with the clean quit"
# Launch hooks: the show and version lines at 2 s, then the ordinary quit at 3 s.
fresh hooks
status=0
timeout 30 "$bin" --restore-version latest --open-show missing.json --print-show 1 --edit-at 1.5 --output-at 0.5 1.9 --quit-at 3 > "$tmp/out" 2>&1 || status=$?
[ "$status" -eq 0 ] || { cat "$tmp/out"; fail "--quit-at: exit status $status"; }
grep -qx "restore : false" "$tmp/out" || fail "--restore-version latest without backups"
grep -qx "open show: false" "$tmp/out" || fail "--open-show of a missing file"
grep -Eqx "show: “Untitled show” scenes=[0-9]+ sources=[0-9]+ dirty=false versions=0" "$tmp/out" || fail "--print-show line"
grep -qx "edit at 1.5s: first scene renamed" "$tmp/out" || fail "--edit-at line"
grep -Eqx "output-at: 1 s frames=[0-9]+ skipped=[0-9]+" "$tmp/out" || fail "--output-at line"
grep -q '"clean":true' "$VL_DATA_DIR/run-state.json" || fail "--quit-at: run-state not clean"
echo "shell switches passed"
