#!/usr/bin/env bash
# Times a cold build: the checkout's committed tree is cloned into a temporary folder and built
# from nothing with the given number of jobs and no compiler cache, as on a fresh machine.
#   Benchmarks/Build/cold_build.sh [jobs] [--cpus LIST] [--keep] [--rev REV]
# Prints the total, the number of steps and the ten slowest steps (from ninja's log).
# --cpus pins the build to those processors (taskset), so a 2-job build gets two cores only.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
jobs=$(nproc) cpus="" keep=0 rev=HEAD
while [ $# -gt 0 ]; do
  case "$1" in
    --cpus) cpus=$2; shift 2 ;;
    --keep) keep=1; shift ;;
    --rev) rev=$2; shift 2 ;;
    [0-9]*) jobs=$1; shift ;;
    *) echo "usage: $0 [jobs] [--cpus LIST] [--keep] [--rev REV]" >&2; exit 2 ;;
  esac
done
work="$(mktemp -d "${TMPDIR:-/tmp}/vl-cold-XXXXXX")"
[ "$keep" = 1 ] || trap 'rm -rf "$work"' EXIT
git clone -q --no-hardlinks "$root" "$work/src"
git -C "$work/src" checkout -q "$(git -C "$root" rev-parse "$rev")"
pin=()
[ -n "$cpus" ] && pin=(taskset -c "$cpus")
# The node scripts are not part of the build; the configure step is, as on a fresh machine.
start=$(date +%s.%N)
CCACHE_DISABLE=1 "${pin[@]}" cmake -S "$work/src" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  ${VL_CMAKE_ARGS:-} > "$work/configure.log"
CCACHE_DISABLE=1 "${pin[@]}" cmake --build "$work/build" --parallel "$jobs" > "$work/build.log" 2>&1 || {
  tail -n 40 "$work/build.log"; echo "cold build: failed (log kept in $work)"; trap - EXIT; exit 1; }
end=$(date +%s.%N)
python3 - "$work/build/.ninja_log" "$start" "$end" "$jobs" "$(git -C "$work/src" rev-parse --short HEAD)" <<'PY'
import sys
log, start, end, jobs, rev = sys.argv[1], float(sys.argv[2]), float(sys.argv[3]), sys.argv[4], sys.argv[5]
# One step with several outputs has one line per output: keep the first output of each step.
steps, seen = {}, set()
for line in open(log):
    if line.startswith('#'):
        continue
    s, e, _, out, h = line.rstrip('\n').split('\t')
    if (s, e, h) in seen:
        continue
    seen.add((s, e, h))
    steps[out] = (int(e) - int(s)) / 1000
print(f"cold build of {rev} with {jobs} jobs: {end - start:.0f} s wall, {len(steps)} steps, "
      f"{sum(steps.values()):.0f} s of step time")
print("slowest steps:")
for out, t in sorted(steps.items(), key=lambda kv: -kv[1])[:10]:
    print(f"  {t:7.1f} s  {out}")
PY
