#!/usr/bin/env bash
# Records the bench show with this program and with obs (Debian's obs-studio) under one Xvfb, one
# after the other, and prints for each the CPU in cores, the resident memory, the frames written
# and dropped over the same measured window after a warm-up, the ratio of the two, and our
# process's CPU by thread name (from /proc/<pid>/task) so the next change can be aimed.
#
# The bench show: one looping 640x360 clip scaled to the full frame, a picture logo and a colour
# background; 1080p30, x264 veryfast at 6000 kbit/s, zerolatency.
#
# usage: compare.sh <varnlight program> [window seconds]   (./dev bench compare [seconds])
# VL_COMPARE_WARM (seconds, default 8) sets the warm-up; VL_COMPARE_ONLY=ours or obs runs one side;
# VL_COMPARE_KEEP=1 keeps the work folder (recordings, logs) and prints where it is.
# VL_COMPARE_PSNR=1 also records the show once more with every render drawn in full
# (VL_FULL_RENDERS=1) and prints the frame-by-frame PSNR of the two recordings.
set -euo pipefail

program="${1:?usage: compare.sh <varnlight program> [window seconds]}"
window="${2:-30}"
warm="${VL_COMPARE_WARM:-8}"
only="${VL_COMPARE_ONLY:-}"
hz=$(getconf CLK_TCK)
say() { printf 'compare: %s\n' "$*"; }

[[ "$window" =~ ^[0-9]+$ && "$window" -ge 5 ]] || { say "window must be a whole number of seconds, at least 5"; exit 2; }
[[ "$warm" =~ ^[0-9]+$ ]] || { say "VL_COMPARE_WARM must be a whole number of seconds"; exit 2; }
[ "$only" = obs ] || [ -x "$program" ] || { say "no program at $program"; exit 2; }

# obs is a dependency of this benchmark only, not of the program or its tests.
if [ "$only" != ours ] && ! command -v obs >/dev/null; then
  say "installing obs-studio (benchmark only)"
  if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
  "${sudo[@]}" apt-get update -q
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends obs-studio
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/vl-compare-XXXXXX")"
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  if [ "${VL_COMPARE_KEEP:-}" = 1 ]; then say "kept $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT

# --- media ---------------------------------------------------------------------------------------
ffmpeg -v error -f lavfi -i "testsrc2=size=640x360:rate=30" -t 10 -c:v libx264 -preset veryfast -pix_fmt yuv420p \
  -g 30 "$work/clip.mp4"
ffmpeg -v error -f lavfi -i "color=c=0xffc020@0.85:s=320x120,format=rgba" -frames:v 1 "$work/logo.png"

# --- one display for both ------------------------------------------------------------------------
exec 9>"$work/display"
Xvfb -displayfd 9 -screen 0 1920x1080x24 +extension GLX -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { say "Xvfb did not start"; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
export LIBGL_ALWAYS_SOFTWARE=1
unset LP_NUM_THREADS

# --- measuring -----------------------------------------------------------------------------------
# One awk over /proc per sample: forks are slow on a loaded machine and would skew the window.
tree() {  # the process and its descendants
  local p=$1
  echo "$p"
  for c in $(cat /proc/"$p"/task/*/children 2>/dev/null); do tree "$c"; done
}
# "id name ticks" lines (utime + stime) of the stat files given; digits in names are folded
# (llvmpipe-3 -> llvmpipe-N) so threads of one kind add up.
statlines() {
  cat "$@" 2>/dev/null | awk '{
    i = index($0, "("); j = 0
    for (k = length($0); k > i; k--) if (substr($0, k, 1) == ")") { j = k; break }
    name = substr($0, i + 1, j - i - 1); gsub(/[0-9]+/, "N", name); gsub(/ /, "_", name)
    split(substr($0, j + 2), f, " ")
    print $1, name, f[12] + f[13] }'
}
sample() {  # writes <label>.procs (whole processes, exited threads included) and <label>.threads
  local files=() tasks=()
  for p in $(tree "$1"); do files+=("/proc/$p/stat"); tasks+=(/proc/"$p"/task/*/stat); done
  statlines "${files[@]}" >"$2.procs"
  statlines "${tasks[@]}" >"$2.threads"
}
rss_mb() {
  local files=()
  for p in $(tree "$1"); do files+=("/proc/$p/status"); done
  cat "${files[@]}" 2>/dev/null | awk '/^VmRSS:/ { kb += $2 } END { print int(kb / 1024) }'
}

# Measures `pid` for the window after the warm-up: sets cores and rss, writes <label>.breakdown.
measure() {
  local pid=$1 label=$2 t0 t1
  sleep "$warm"
  if ! kill -0 "$pid" 2>/dev/null; then
    say "$label ended before the measurement; its output:"
    tail -n 20 "$work/$label.log" >&2
    exit 1
  fi
  t0=$(date +%s.%N)
  sample "$pid" "$work/$label.0"
  sleep "$window"
  sample "$pid" "$work/$label.1"
  t1=$(date +%s.%N)
  rss=$(rss_mb "$pid")
  local secs
  secs=$(awk -v s="$t0" -v e="$t1" 'BEGIN { print e - s }')
  cores=$(awk -v secs="$secs" -v hz="$hz" 'FNR == NR { a[$1] = $3; next } { used += $3 - ($1 in a ? a[$1] : 0) }
    END { printf "%.2f", used / hz / secs }' "$work/$label.0.procs" "$work/$label.1.procs")
  # Threads started inside the window count from zero; threads that ended in it are left out.
  awk -v secs="$secs" -v hz="$hz" 'FNR == NR { a[$1] = $3; next }
    { used[$2] += $3 - ($1 in a ? a[$1] : 0); n[$2]++ }
    END { for (k in used) printf "%8.2f  %s (%d)\n", used[k] / hz / secs, k, n[k] }' \
    "$work/$label.0.threads" "$work/$label.1.threads" | sort -rn >"$work/$label.breakdown"
}

# "written dropped" of a recording's video: packets, and gaps in its 30 fps time line.
frames_in() {
  ffprobe -v error -select_streams v:0 -show_entries packet=pts_time -of csv=p=0 "$1" 2>/dev/null |
    awk -F, '$1 != "" { t[n++] = $1 + 0 } END {
      if (n == 0) { print "0 0"; exit }
      lo = t[0]; hi = t[0]; for (i = 1; i < n; i++) { if (t[i] < lo) lo = t[i]; if (t[i] > hi) hi = t[i] }
      want = int((hi - lo) * 30 + 1.5); printf "%d %d\n", n, (want > n ? want - n : 0) }'
}

# --- our program ---------------------------------------------------------------------------------
cat >"$work/show.json" <<EOF
{"studio": {"resolution": "1920x1080",
 "sources": [
   {"id": "clip", "type": "video", "name": "Clip", "path": "$work/clip.mp4", "mode": "loop"},
   {"id": "logo", "type": "image", "name": "Logo", "path": "$work/logo.png"}],
 "scenes": [
   {"id": "show", "name": "Show", "bg": {"type": "color", "color": "#1e3a5f"},
    "layers": [
      {"id": "l-clip", "src": "clip", "fit": "cover"},
      {"id": "l-logo", "src": "logo", "fit": "contain", "x": 0.78, "y": 0.04, "w": 0.18, "h": 0.1}]}],
 "programId": "show", "previewId": "show"}}
EOF
total=$((warm + window + 3))
mkdir -p "$work/ours-data" "$work/rec"
ours_cores="" ours_rss="" ours_frames=0 ours_dropped=""
if [ "$only" != obs ]; then
say "ours: ${warm} s warm-up, ${window} s measured"
VL_DATA_DIR="$work/ours-data" VL_AUDIO_BACKEND=null "$program" --show "$work/show.json" \
  --record "$work/rec/ours.mp4" "$total" --cpu-log ${VL_COMPARE_ARGS:-} >"$work/ours.log" 2>&1 &
ours=$!
sleep 2  # the recording starts 1.5 s after launch
measure "$ours" ours
ours_cores=$cores ours_rss=$rss
wait "$ours" || true
ours_file=$(ls "$work"/rec/ours*.mp4 2>/dev/null | head -n1 || true)
read -r ours_frames ours_dropped < <([ -n "$ours_file" ] && frames_in "$ours_file" || echo "0 ?")
grep 'cpu=' "$work/ours.log" | tail -n 2 | sed 's/^/  ours cpu-log: /' || true
fi

# --- the same pictures with every render drawn in full -------------------------------------------
# The two runs start the clip at different moments and may miss different frames, so the frames
# are lined up by content: each frame of our recording is matched with the frame of the full
# render recording whose 64x36 grey thumbnail is nearest (within 45 frames of where it would sit,
# and only when it differs by at most 3 levels a pixel: a frame the other run missed has no
# match), then the matched pairs are compared as 320x180 grey pictures.
psnr_line=""
if [ "$only" != obs ] && [ "${VL_COMPARE_PSNR:-}" = 1 ] && [ -n "$ours_file" ]; then
  say "ours again with every render drawn in full, for the PSNR check"
  VL_FULL_RENDERS=1 VL_DATA_DIR="$work/ours-data" VL_AUDIO_BACKEND=null "$program" --show "$work/show.json" \
    --record "$work/rec/full.mp4" "$total" ${VL_COMPARE_ARGS:-} >"$work/full.log" 2>&1 || true
  full_file=$(ls "$work"/rec/full*.mp4 2>/dev/null | head -n1 || true)
  thumbs() { ffmpeg -v error -i "$1" -fps_mode passthrough -vf "scale=64:36,format=gray" -f rawvideo - | od -An -v -tu1 -w2304; }
  if [ -n "$full_file" ]; then
    thumbs "$ours_file" >"$work/ours.thumbs"
    thumbs "$full_file" >"$work/full.thumbs"
    awk 'NR == FNR { b[nb++] = $0; next } { a[na++] = $0 }
      END {
        for (i = 0; i < na; i++) {
          n = split(a[i], x, " "); best = -1; bestd = 0; c = int(i * nb / na)
          for (j = (c > 45 ? c - 45 : 0); j < nb && j <= c + 45; j++) {
            split(b[j], y, " "); d = 0
            for (k = 1; k <= n && (best < 0 || d < bestd); k++) { e = x[k] - y[k]; d += e < 0 ? -e : e }
            if (best < 0 || d < bestd) { best = j; bestd = d }
          }
          if (best >= 0 && bestd <= 3 * n) print i, best
        }
      }' "$work/full.thumbs" "$work/ours.thumbs" >"$work/pairs"
    gray() { ffmpeg -v error -i "$1" -fps_mode passthrough -vf "scale=320:180,format=gray" -f rawvideo - | od -An -v -tu1 -w57600; }
    gray "$ours_file" >"$work/ours.gray"
    gray "$full_file" >"$work/full.gray"
    read -r avg lo n < <(awk 'FILENAME == ARGV[1] { p[$1] = $2; want[$2] = 1; next }
      FILENAME == ARGV[2] { if ((FNR - 1) in want) b[FNR - 1] = $0; next }
      { i = FNR - 1; if (!(i in p)) next
        n = split($0, x, " "); split(b[p[i]], y, " "); s = 0
        for (k = 1; k <= n; k++) { e = x[k] - y[k]; s += e * e }
        v = s == 0 ? 100 : 10 * log(255 * 255 / (s / n)) / log(10)
        m++; sum += v; if (m == 1 || v < lo) lo = v }
      END { if (m) printf "%.2f %.2f %d\n", sum / m, lo, m }' "$work/pairs" "$work/full.gray" "$work/ours.gray" || true)
  fi
  psnr_line="PSNR against full renders: average ${avg:-?} dB, lowest frame ${lo:-?} dB over ${n:-0} frames matched by content"
  [ -n "${lo:-}" ] && psnr_line+=" (100 = identical)"
fi

# --- obs -----------------------------------------------------------------------------------------
obs_cores="" obs_rss="" obs_frames=0 obs_dropped=""
if [ "$only" != ours ]; then
  home="$work/obs-home"
  conf="$home/.config/obs-studio"
  mkdir -p "$conf/basic/profiles/Bench" "$conf/basic/scenes" "$work/obs-rec"
  cat >"$conf/global.ini" <<EOF
[General]
Pre19Defaults=false
Pre21Defaults=false
Pre23Defaults=false
Pre24.1Defaults=false
FirstRun=true

[Basic]
Profile=Bench
ProfileDir=Bench
SceneCollection=Bench
SceneCollectionFile=Bench

[OBSWebSocket]
FirstLoad=false
ServerEnabled=false
EOF
  cat >"$conf/basic/profiles/Bench/basic.ini" <<EOF
[General]
Name=Bench

[Video]
BaseCX=1920
BaseCY=1080
OutputCX=1920
OutputCY=1080
FPSType=0
FPSCommon=30

[Output]
Mode=Advanced

[AdvOut]
RecType=Standard
RecFilePath=$work/obs-rec
RecFormat=mkv
RecEncoder=obs_x264
RecTracks=1
RecRescale=false

[Audio]
SampleRate=48000
ChannelSetup=Stereo
EOF
  echo '{"bitrate": 6000, "rate_control": "CBR", "preset": "veryfast", "tune": "zerolatency", "keyint_sec": 2}' \
    >"$conf/basic/profiles/Bench/recordEncoder.json"
  item() {  # name, id, x, y, scale
    printf '{"name": "%s", "id": %d, "visible": true, "locked": false, "rot": 0.0, "align": 5, "bounds_type": 0,
      "bounds_align": 0, "bounds": {"x": 0.0, "y": 0.0}, "pos": {"x": %s, "y": %s}, "scale": {"x": %s, "y": %s},
      "crop_left": 0, "crop_top": 0, "crop_right": 0, "crop_bottom": 0}' "$1" "$2" "$3" "$4" "$5" "$5"
  }
  cat >"$conf/basic/scenes/Bench.json" <<EOF
{"name": "Bench", "current_scene": "Show", "current_program_scene": "Show", "scene_order": [{"name": "Show"}],
 "current_transition": "Fade", "transition_duration": 300, "transitions": [], "groups": [],
 "sources": [
  {"name": "Show", "id": "scene", "versioned_id": "scene", "enabled": true, "mixers": 0, "settings": {"id_counter": 3,
   "custom_size": false, "items": [$(item Background 1 0 0 1), $(item Clip 2 0 0 3), $(item Logo 3 1526 43 0.9)]}},
  {"name": "Background", "id": "color_source", "versioned_id": "color_source_v3", "enabled": true, "mixers": 0,
   "settings": {"color": 4284430878, "width": 1920, "height": 1080}},
  {"name": "Clip", "id": "ffmpeg_source", "versioned_id": "ffmpeg_source", "enabled": true, "mixers": 255,
   "settings": {"local_file": "$work/clip.mp4", "is_local_file": true, "looping": true, "hw_decode": false,
                "restart_on_activate": true}},
  {"name": "Logo", "id": "image_source", "versioned_id": "image_source", "enabled": true, "mixers": 0,
   "settings": {"file": "$work/logo.png"}}]}
EOF
  say "obs: ${warm} s warm-up, ${window} s measured"
  HOME="$home" XDG_CONFIG_HOME="$home/.config" obs --collection Bench --profile Bench --scene Show --startrecording \
    --disable-shutdown-check --disable-updater --multi >"$work/obs.log" 2>&1 &
  obs=$!
  sleep 2
  measure "$obs" obs
  obs_cores=$cores obs_rss=$rss
  kill -INT "$obs" 2>/dev/null || true
  for _ in $(seq 100); do kill -0 "$obs" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$obs" 2>/dev/null || true
  wait "$obs" 2>/dev/null || true
  obs_file=$(ls "$work"/obs-rec/*.mkv 2>/dev/null | head -n1 || true)
  read -r obs_frames obs_dropped < <([ -n "$obs_file" ] && frames_in "$obs_file" || echo "0 ?")
fi

# --- report --------------------------------------------------------------------------------------
echo
printf '%-6s %8s %8s %10s %9s\n' "" cores "RSS MB" written dropped
[ -n "$ours_cores" ] && printf '%-6s %8s %8s %10s %9s\n' ours "$ours_cores" "$ours_rss" "${ours_frames:-0}" "${ours_dropped:-?}"
[ -n "$obs_cores" ] && printf '%-6s %8s %8s %10s %9s\n' obs "$obs_cores" "$obs_rss" "${obs_frames:-0}" "${obs_dropped:-?}"
if [ -n "$ours_cores" ] && [ -n "$obs_cores" ]; then
  awk -v a="$ours_cores" -v b="$obs_cores" 'BEGIN { if (b > 0) printf "ratio ours/obs: %.2f\n", a / b }'
fi
[ -n "$psnr_line" ] && echo "$psnr_line"
if [ -n "$ours_cores" ]; then
  echo
  echo "ours by thread (cores, threads of that name):"
  cat "$work/ours.breakdown"
fi
exit 0
