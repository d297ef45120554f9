#!/usr/bin/env bash
# Passive probes in circular orbits flown by padsim run as whole processes:
# the cost of a vessel-frame for few and for many vessels, start-up taken
# out (each count is also flown for 0 s and that time subtracted). The two
# figures should be alike: nothing in a frame may grow with the vessels
# already flown.
#
#   bench/passive_vessels_process.sh [RUNS]     # 10 vessels for 100,000 s, 1,000 for 1,000 s
#
# Prints, per count, the median over RUNS (default 5) alternated runs of the
# wall time, the nanoseconds per vessel-frame and the load average seen.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
runs=${1:-5}
padsim="$root/build/bin/padsim"
[ -x "$padsim" ] || { cmake --preset ci >/dev/null && cmake --build --preset ci -j 4 --target padsim >/dev/null; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The scenario of bench/PassiveOrbits.h: probes 1 km apart in radius from
# 6,771 km, each on its circular speed.
scenario() {
  local count=$1
  awk -v n="$count" 'BEGIN {
    print "BEGIN_ENVIRONMENT\n  DATE MJD 60310.5\nEND_ENVIRONMENT\nBEGIN_SHIPS"
    for (i = 0; i < n; ++i) {
      r = 6771000.0 + 1000.0 * i
      printf "Probe%d:PassiveProbe\n  STATUS Orbiting Earth\n  RPOS %.6f 0 0\n  RVEL 0 0 %.6f\n  AROT 0 0 0\nEND\n", i, r, sqrt(3.986004418e14 / r)
    }
    print "END_SHIPS"
  }' > "$scratch/Passive$count.scn"
}

fly() {
  local count=$1 until=$2 start end
  start=$(date +%s%N)
  (cd "$scratch" && "$padsim" run "$scratch/Passive$count.scn" --root "$root/examples" --until "$until" \
    --snapshot /dev/null >/dev/null)
  end=$(date +%s%N)
  echo $((end - start))
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

declare -A flights=([10]=100000 [1000]=1000)
load_start=$(cut -d' ' -f1-3 /proc/loadavg)
declare -A full empty
for count in 10 1000; do scenario "$count"; done
for ((i = 1; i <= runs; i++)); do
  echo "run $i of $runs" >&2
  for count in 10 1000; do
    full[$count]+="$(fly "$count" "${flights[$count]}")"$'\n'
    empty[$count]+="$(fly "$count" 0)"$'\n'
  done
done
load_end=$(cut -d' ' -f1-3 /proc/loadavg)
printf '%-8s %12s %14s %12s %18s\n' vessels "flight s" "median ms" "0 s ms" "ns / vessel-frame"
for count in 10 1000; do
  f=$(printf '%s' "${full[$count]}" | median)
  e=$(printf '%s' "${empty[$count]}" | median)
  frames=$(awk -v t="${flights[$count]}" 'BEGIN { printf "%d", t / 0.02 + 0.5 }')
  awk -v n="$count" -v t="${flights[$count]}" -v f="$f" -v e="$e" -v k="$frames" \
    'BEGIN { printf "%-8d %12d %14.1f %12.1f %18.1f\n", n, t, f / 1e6, e / 1e6, (f - e) / (n * k) }'
done
echo "load average (1, 5, 15 min): $load_start at the start, $load_end at the end; $(nproc) cores"
