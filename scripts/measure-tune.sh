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
cp -r "$here/examples" "$work/examples"
sed -i -e 's/^20=pitch(85,40,100)/20=pitch(85,45,100)/' -e 's/^120=pitch(40,15,120)/120=pitch(45,45,120)/' \
  -e 's/^240=pitch(15,5,160)/240=pitch(45,45,160)/' -e 's/^400=pitch(5,0,200)/400=pitch(45,45,200)/' \
  "$work/examples/Config/Multistage/DemoGuidance.txt"
cd "$work"
echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)" >&2
start=$(date +%s.%N)
status=0
"$padsim" tune examples/Scenarios/DemoPadTower.scn --key 1:P --periapsis 250 --apoapsis 260 --jobs 8 \
  -o tuned.txt || status=$?
end=$(date +%s.%N)
echo "wall time: $(awk "BEGIN { printf \"%.1f\", $end - $start }") s, exit status $status"
head -9 tuned.txt
