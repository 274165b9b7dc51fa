#!/usr/bin/env bash
# --denoise-test through the program on a fixture made here (espeak-ng speech with white noise at
# −30 dBFS mixed in by ffmpeg): the input line, one line per mode with the light mode removing at
# least 6 dB of noise at the model's latency, the two latency lines, four WAVE files and status 0;
# files it cannot read give the one line and status 1.
set -euo pipefail
own_display=1
source "$(dirname "$0")/../Support/script.sh"
export LIBGL_ALWAYS_SOFTWARE=1 VL_AUDIO_BACKEND=null VL_DATA_DIR="$work/data" VL_GTCRN_WEIGHTS=/nonexistent/gtcrn.bin
espeak-ng -w "$work/speech.wav" 'Good evening. The studio is live, and the microphones are clean tonight.'
ffmpeg -hide_banner -loglevel error -y -i "$work/speech.wav" -af aresample=48000,adelay=1000,apad=pad_dur=1 \
  -ac 1 -c:a pcm_f32le "$work/clean.wav"
ffmpeg -hide_banner -loglevel error -y -i "$work/clean.wav" -f lavfi -i anoisesrc=color=white:amplitude=0.0316:r=48000:seed=1 \
  -filter_complex '[0][1]amerge=inputs=2,pan=mono|c0=c0+c1[o]' -map '[o]' -shortest -c:a pcm_f32le "$work/noisy.wav"
echo '{"studio": {"resolution": "640x360", "scenes": [{"id": "sc1", "name": "One"}]}}' > "$work/show.json"
mkdir -p "$work/results"

status=0
timeout 120 "$bin" --show "$work/show.json" --denoise-test "$work/noisy.wav" "$work/clean.wav" "$work/results" \
  > "$work/out" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "status $status" "$work/out"
lines=$(grep -a '^denoise-test: ' "$work/out")
[ "$(wc -l <<< "$lines")" -eq 7 ] || fail "want 7 lines" "$work/out"
num='-?[0-9]+\.[0-9]'
sed -n 1p <<< "$lines" | grep -qE "^denoise-test: [0-9]+\.[0-9] s, input noise $num dBFS, speech $num dBFS, SNR $num dB$" ||
  fail "input line" "$work/out"
run() { sed -n "$1p" <<< "$lines" | sed -nE "s/^denoise-test: $2 +noise reduction +($num) dB, speech +[+-][0-9]+\.[0-9] dB, SNR +$num dB \( *[+-][0-9]+\.[0-9]\), delay +([0-9]+) samples, channel CPU +[0-9]+\.[0-9] µs per 10 ms = [0-9]+\.[0-9]{2}% of a core$/\1 \2/p"; }
read -r off_nr off_delay <<< "$(run 2 off)"
read -r light_nr light_delay <<< "$(run 3 light)"
read -r strong_nr strong_delay <<< "$(run 4 strong)"
read -r half_nr half_delay <<< "$(run 5 'light@50%')"
[ -n "${off_nr:-}" ] && [ -n "${light_nr:-}" ] && [ -n "${strong_nr:-}" ] && [ -n "${half_nr:-}" ] || fail "mode lines" "$work/out"
latency=$(sed -n 6p <<< "$lines" | sed -nE 's/^denoise-test: model latency ([0-9]+) samples \([0-9]+\.[0-9] ms\)$/\1/p')
[ -n "$latency" ] || fail "model latency line" "$work/out"
sed -n 7p <<< "$lines" | grep -qxF 'denoise-test: strong model latency 1658 samples (34.5 ms)' || fail "strong latency line" "$work/out"
awk -v nr="$light_nr" 'BEGIN { exit !(nr >= 6) }' || fail "light removes only $light_nr dB" "$work/out"
# The channel's feed reader adds the few samples of its interpolation to every run.
awk -v l="$light_delay" -v o="$off_delay" -v m="$latency" 'BEGIN { d = l - o - m; exit !(d <= 2 && d >= -2) }' ||
  fail "light delay $light_delay (off $off_delay) is not the model latency $latency" "$work/out"
# Without weights the strong mode passes the sound unprocessed.
awk -v s="$strong_nr" -v o="$off_nr" 'BEGIN { d = s - o; exit !(d <= 0.1 && d >= -0.1) }' ||
  fail "strong without weights changed the noise ($strong_nr vs $off_nr dB)" "$work/out"
for f in denoise-off.wav denoise-light.wav denoise-strong.wav denoise-light50.wav; do
  [ "$(ffprobe -v error -show_entries stream=sample_rate -of csv=p=0 "$work/results/$f")" = 48000 ] || fail "no 48 kHz $f" "$work/out"
done

status=0
timeout 60 "$bin" --show "$work/show.json" --denoise-test "$work/noisy.wav" "$work/missing.wav" > "$work/bad" 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "unreadable file: status $status" "$work/bad"
grep -qx 'denoise-test: could not read the two 48 kHz files (same length)' "$work/bad" || fail "unreadable file line" "$work/bad"
echo "denoise run passed"
