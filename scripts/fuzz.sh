#!/usr/bin/env bash
# Builds the fuzz preset (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every fuzz target for SECONDS seconds
# (default 60), each from its seeds in fuzz/corpus/<name>/ and a working
# corpus of its own in the build folder, which later runs go on from.
#
#   scripts/fuzz.sh [SECONDS]
#   PADSIM_FUZZ_BUILD=folder   build folder (default build-fuzz)
#   PADSIM_FUZZ_JOBS=n         targets run at once (default 1)
#
# A crash, leak, hang, sanitizer report or failed check fails the script; the
# input that caused it is kept in <build>/fuzz-artifacts/<target>/ and the
# run's output in <build>/fuzz-logs/<target>.log. Each target's execution
# count, inputs per second and result are listed at the end.
#
# Two kinds of target: the flying ones (<reader>_fuzz) load a scenario and fly
# it, so an input reaches every frame it can affect, at a hundred to several
# hundred inputs a second; the parse-only ones (<reader>_parse_fuzz) run one
# reader on text in memory (the configuration readers' as the profile text
# of their file, the launcher's in a world kept for the whole run) and try a
# quarter of a million to a million inputs in a minute. The
# two configuration readers are the slowest of those: every file they read
# is a hundred or more profile lookups (the spacecraft's families of
# exhaust sections are asked for only when the file lists them, but every
# present section is asked for every key), and the launcher's looks for
# every mesh it names, each paying for both sanitizers and the coverage of
# every comparison.
#
# What a 60 s run of each reached, one target after the other from the seeds,
# on a 15-core machine with other work beside it (the figures move by a
# tenth with the load):
#
#   target                           executions      per s
#   guidance_fuzz                        19,998        327
#   guidance_parse_fuzz               1,137,623     18,649
#   launcher_config_fuzz                  9,141        149
#   launcher_config_parse_fuzz          473,003      7,754
#   profile_parse_fuzz                  792,695     12,995
#   profile_reader_fuzz                  69,981      1,147
#   scenario_fuzz                        47,377        776
#   scenario_parse_fuzz               1,037,051     17,000
#   spacecraft_config_fuzz               25,536        418
#   spacecraft_config_parse_fuzz        470,958      7,720
#   tower_scenario_fuzz                  13,347        218
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

seconds=${1:-60}
build=${PADSIM_FUZZ_BUILD:-build-fuzz}
jobs=${PADSIM_FUZZ_JOBS:-1}
case $build in /*) ;; *) build="$root/$build" ;; esac

cmake --preset fuzz -B "$build"
cmake --build "$build" --target fuzz_targets

targets=()
for source in fuzz/*_fuzz.cpp; do
  name=$(basename "$source" .cpp)
  targets+=("$name")
done

run_target() {
  local name=$1
  local seeds="$root/fuzz/corpus/${name%_fuzz}"
  local work="$build/fuzz-corpus/$name"
  local artifacts="$build/fuzz-artifacts/$name"
  local log="$build/fuzz-logs/$name.log"
  mkdir -p "$work" "$artifacts" "$(dirname "$log")" "$seeds"
  # Each target in a working folder of its own: the launcher appends its
  # telemetry to the working folder.
  local here="$build/fuzz-work/$name"
  mkdir -p "$here"
  local status=0
  (cd "$here" &&
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1${PADSIM_FUZZ_UBSAN_SUPPRESSIONS:+:suppressions=$PADSIM_FUZZ_UBSAN_SUPPRESSIONS} \
    "$build/bin/$name" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 -print_final_stats=1 \
      -artifact_prefix="$artifacts/" "$work" "$seeds") >"$log" 2>&1 || status=$?
  echo "$status" >"$log.status"
}

running=0
for name in "${targets[@]}"; do
  run_target "$name" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait

failed=0
printf '%-30s %12s %10s  %s\n' target executions "per s" result
for name in "${targets[@]}"; do
  log="$build/fuzz-logs/$name.log"
  status=$(cat "$log.status" 2>/dev/null || echo 1)
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/.*DONE .* exec\/s: *\([0-9]*\).*/\1/p' "$log" | tail -1)
  if [ "$status" = 0 ]; then
    result=ok
  else
    result="FAILED (exit $status): $(grep -m1 -E 'ERROR|runtime error|fuzz check failed' "$log" || echo "see $log")"
    failed=1
  fi
  printf '%-30s %12s %10s  %s\n' "$name" "${runs:-0}" "${rate:--}" "$result"
done
exit "$failed"
