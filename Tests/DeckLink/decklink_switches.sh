#!/usr/bin/env bash
# The capture-card test switches end to end. With the stand-in runtime and --bm-busy 1 the
# card is held and logged once while it stays busy; without any runtime, --bm-turn-on logs
# the source's "No driver" status. With the runtime, a card sending blue fills the program.
set -uo pipefail
own_display=1
source "$(dirname "$0")/../Support/script.sh"
lib=$1
probe() { python3 "$VL_SOURCE_DIR/Tests/Support/png_probe.py" "$@"; }

cat > "$work/show.json" << 'JSON'
{"studio": {"resolution": "320x180",
  "sources": [{"id": "card", "type": "bminput", "name": "Booth card", "device": " 0 "}],
  "scenes": [{"id": "a", "name": "Card", "layers": [{"src": "card", "x": 0, "y": 0, "w": 1, "h": 1}]}],
  "programId": "a"}}
JSON

VL_DECKLINK_LIB=$lib VL_FAKE_DECKLINK='Booth|in|0|16' VL_DATA_DIR="$work/d1" timeout 60 \
  "$bin" --show "$work/show.json" --bm-busy 1 --eng-script "8:status=card;8.5:quit" > "$work/busy" 2>&1
n=$(grep -c '^DeckLink Booth card: in use by another app, left closed$' "$work/busy")
[ "$n" = 1 ] || fail "busy: the hold should be logged once (got $n)" "$work/busy"
grep -q '^eng: status card "In use by another app · Turn on to use here"$' "$work/busy" || fail "busy: status" "$work/busy"

VL_DATA_DIR="$work/d2" timeout 60 "$bin" --show "$work/show.json" --bm-turn-on card --eng-script "4.5:quit" > "$work/none" 2>&1
grep -q '^DeckLink card: No driver$' "$work/none" || fail "without a runtime the source reads No driver" "$work/none"
grep -q '^test: Turn on card$' "$work/none" || fail "the turn-on is scheduled 3 s after start" "$work/none"

VL_DECKLINK_LIB=$lib VL_FAKE_DECKLINK='Booth|in|0|16|blue' VL_DATA_DIR="$work/d3" timeout 60 \
  "$bin" --show "$work/show.json" --eng-script "3:snap=$work/p.png;3.2:status=card;4:quit" > "$work/live" 2>&1
grep -q "^eng: wrote $work/p.png" "$work/live" || fail "no snapshot" "$work/live"
rgb=$(probe "$work/p.png" at 160 90)
echo "$rgb" | awk '{ exit !($3 > 200 && $1 < 60 && $2 < 60) }' || fail "the card's blue should fill the program (got $rgb)" "$work/live"
grep -q '^eng: status card "1080i59.94"$' "$work/live" || fail "the signal's mode is the status" "$work/live"
echo ok
