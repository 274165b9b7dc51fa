#!/usr/bin/env bash
# --dataroot-check answers before any window and exits 0.
set -euo pipefail
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
export HOME="$tmp/home" XDG_DATA_HOME="$tmp/home/.local/share"
mkdir -p "$HOME"
out=$(VL_DATA_DIR="$tmp/data" QT_QPA_PLATFORM=offscreen "$VL_BIN/varnlight" --dataroot-check '~')
echo "$out"
grep -qx "dataroot-check: $HOME → refused (the real data folder)" <<<"$out"
out=$(QT_QPA_PLATFORM=offscreen "$VL_BIN/varnlight" --dataroot-check "$tmp/else")
grep -qx "dataroot-check: $tmp/else → accepted" <<<"$out"
[ ! -e "$tmp/data" ]
echo "1 passed, 0 failed"
