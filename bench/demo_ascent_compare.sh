#!/usr/bin/env bash
# The README's demo ascent as a whole process (start-up, 600 s of flight,
# snapshot, exit), this build against the build of an earlier revision, in
# one run so that both figures see the same machine load.
#
#   bench/demo_ascent_compare.sh [BASE_REVISION] [RUNS]
#
# BASE_REVISION (default acefae0, the last revision before the work on the
# demo's speed, so that the two figures say what that work bought) is built
# once into build-bench-base/<commit>/
# from a scratch checkout; this tree's build is build/ (preset ci). The two
# are run alternately, RUNS times each (default 9), each run from an empty
# folder. Printed per build: the median wall time, simulated time over wall
# time, the largest resident size, and, when valgrind is installed, the
# instructions of one run (callgrind), which a loaded machine does not
# disturb. PADSIM_COMPARE_NO_CALLGRIND=1 skips the instruction count.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

base_revision=${1:-acefae0}
runs=${2:-9}
commit=$(git rev-parse --short=12 "$base_revision^{commit}")
base_build="$root/build-bench-base/$commit"
targets=(padsim multistage spacecraft TalvaneArms OrbiterSound)

echo "building this tree (build/)" >&2
cmake --preset ci >/dev/null
cmake --build --preset ci -j 4 --target "${targets[@]}" >/dev/null

if [ ! -x "$base_build/build/bin/padsim" ]; then
  echo "building $base_revision ($commit) in $base_build" >&2
  rm -rf "$base_build"
  mkdir -p "$base_build"
  git archive "$commit" | tar -x -C "$base_build"
  # The flight report's map package is installed per tree; an older tree
  # without one needs nothing.
  if [ -f "$base_build/tools/report/map/package-lock.json" ]; then
    (cd "$base_build/tools/report/map" && npm ci --silent --no-audit --no-fund >/dev/null)
  fi
  (cd "$base_build" && cmake --preset ci >/dev/null &&
    cmake --build --preset ci -j 4 --target "${targets[@]}" >/dev/null)
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# One flight: prints "<wall ns> <max resident KiB>". The wall time takes in
# the fork and wait of time(1), the same for both builds.
fly() {
  local tree=$1 here start end
  here=$(mktemp -d -p "$scratch")
  start=$(date +%s%N)
  (cd "$here" && /usr/bin/time -f '%M' -o "$here/rss" "$tree/build/bin/padsim" run \
    "$tree/examples/Scenarios/DemoPadTower.scn" --key 1:P --until 600 \
    --sound "$tree/build/lib/libOrbiterSound.so" --snapshot snapshot.json >/dev/null)
  end=$(date +%s%N)
  echo "$((end - start)) $(cat "$here/rss")"
  rm -rf "$here"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

declare -A times rss
for ((i = 1; i <= runs; i++)); do
  echo "run $i of $runs" >&2
  for name in base this; do
    tree=$root
    [ "$name" = base ] && tree=$base_build
    read -r ns kib < <(fly "$tree")
    times[$name]+="$ns"$'\n'
    rss[$name]+="$kib"$'\n'
  done
done

instructions() {
  local tree=$1 here
  here=$(mktemp -d -p "$scratch")
  (cd "$here" && valgrind --tool=callgrind --callgrind-out-file="$here/out" "$tree/build/bin/padsim" run \
    "$tree/examples/Scenarios/DemoPadTower.scn" --key 1:P --until 600 --sound "$tree/build/lib/libOrbiterSound.so" \
    --snapshot snapshot.json >/dev/null 2>"$here/log")
  sed -n 's/.*Collected : *//p' "$here/log" | tail -1
}

printf '%-34s %12s %14s %14s %16s\n' build "median ms" "x real time" "max RSS MB" instructions
for name in base this; do
  tree=$root
  label="this tree"
  [ "$name" = base ] && tree=$base_build && label="$base_revision ($commit)"
  ms=$(printf '%s' "${times[$name]}" | median | awk '{ printf "%.1f", $1 / 1e6 }')
  factor=$(awk -v ms="$ms" 'BEGIN { printf "%.0f", 600 / (ms / 1000) }')
  mb=$(printf '%s' "${rss[$name]}" | sort -n | tail -1 | awk '{ printf "%.1f", $1 / 1024 }')
  count=-
  if [ -z "${PADSIM_COMPARE_NO_CALLGRIND:-}" ] && command -v valgrind >/dev/null; then
    echo "counting instructions ($label)" >&2
    count=$(instructions "$tree")
  fi
  printf '%-34s %12s %14s %14s %16s\n' "$label" "$ms" "$factor" "$mb" "$count"
done
