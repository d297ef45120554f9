#!/usr/bin/env bash
# Builds padsim and the modules, then flies the demo: the demo launcher on its
# pad beside the tower, P pressed one second in, the autopilot flying its
# guidance file until the satellite is released in orbit. The outputs go to
# build/demo/: the final snapshot, the flight report (report.html), the saved
# scenario and the launcher's telemetry.txt.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset ci
cmake --build --preset ci --target padsim multistage spacecraft TalvaneArms OrbiterSound
mkdir -p build/demo
root="$(pwd)/examples"
cd build/demo
rm -f telemetry.txt
../bin/padsim run "$root/Scenarios/DemoPadTower.scn" --key 1:P --until 600 \
  --sound ../lib/libOrbiterSound.so \
  --snapshot snapshot.json --report . --save DemoPadTower-end.scn
echo "Outputs in build/demo/: snapshot.json, report.html, DemoPadTower-end.scn, telemetry.txt"
