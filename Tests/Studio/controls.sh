#!/usr/bin/env bash
# Every clickable control of the studio window acts or says it cannot: --control-check on a show
# with a playlist, a countdown, an overlay and a website lists each control as "handler",
# "disabled" or "hidden", and one enabled without a handler fails the check (a planted one shows
# that it does). Disabled controls paint greyed and a click on one changes nothing.
set -euo pipefail
source "$(dirname "$0")/../Support/script.sh"
show="$VL_FIXTURES/shows/controls-show.json"

# run <name> <switches…>: one short run of the fixture show in a 1440x1000 window on its own screen.
run() {
  local name="$1"
  shift
  VL_DATA_DIR="$work/$name.data" LIBGL_ALWAYS_SOFTWARE=1 timeout 90 xvfb-run -a -s "-screen 0 1440x1000x24 +extension GLX" \
    "$bin" --show "$show" --window-size 1440x1000 "$@" > "$work/$name.out" 2>&1 || true
}

# walk_ok <file>: the check listed controls, each handled, disabled or hidden, none enabled without a handler.
walk_ok() {
  local lines bad
  lines=$(grep '^control: ' "$1" || true)
  [ "$(wc -l <<< "$lines")" -gt 40 ] || { echo "too few controls listed"; return 1; }
  bad=$(grep -v ' — \(handler\|disabled\|hidden\)$' <<< "$lines" || true)
  [ -z "$bad" ] || { echo "controls neither handled, disabled nor hidden:"; echo "$bad"; return 1; }
  grep -q '^control-check: [0-9]* controls, 0 enabled without a handler$' "$1" || { echo "no clean count line"; return 1; }
}

# has <file> <path suffix> <verdict>: a control whose path ends so has that verdict.
has() {
  grep -q -- "^control: .*$2 — $3\$" "$1" || fail "not $3: $2" "$1"
}

# The window as it opens, with a snapshot taken before the check.
run window --snapshot "$work/w.png" 4 --control-check 5 --quit-at 7
out="$work/window.out"
walk_ok "$out" || fail "the control check failed" "$out"
has "$out" "/Scenes/newScene" disabled
has "$out" "/KitView/newSceneTile" disabled
has "$out" "/KitView/scene:s1" handler
has "$out" "/RailView/sources" handler
has "$out" "/RailView/help" handler
for id in people chat graphics stream outputs slides lyrics director keys settings; do has "$out" "/RailView/$id" disabled; done
has "$out" "/HeaderBar/settings" disabled
has "$out" "/checklist/dest" disabled
# The sources card's rows: countdown Start and Reset, the scoreboard's steppers, the page's Reload.
for control in "cd/play.fill" "cd/arrow.clockwise" "sb/H+" "sb/A−" "web/arrow.clockwise"; do has "$out" "/$control" disabled; done
grep -qx "snapshot: $work/w.png" "$out" || fail "no window snapshot" "$out"

# Clicks on disabled controls: New scene, a placeholder, the rail's Chat and Settings. Each says
# it met a disabled control, and the check after them finds the window as it was.
run clicks --click-at "443,477;98,676;1391,323;1391,870" --control-check 8 --eng-script "1:log;7.5:log" --quit-at 10
out="$work/clicks.out"
for what in "newScene" "newSceneTile" "chat" "settings"; do
  grep -q "^click-at .*#$what .*— disabled: Arrives with" "$out" || fail "no disabled hit on $what" "$out"
done
has "$out" "/RailView/sources" handler
has "$out" "/sourcesCard/add" handler
[ "$(grep -c '^eng: pgm=' "$out")" = 2 ] || fail "two engine reports expected" "$out"
[ "$(grep '^eng: pgm=' "$out" | sed -n 1p)" = "$(grep '^eng: pgm=' "$out" | sed -n 2p)" ] || fail "the clicks changed the show" "$out"

# Inside the playlist: Play all and Timing wait for the player and the timing dialog.
run playlist --click-at "413,556" --snapshot "$work/p.png" 5 --control-check 6 --quit-at 8
out="$work/playlist.out"
walk_ok "$out" || fail "the control check failed inside the playlist" "$out"
has "$out" "/Scenes/playAll" disabled
has "$out" "/Scenes/timing" disabled
has "$out" "/Scenes/back" handler

# The add-source popover and the picture sheet, open during the check.
run popover --add-source --control-check 4 --quit-at 6
walk_ok "$work/popover.out" || fail "the control check failed with the add-source popover" "$work/popover.out"
has "$work/popover.out" "/Scene from a template…" disabled
run sheet --picture bars --control-check 4 --quit-at 6
walk_ok "$work/sheet.out" || fail "the control check failed with the picture sheet" "$work/sheet.out"

# A control made enabled while its hook is empty fails the check.
run plant --control-check 4 --control-check-plant --quit-at 6
has "$work/plant.out" "/planted" "enabled without a handler"
walk_ok "$work/plant.out" > /dev/null && fail "the check passed a planted control" "$work/plant.out"
echo "controls: ok"
