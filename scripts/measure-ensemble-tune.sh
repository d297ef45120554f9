#!/usr/bin/env bash
# The README's figures for padsim tune --ensemble: the demo launcher with
# every pitch programme's end angle set to 45 degrees (as measure-tune.sh
# sets it), tuned over an ensemble of 16 dispersed flights to 250 x 260 km
# within 25 km. Prints the wall time of the ensemble tune and the fresh
# 1,000-run validation of the file it wrote, then the same validation of the
# file the nominal tune writes from the same start (the dispersion tune
# --ensemble flies at the end: seed 2, the same variations and frame
# lengths). Not part of CI: it takes minutes and a machine of its own.
#
#   bash scripts/measure-ensemble-tune.sh          # --jobs 15
#   JOBS=6 bash scripts/measure-ensemble-tune.sh
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
padsim="${PADSIM:-$here/build/bin/padsim}"
jobs=${JOBS:-15}
[ -x "$padsim" ] || { echo "no $padsim: build first (cmake --preset ci && cmake --build --preset ci)" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
bash "$here/scripts/demo-at-45-degrees.sh" "$work"
cd "$work"
targets=(--periapsis 250 --apoapsis 260 --tolerance 25)
variations=(thrust=1% isp=0.5% fuel=0.5% drymass=1% drag=5% launch=2s)
echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg), --jobs $jobs"

disperse=()
for v in "${variations[@]}"; do disperse+=(--disperse "$v"); done
status=0
/usr/bin/time -f "%e %U %S" -o time.txt \
  "$padsim" tune examples/Scenarios/DemoPadTower.scn --key 1:P "${targets[@]}" --ensemble 16 "${disperse[@]}" \
  --frame-length 0.008:0.033 --jobs "$jobs" -o ensemble-tuned.txt > ensemble.txt 2> ensemble-progress.txt || status=$?
read -r wall user system < <(tail -n 1 time.txt)
echo "ensemble tune: ${wall} s wall (${user} s user, ${system} s system), exit status $status, load after" \
  "$(cut -d' ' -f1-3 /proc/loadavg)"
cat ensemble.txt
echo "--- the file it wrote:"
cat ensemble-tuned.txt | sed '/^$/q'

status=0
"$padsim" tune examples/Scenarios/DemoPadTower.scn --key 1:P "${targets[@]}" --jobs "$jobs" -o nominal-tuned.txt \
  > nominal.txt 2> nominal-progress.txt || status=$?
echo "--- nominal tune (exit status $status):"
cat nominal.txt
cp nominal-tuned.txt examples/Config/Multistage/DemoGuidance.txt
vary=()
for v in "${variations[@]}"; do vary+=(--vary "$v"); done
"$padsim" dispersion examples/Scenarios/DemoPadTower.scn --key 1:P --until 600 "${vary[@]}" \
  --frame-length 0.008:0.033 "${targets[@]}" --runs 1000 --seed 2 --jobs "$jobs" -o nominal-runs.jsonl \
  2> /dev/null | grep -E '^(orbit|within tolerance|periapsis \(km, [0-9]+ runs in orbit)'
