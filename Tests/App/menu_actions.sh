#!/usr/bin/env bash
# The menus act or say they can't: --menu-check lists every item of the menu bar and the status
# menu as "handler" or "disabled" (on a show of three scenes, Scene 4 to 9 are disabled);
# choosing Scene 3 puts it on Preview, and Auto (Take) then puts it on Program; Go Live without a
# ready destination says so.
set -euo pipefail
own_display=1
source "$(dirname "$0")/../Support/script.sh"
export VL_DATA_DIR="$work/data"
fail_run() { fail "$1" "$work/out"; }
cat > "$work/three.json" <<'JSON'
{"id":"three","name":"Three","kind":"show","savedAt":0,
 "studio":{"sources":[],"scenes":[{"id":"s1","name":"One"},{"id":"s2","name":"Two"},{"id":"s3","name":"Three"}]}}
JSON
"$bin" --show "$work/three.json" --menu-check --menu-pick 3 "eng:log,preview:3,eng:log,take,golive,eng:log" > "$work/out" 2>&1 & pid=$!
pids+=($pid)
wait_for "$work/out" "^menu: Help — " 1 30 || fail_run "no menu check"
wait_for "$work/out" "^eng: pgm=" 3 30 || fail_run "no third engine report"
kill -TERM "$pid"; wait "$pid" || true

items=$(grep '^menu-item: ' "$work/out")
[ "$(wc -l <<< "$items")" -gt 70 ] || fail_run "menu check: too few items"
bad=$(grep -v -- ' — \(handler\|disabled\)$' <<< "$items" || true)
[ -z "$bad" ] || fail_run "items neither handled nor disabled: $bad"
for item in "Switch > Auto (Take)    ↩" "Switch > Scene to Preview > Scene 1    1" "Output > Go Live / End Stream" \
  "Output > Start / Stop Recording" "Output > Start / Stop Output" "File > Open Show…" "Status > Go live" "Status > Start recording"; do
  grep -qxF "menu-item: $item — handler" <<< "$items" || fail_run "not handled: $item"
done
for item in "Output > Destinations…" "View > Chat" "File > New Show…"; do
  grep -qxF "menu-item: $item — disabled" <<< "$items" || fail_run "not disabled: $item"
done
for n in 1 2 3; do
  grep -qxF "menu-item: Switch > Scene to Preview > Scene $n    $n — handler" <<< "$items" || fail_run "Scene $n not handled"
done
for n in 4 5 6 7 8 9; do
  grep -qxF "menu-item: Switch > Scene to Preview > Scene $n    $n — disabled" <<< "$items" || fail_run "Scene $n not disabled"
done
grep -q "^menu-item: .* > Countdowns start / pause — disabled$" <<< "$items" || fail_run "Countdowns enabled without countdowns"

grep -m1 '^eng: pgm=' "$work/out" | grep -q '^eng: pgm=One ' || fail_run "program before the menu"
grep -m1 '^eng: pgm=' "$work/out" | grep -q ' pvw=Three ' && fail_run "Scene 3 on Preview before the menu"
grep '^eng: pgm=' "$work/out" | sed -n 2p | grep -q ' pvw=Three ' || fail_run "Scene 3 from the menu did not put it on Preview"
grep -qx 'menu-pick: preview:3 Scene 3    3' "$work/out" || fail_run "Scene 3 not chosen"
grep -qx 'menu-pick: take Auto (Take)    ↩' "$work/out" || fail_run "Take not chosen"
grep '^eng: pgm=' "$work/out" | tail -n 1 | grep -q '^eng: pgm=Three ' || fail_run "Take from the menu did not put scene 3 on Program"
grep -qx 'live: No destinations are ready. Add one in Settings → Destinations.' "$work/out" || fail_run "Go Live without a destination"
echo "menu actions passed"
