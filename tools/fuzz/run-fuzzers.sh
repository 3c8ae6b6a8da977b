#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer and UndefinedBehaviorSanitizer) in a build
# folder of their own and runs each from its committed corpus, in one of two ways:
#   run-fuzzers.sh search BUILD_DIR [SECONDS_PER_TARGET] [PARALLEL_TARGETS] [SUITES]
#   run-fuzzers.sh fixed BUILD_DIR [SEED] [PARALLEL_TARGETS] [SUITES]
# search is the open-ended hunt: a random seed, a set time per target, and the inputs it finds kept
# in BUILD_DIR/fuzz-corpus/<target>/ for the next search. fixed is CI's: the given seed, the run
# count runs_for names per target, a fresh corpus folder, the seeds handed over in one order; then
# every committed input, corpus and regressions, is replayed once. Run twice with one build on one
# kind of machine (the engine picks its encoding by CPU), it tries the same inputs in the same
# order, so a commit gets one verdict.
# SUITES, a space-separated list of test executables (CMake targets), are built in the same folder
# and run through CTest first: the fuzz build is an AddressSanitizer and UndefinedBehaviorSanitizer
# build of the whole product, so CI gets those suites instrumented without a build of their own.
# Fails when any suite fails, or any target crashes, leaks, breaks one of its properties or draws a
# sanitizer report; the input that did it is kept under BUILD_DIR/fuzz-artefacts/<target>/ and
# belongs, once the fault is fixed, in tests/fuzz/regressions/<target>/. The committed corpus is
# only read.
set -euo pipefail
cd "$(dirname "$0")/../.."

mode=${1:-}
if [[ "$mode" != search && "$mode" != fixed ]]; then
  echo "usage: $0 search BUILD_DIR [SECONDS_PER_TARGET] [PARALLEL_TARGETS] [SUITES]" >&2
  echo "       $0 fixed BUILD_DIR [SEED] [PARALLEL_TARGETS] [SUITES]" >&2
  exit 2
fi
build_dir=$2
if [[ "$mode" == search ]]; then
  seconds=${3:-60}
else
  seed=${3:-1}
fi
parallel=${4:-$(nproc)}
suites=${5:-}
targets=(hardened_json version_feed web_url semantic_version processor_state component_state render_input)

./tools/fuzz/install-deps.sh
source tools/sanitizers/environment.sh
# Fuzzing wants executions per second: no fake stacks for use-after-return.
export ASAN_OPTIONS="$ASAN_OPTIONS:detect_stack_use_after_return=0"
# A fixed run's heap must not change with the clock: no release of free memory to the system
# every 5 s, which moves later allocations, and with them the addresses libFuzzer compares.
if [[ "$mode" == fixed ]]; then
  export ASAN_OPTIONS="$ASAN_OPTIONS:allocator_release_to_os_interval_ms=-1"
fi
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
    processor_state | component_state | render_input) echo 8192 ;;
    *) echo 512 ;;
  esac
}

# Executions per target in a fixed run: about 10 s each on one core of a 2-core CI machine.
runs_for() {
  case "$1" in
    hardened_json) echo 60000 ;;
    version_feed) echo 25000 ;;
    web_url) echo 100000 ;;
    semantic_version) echo 60000 ;;
    processor_state) echo 5000 ;;
    component_state) echo 6000 ;;
    render_input) echo 300000 ;;
  esac
}

# The committed inputs of one target under tests/fuzz/corpus or tests/fuzz/regressions, in name order.
committed_inputs() {
  local dir="tests/fuzz/$1/$2"
  [[ -d "$dir" ]] || return 0
  find "$dir" -maxdepth 1 -type f | LC_ALL=C sort
}

# Both ways: the full length from the first run (-len_control=0), rather than a limit that
# libFuzzer grows slowly from a few bytes and that a short run never takes near max_len.
common_options() {
  echo -timeout=10 -rss_limit_mb=2048 -len_control=0 -max_len="$(max_len_for "$1")" -print_final_stats=1 \
    -artifact_prefix="$build_dir/fuzz-artefacts/$1/"
}

search_target() {
  local name=$1
  mkdir -p "$build_dir/fuzz-corpus/$name"
  # shellcheck disable=SC2046 # one option per word
  "$build_dir/fuzz/fuzz_$name" $(common_options "$name") -max_total_time="$seconds" \
    "$build_dir/fuzz-corpus/$name" "tests/fuzz/corpus/$name"
}

fixed_target() {
  local name=$1 seeds
  local work="$build_dir/fuzz-fixed/$name"
  # A fresh corpus folder, and the seeds as one list in name order: a folder's listing order is
  # the file system's, and libFuzzer's start-up shuffle would carry it into every later mutation.
  rm -rf "$work"
  mkdir -p "$work"
  seeds=$(committed_inputs corpus "$name" | paste -sd, -)
  # What else steers a run: code whose path depends on addresses, so no address randomisation
  # (fixed_layout); the once-a-second reread of the corpus folder, whose allocations would move the
  # heap at times the clock picks, so none; and the compared values libFuzzer feeds back into its
  # mutations, which for web_url and semantic_version still differ from run to run, so none
  # (the search keeps them).
  # shellcheck disable=SC2046 # one option per word
  "${fixed_layout[@]}" "$build_dir/fuzz/fuzz_$name" $(common_options "$name") -seed="$seed" \
    -runs="$(runs_for "$name")" -reload=0 -use_cmp=0 -seed_inputs="$seeds" "$work" || return 1
  echo "---- replay of tests/fuzz/corpus/$name and tests/fuzz/regressions/$name"
  # Named files, not folders: libFuzzer runs each once and stops.
  mapfile -t inputs < <(committed_inputs corpus "$name"; committed_inputs regressions "$name")
  # shellcheck disable=SC2046 # one option per word
  "$build_dir/fuzz/fuzz_$name" $(common_options "$name") "${inputs[@]}"
}

run_target() {
  local name=$1 log="$build_dir/fuzz-logs/$1.log"
  mkdir -p "$build_dir/fuzz-artefacts/$name"
  local result=0
  if [[ "$mode" == search ]]; then
    search_target "$name" > "$log" 2>&1 || result=$?
  else
    fixed_target "$name" > "$log" 2>&1 || result=$?
  fi
  if [[ $result -eq 0 ]]; then
    echo "ok" > "$build_dir/fuzz-logs/$name.status"
  else
    echo "failed" > "$build_dir/fuzz-logs/$name.status"
  fi
}

# A fixed run turns address randomisation off for the fuzz executables where the system lets it
# (setarch -R; a container's seccomp profile may refuse it), and says so where it does not.
fixed_layout=()
layout_note=""
if [[ "$mode" == fixed ]]; then
  if setarch "$(uname -m)" -R true 2> /dev/null; then
    fixed_layout=(setarch "$(uname -m)" -R)
  else
    layout_note="address randomisation could not be turned off here (setarch -R refused): runs may differ"
  fi
fi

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

if [[ "$mode" == fixed ]]; then
  echo "fixed runs, seed $seed, then every committed input replayed"
  [[ -z "$layout_note" ]] || echo "note: $layout_note"
else
  echo "search, ${seconds} s per target from a random seed"
fi
failed=0
printf '%-18s %14s %8s %10s %s\n' target executions "exec/s" coverage result
for name in "${targets[@]}"; do
  log="$build_dir/fuzz-logs/$name.log"
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | head -n 1 | awk '{print $2}')
  speed=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | head -n 1 | awk '{print $2}')
  coverage=$(grep -o 'DONE *cov: *[0-9]*' "$log" | head -n 1 | awk '{print $3}')
  status=$(cat "$build_dir/fuzz-logs/$name.status")
  printf '%-18s %14s %8s %10s %s\n' "$name" "${runs:-?}" "${speed:-?}" "${coverage:-?}" "$status"
  if [[ "$status" != ok ]]; then
    failed=1
    echo "---- $log (last lines)"
    tail -n 40 "$log"
  fi
done
exit $failed
