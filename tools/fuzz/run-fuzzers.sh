#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer and UndefinedBehaviorSanitizer) in a build
# folder of their own and runs each for a set time, starting from its committed corpus.
#   run-fuzzers.sh BUILD_DIR [SECONDS_PER_TARGET] [PARALLEL_TARGETS] [SUITES]
# SUITES, a space-separated list of test executables (CMake targets), are built in the same folder
# and run through CTest first: the fuzz build is an AddressSanitizer and UndefinedBehaviorSanitizer
# build of the whole product, so CI gets those suites instrumented without a build of their own.
# Fails when any suite fails, or any target crashes, leaks, breaks one of its properties or draws a sanitizer report;
# the input that did it is kept under BUILD_DIR/fuzz-artefacts/<target>/ and belongs, once the
# fault is fixed, in tests/fuzz/regressions/<target>/. New inputs a run finds stay in
# BUILD_DIR/fuzz-corpus/<target>/; the committed corpus is only read.
set -euo pipefail
cd "$(dirname "$0")/../.."

build_dir=$1
seconds=${2:-60}
parallel=${3:-$(nproc)}
suites=${4:-}
targets=(hardened_json version_feed web_url semantic_version processor_state component_state)

./tools/fuzz/install-deps.sh
source tools/sanitizers/environment.sh
# Fuzzing wants executions per second: no fake stacks for use-after-return.
export ASAN_OPTIONS="$ASAN_OPTIONS:detect_stack_use_after_return=0"
export PATH="/usr/lib/llvm-14/bin:$PATH" # llvm-symbolizer

CC=clang-14 CXX=clang++-14 cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCORVID_SANITIZER=fuzzer -DCORVID_BUILD_TOOLS=OFF -DCORVID_BUILD_BENCHMARKS=OFF
# shellcheck disable=SC2086 # one target per word
cmake --build "$build_dir" --parallel "$parallel" --target corvid_fuzz_targets $suites

if [[ -n "$suites" ]]; then
  ./tools/sanitizers/ctest-suites.sh "$build_dir" "$parallel" "$suites"
fi

# The largest input worth trying: past the feed's 16384-byte limit for the JSON readers.
max_len_for() {
  case "$1" in
    hardened_json | version_feed) echo 20000 ;;
    processor_state | component_state) echo 8192 ;;
    *) echo 512 ;;
  esac
}

run_target() {
  local name=$1 log="$build_dir/fuzz-logs/$1.log"
  mkdir -p "$build_dir/fuzz-corpus/$name" "$build_dir/fuzz-artefacts/$name"
  if "$build_dir/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -max_len="$(max_len_for "$name")" -print_final_stats=1 \
      -artifact_prefix="$build_dir/fuzz-artefacts/$name/" \
      "$build_dir/fuzz-corpus/$name" "tests/fuzz/corpus/$name" > "$log" 2>&1; then
    echo "ok" > "$build_dir/fuzz-logs/$name.status"
  else
    echo "failed" > "$build_dir/fuzz-logs/$name.status"
  fi
}

rm -rf "$build_dir/fuzz-logs"
mkdir -p "$build_dir/fuzz-logs"
running=0
for name in "${targets[@]}"; do
  run_target "$name" &
  running=$((running + 1))
  if [[ $running -ge $parallel ]]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

failed=0
printf '%-18s %14s %8s %s\n' target executions "exec/s" result
for name in "${targets[@]}"; do
  log="$build_dir/fuzz-logs/$name.log"
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | tail -n 1 | awk '{print $2}')
  speed=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | tail -n 1 | awk '{print $2}')
  status=$(cat "$build_dir/fuzz-logs/$name.status")
  printf '%-18s %14s %8s %s\n' "$name" "${runs:-?}" "${speed:-?}" "$status"
  if [[ "$status" != ok ]]; then
    failed=1
    echo "---- $log (last lines)"
    tail -n 40 "$log"
  fi
done
exit $failed
