#!/usr/bin/env bash
# The README's figure for padsim tune: the demo launcher with every pitch
# programme's end angle set to 45 degrees (each programme still starting
# where the one before ends), tuned to a 250 x 260 km orbit with 8 jobs.
# Prints the wall time and the outcome. Run after a build (build/bin/padsim).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
padsim="${PADSIM:-$here/build/bin/padsim}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
bash "$here/scripts/demo-at-45-degrees.sh" "$work"
cd "$work"
echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)" >&2
start=$(date +%s.%N)
status=0
"$padsim" tune examples/Scenarios/DemoPadTower.scn --key 1:P --periapsis 250 --apoapsis 260 --jobs 8 \
  -o tuned.txt || status=$?
end=$(date +%s.%N)
echo "wall time: $(awk "BEGIN { printf \"%.1f\", $end - $start }") s, exit status $status"
head -9 tuned.txt
