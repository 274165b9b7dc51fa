#!/usr/bin/env bash
# Launch switches end to end: unreadable --show, the tools that exit, --window-size, the menu
# check and the CPU log, and a studio ended by SIGTERM.
set -euo pipefail
source "$(dirname "$0")/../Support/script.sh"
# A display of its own: the window checks below look windows up by name, and other tests'
# studio windows share the suite's display.
Xvfb -displayfd 3 -screen 0 1920x1080x24 +extension GLX -nolisten tcp 3>"$work/display" 2>/dev/null & pids+=($!)
for _ in $(seq 1 200); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || fail "no display of its own"
export DISPLAY=":$(tr -d '[:space:]' < "$work/display")"
fail_run() { fail "$1" "$work/err" "$work/out"; }  # with what the last run printed
fresh() { export VL_DATA_DIR="$work/data-$1"; }

# --show with a file that cannot be read, and with no file: one line on standard error, status 2.
for case in "nope:/nope:/nope" "last::(no file)"; do
  IFS=: read -r name path shown <<< "$case"
  fresh "show-$name"
  status=0
  if [ -n "$path" ]; then "$bin" --show "$path" > "$work/out" 2> "$work/err" || status=$?
  else "$bin" --show > "$work/out" 2> "$work/err" || status=$?; fi
  [ "$status" -eq 2 ] || fail_run "--show $name: exit status $status"
  grep -qx -- "--show: cannot read $shown, quitting" "$work/err" || { cat "$work/err"; fail_run "--show $name: no failure line"; }
  grep -q '"clean":false' "$VL_DATA_DIR/run-state.json" || fail_run "--show $name: journal marked clean"
done

# Tools that end the process before any window.
fresh tools
status=0; "$bin" --bench > "$work/out" 2> "$work/err" || status=$?
[ "$status" -eq 2 ] && grep -q "^usage: varnlight --bench" "$work/err" || fail_run "--bench without files: status $status"
status=0; "$bin" --bench inf > "$work/out" 2> "$work/err" || status=$?
[ "$status" -eq 2 ] || fail_run "--bench inf: status $status"
status=0; "$bin" --cameras > "$work/out" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail_run "--cameras: status $status"
if [ -s "$work/out" ]; then grep -qv ' | .* | ' "$work/out" && fail_run "--cameras: a line without three fields"; fi
[ ! -e "$VL_DATA_DIR" ] || fail_run "a tool touched the data folder"

# Window size: a valid size is used, an invalid one keeps 1440 x 900.
for case in "1280X720:1280 720" "300x720:1440 900"; do
  size=${case%%:*}; want=${case#*:}
  fresh "size-$size"
  "$bin" --window-size "$size" > "$work/out" 2>&1 & pid=$!; pids+=($pid)
  wait_for "$work/out" "launch: engine and outputs ready"
  got=$(xwininfo -name Varnlight | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')
  [ "$got" = "$want" ] || fail_run "--window-size $size gave $got, want $want"
  kill -TERM "$pid"; wait "$pid" || true
done

# A running studio with the menu check and the CPU log, ended by SIGTERM.
fresh run
"$bin" --menu-check --cpu-log > "$work/out" 2>&1 & pid=$!; pids+=($pid)
wait_for "$work/out" "^menu: Help — "
[ "$(grep -c '^menu: ' "$work/out")" -eq 9 ] || fail_run "menu check: not nine menus"
grep -qx "menu: File — New Show… | My Shows… | Welcome… | Open Show… | Reload Current Show | Save Show | Save Show As… | Save as Template…" "$work/out" \
  || fail_run "menu check: File line"
grep -qx "menu: Switch — Auto (Take)    ↩ | Cut    ⇧↩ | Scene to Preview | Playlist play / stop | Playlist next scene | Auto-director on / off | Replay last moment | Unfreeze controls (stays live)" "$work/out" \
  || fail_run "menu check: Switch line"
wait_for "$work/out" "^cpu=[0-9.]*% ticks=" 2
grep -Eq "^launch: did finish launching at [0-9]+\.[0-9]{2} s$" "$work/out" || fail_run "no launch milestone"
kill -TERM "$pid"; status=0; wait "$pid" || status=$?
[ "$status" -eq 0 ] || fail_run "SIGTERM: exit status $status"
grep -q '"clean":true' "$VL_DATA_DIR/run-state.json" || fail_run "SIGTERM: run-state not clean"
tail -n 1 "$VL_DATA_DIR/runs.log" | grep -q " quit (clean)$" || fail_run "SIGTERM: runs.log does not end with the clean quit"
# Launch hooks: the show and version lines at 2 s, then the ordinary quit at 3 s.
fresh hooks
status=0
timeout 30 "$bin" --restore-version latest --open-show missing.json --print-show 1 --edit-at 1.5 --output-at 0.5 1.9 --quit-at 3 > "$work/out" 2>&1 || status=$?
[ "$status" -eq 0 ] || { cat "$work/out"; fail_run "--quit-at: exit status $status"; }
grep -qx "restore : false" "$work/out" || fail_run "--restore-version latest without backups"
grep -qx "open show: false" "$work/out" || fail_run "--open-show of a missing file"
grep -Eqx "show: “Untitled show” scenes=[0-9]+ sources=[0-9]+ dirty=false versions=0" "$work/out" || fail_run "--print-show line"
grep -qx "edit at 1.5s: first scene renamed" "$work/out" || fail_run "--edit-at line"
grep -Eqx "output-at: 1 s frames=[0-9]+ skipped=[0-9]+" "$work/out" || fail_run "--output-at line"
grep -q '"clean":true' "$VL_DATA_DIR/run-state.json" || fail_run "--quit-at: run-state not clean"
echo "shell switches passed"
