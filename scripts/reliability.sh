#!/usr/bin/env bash
# The whole reliability set: every example file mangled COPIES times (280
# by default, some 8,700 copies, each through check, check --json, diagram
# and a flight whose save is flown again), the outputs under a file-size
# limit and killed while writing, the merge refusals, the values the flight
# cannot take, and UTF-8 on every check path. CI runs one copy of each file
# within ctest; this runs them all, spread over the cores.
#
#   scripts/reliability.sh [COPIES] [SEED]     (build/ of the ci preset)
#
# A failure names the file, the copy and the seed, and keeps the copy's
# folder; PADSIM_RELIABILITY_SEED=S draws other copies.
set -euo pipefail
cd "$(dirname "$0")/.."
copies=${1:-280}
seed=${2:-1}
build=${PADSIM_BUILD:-build}
if [ ! -x "$build/bin/tools_tests" ]; then
  echo "reliability: $build/bin/tools_tests not built (cmake --preset ci && cmake --build --preset ci)" >&2
  exit 1
fi
start=$(date +%s)
PADSIM_RELIABILITY_COPIES=$copies PADSIM_RELIABILITY_SEED=$seed \
  ctest --test-dir "$build" -j "$(nproc)" --output-on-failure --timeout 7200 \
  -R 'MangledFiles|OutputsWholeOrNothing|MergeRefusals|RunValues|CheckValueRanges|CheckUtf8|LongFlightReport'
echo "reliability: $copies copies of each example file, seed $seed, in $(($(date +%s) - start)) s"
