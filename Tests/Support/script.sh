# Sourced by the end-to-end scripts: a scratch folder `$work` with a private home, removed at exit
# together with every program whose pid the script adds to `pids`; `fail` and `wait_for`.
# A script that sets `own_display=1` before sourcing runs under an X server of its own, so its
# windows never meet other tests' windows; `own_screen` (1280x720x24) sets its screen.
if [ -n "${own_display:-}" ] && [ -z "${VL_OWN_DISPLAY:-}" ] && command -v xvfb-run > /dev/null; then
  export VL_OWN_DISPLAY=1
  # A number no X server holds yet (another test's, or a stale lock of a killed one).
  n=$((300 + $$ % 600))
  while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
  exec xvfb-run -n "$n" -s "-screen 0 ${own_screen:-1280x720x24} +extension GLX" bash "$0" "$@"
fi
bin="${VL_BIN:?}/varnlight"
work="$(mktemp -d)"
pids=()
script_cleanup() {
  for p in "${pids[@]}"; do
    kill -CONT "$p" 2> /dev/null || true
    kill -9 "$p" 2> /dev/null || true
  done
  rm -rf "$work"
}
trap script_cleanup EXIT
# Nothing of the real data or the earlier edition's folder may seed or leak into these runs.
export HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" XDG_CONFIG_HOME="$work/home/.config"
mkdir -p "$HOME"

# fail <message> [file…]: the message, the last lines of each file, status 1.
fail() {
  echo "FAIL: $1"
  shift
  for f in "$@"; do [ -f "$f" ] && { echo "--- $f"; tail -n 20 "$f"; } || true; done
  exit 1
}

# wait_for <file> <pattern> [count] [seconds]: true once the pattern is in the file `count`
# times (1), false with the file's last lines after `seconds` (15).
wait_for() {
  local deadline=$(($(date +%s) + ${4:-15})) n
  while n=$(grep -c -- "$2" "$1" 2> /dev/null || true); [ "${n:-0}" -lt "${3:-1}" ]; do
    if [ "$(date +%s)" -ge "$deadline" ]; then
      echo "timed out waiting for '$2' in $1"
      tail -n 20 "$1" 2> /dev/null || true
      return 1
    fi
    sleep 0.05
  done
}

# share <png> <x> <y> <w> <h> <r> <g> <b>: the percentage of pixels in the box within 40 of the colour.
share() {
  ffmpeg -loglevel error -i "$1" -vf "crop=$4:$5:$2:$3" -f rawvideo -pix_fmt rgb24 - |
    od -An -v -tu1 -w3 | awk -v R="$6" -v G="$7" -v B="$8" '
      function d(a, b) { return a > b ? a - b : b - a }
      { n++; if (d($1, R) <= 40 && d($2, G) <= 40 && d($3, B) <= 40) k++ }
      END { printf "%d\n", n ? 100 * k / n : 0 }'
}

# red_blue_show: "$work/rb.json", a show with a full-frame red image on Program and a blue one in Preview.
red_blue_show() {
  for c in red blue; do
    ffmpeg -loglevel error -f lavfi -i "color=$c:s=320x180" -frames:v 1 "$work/$c.png"
  done
  cat > "$work/rb.json" <<JSON
{"id":"rb","name":"Red and blue","kind":"show","savedAt":0,
 "studio":{"programId":"s1","previewId":"s2",
  "sources":[{"id":"r","type":"image","name":"Red","path":"$work/red.png"},{"id":"b","type":"image","name":"Blue","path":"$work/blue.png"}],
  "scenes":[{"id":"s1","name":"Red","layers":[{"id":"L1","src":"r","x":0,"y":0,"w":1,"h":1,"fit":"cover"}]},
            {"id":"s2","name":"Blue","layers":[{"id":"L2","src":"b","x":0,"y":0,"w":1,"h":1,"fit":"cover"}]}]}}
JSON
}
