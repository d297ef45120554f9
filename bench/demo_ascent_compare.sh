#!/usr/bin/env bash
# The README's demo ascent as whole processes, this build against the build
# of an earlier revision, in one run so that every figure sees the same
# machine load. Two commands per build:
#   readme  the README's command: 600 s of flight, the snapshot, the saved
#           scenario and the flight report (--report, --save);
#   flight  the flight alone: 600 s of flight and the snapshot.
#
#   bench/demo_ascent_compare.sh [BASE_REVISION] [RUNS]
#
# BASE_REVISION (default acefae0, the last revision before the work on the
# demo's speed, so that the two figures say what that work bought) is built
# once into build-bench-base/<commit>/
# from a scratch checkout; this tree's build is build/ (preset ci). The
# builds and commands are run alternately, RUNS times each (default 11),
# each run from an empty folder. Printed per build and command: the median
# wall time, simulated time over wall time, the largest resident size, and,
# when valgrind is installed, the instructions of one run (callgrind),
# which a loaded machine does not disturb, then the load average the runs
# saw. The instructions are the padsim process's and, for the readme
# command of a tree whose report carries the released parts on in a
# forked child, the child's from where it starts flying on (callgrind
# counts a forked child apart, from the parent's count at the fork): the
# child's share is printed beside them. PADSIM_COMPARE_NO_CALLGRIND=1
# skips the instruction count.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

base_revision=${1:-acefae0}
runs=${2:-11}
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

# The command's words after the scenario, for a tree.
words() {
  local tree=$1 command=$2
  local flight=(--key 1:P --until 600 --sound "$tree/build/lib/libOrbiterSound.so" --snapshot snapshot.json)
  if [ "$command" = readme ]; then
    flight+=(--report . --save DemoPadTower-end.scn)
  fi
  printf '%s\n' "${flight[@]}"
}

# One flight: prints "<wall ns> <max resident KiB>". The wall time takes in
# the fork and wait of time(1), the same for both builds.
fly() {
  local tree=$1 command=$2 here start end
  local -a rest
  mapfile -t rest < <(words "$tree" "$command")
  here=$(mktemp -d -p "$scratch")
  start=$(date +%s%N)
  (cd "$here" && /usr/bin/time -f '%M' -o "$here/rss" "$tree/build/bin/padsim" run \
    "$tree/examples/Scenarios/DemoPadTower.scn" "${rest[@]}" >/dev/null)
  end=$(date +%s%N)
  echo "$((end - start)) $(cat "$here/rss")"
  rm -rf "$here"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

load_start=$(cut -d' ' -f1-3 /proc/loadavg)
declare -A times rss
for ((i = 1; i <= runs; i++)); do
  echo "run $i of $runs" >&2
  for command in readme flight; do
    for name in base this; do
      tree=$root
      [ "$name" = base ] && tree=$base_build
      read -r ns kib < <(fly "$tree" "$command")
      times[$name.$command]+="$ns"$'\n'
      rss[$name.$command]+="$kib"$'\n'
    done
  done
done
load_end=$(cut -d' ' -f1-3 /proc/loadavg)

# Prints "<instructions> <of which the carried-on child's>". The child's
# count starts at zero where it starts flying on (FlyOn), as callgrind
# would otherwise give it the parent's count up to the fork.
instructions() {
  local tree=$1 command=$2 here parent child=0 pid out
  local -a rest
  mapfile -t rest < <(words "$tree" "$command")
  here=$(mktemp -d -p "$scratch")
  (cd "$here" && valgrind --tool=callgrind --zero-before='*FlyOn*' --callgrind-out-file="$here/out.%p" \
    "$tree/build/bin/padsim" run "$tree/examples/Scenarios/DemoPadTower.scn" "${rest[@]}" >/dev/null 2>"$here/log")
  # The parent ends last.
  pid=$(sed -n 's/^==\([0-9]*\)== Collected : .*/\1/p' "$here/log" | tail -1)
  parent=$(sed -n "s/^==$pid== Collected : *//p" "$here/log")
  for out in "$here"/out.*; do
    [ "$out" = "$here/out.$pid" ] && continue
    child=$((child + $(sed -n 's/^summary: *//p' "$out")))
  done
  echo "$((parent + child)) $child"
}

printf '%-8s %-34s %12s %14s %14s %16s %14s\n' command build "median ms" "x real time" "max RSS MB" instructions "of them child"
for command in readme flight; do
  for name in base this; do
    tree=$root
    label="this tree"
    [ "$name" = base ] && tree=$base_build && label="$base_revision ($commit)"
    ms=$(printf '%s' "${times[$name.$command]}" | median | awk '{ printf "%.1f", $1 / 1e6 }')
    factor=$(awk -v ms="$ms" 'BEGIN { printf "%.0f", 600 / (ms / 1000) }')
    mb=$(printf '%s' "${rss[$name.$command]}" | sort -n | tail -1 | awk '{ printf "%.1f", $1 / 1024 }')
    count=- child=-
    if [ -z "${PADSIM_COMPARE_NO_CALLGRIND:-}" ] && command -v valgrind >/dev/null; then
      echo "counting instructions ($command, $label)" >&2
      read -r count child < <(instructions "$tree" "$command")
    fi
    printf '%-8s %-34s %12s %14s %14s %16s %14s\n' "$command" "$label" "$ms" "$factor" "$mb" "$count" "$child"
  done
done
echo "load average (1, 5, 15 min): $load_start at the start of the runs, $load_end at their end; $(nproc) cores"
