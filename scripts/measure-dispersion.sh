#!/usr/bin/env bash
# Wall time and peak memory of padsim dispersion on the demo ascent: 1,000
# and 10,000 runs (or the counts given) with --jobs 15 (or $JOBS). The
# memory of the two should be alike: the runs' lines are streamed to the
# file, never held. Not part of CI: it takes minutes and a machine of its own.
#
#   bash scripts/measure-dispersion.sh            # 1000 and 10000 runs
#   JOBS=8 bash scripts/measure-dispersion.sh 500 5000
#   FRAME_LENGTH=0.008:0.033 bash scripts/measure-dispersion.sh   # each run at a frame length of its own
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-15}
counts=("$@")
frames=()
[ -z "${FRAME_LENGTH:-}" ] || frames=(--frame-length "$FRAME_LENGTH")
[ ${#counts[@]} -gt 0 ] || counts=(1000 10000)
[ -x build/bin/padsim ] || { cmake --preset ci && cmake --build --preset ci -j 4; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for runs in "${counts[@]}"; do
  /usr/bin/time -f "%e %M %U %S" -o "$out/time" \
    build/bin/padsim dispersion examples/Scenarios/DemoPadTower.scn --key 1:P --until 600 \
      --vary thrust=1% --vary isp=0.5% --vary fuel=0.5% --vary drymass=1% --vary drag=5% --vary launch=2s \
      "${frames[@]}" --runs "$runs" --jobs "$jobs" -o "$out/runs.jsonl" > "$out/summary" 2> "$out/progress"
  read -r seconds kilobytes user system < "$out/time"
  # The processor time counts the children: it tells the cost of a run on a
  # machine shared with other work, where the wall time does not.
  echo "$runs runs, --jobs $jobs${FRAME_LENGTH:+, --frame-length $FRAME_LENGTH}: ${seconds} s wall, peak resident ${kilobytes} kB," \
       "$(awk -v s="$seconds" -v n="$runs" -v u="$user" -v y="$system" \
            'BEGIN { printf "%.1f runs/s, %.3f s of processor a run", n / s, (u + y) / n }')," \
       "$(wc -c < "$out/runs.jsonl") bytes of lines"
  sed -n 1,2p "$out/summary"
done
