#!/usr/bin/env bash
# --dataroot-check answers before any window and exits 0.
set -euo pipefail
source "$(dirname "$0")/../Support/script.sh"
out=$(VL_DATA_DIR="$work/data" QT_QPA_PLATFORM=offscreen "$VL_BIN/varnlight" --dataroot-check '~')
echo "$out"
grep -qx "dataroot-check: $HOME → refused (the real data folder)" <<<"$out"
out=$(QT_QPA_PLATFORM=offscreen "$VL_BIN/varnlight" --dataroot-check "$work/else")
grep -qx "dataroot-check: $work/else → accepted" <<<"$out"
[ ! -e "$work/data" ]
echo "1 passed, 0 failed"
