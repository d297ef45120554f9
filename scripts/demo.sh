#!/usr/bin/env bash
# Builds padsim and the modules, then flies the demo scenario: one orbit of
# the passive probe, with the beacon standing at the Cape. The outputs go to
# build/demo/.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset ci
cmake --build --preset ci --target padsim multistage spacecraft TalvaneArms
mkdir -p build/demo
build/bin/padsim run examples/Scenarios/Passive.scn --until 5560 \
  --snapshot build/demo/snapshot.json --record build/demo/record.jsonl --every 60 \
  --save build/demo/Passive-end.scn
echo "Outputs: build/demo/snapshot.json, build/demo/record.jsonl, build/demo/Passive-end.scn"
