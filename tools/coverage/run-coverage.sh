#!/usr/bin/env bash
# Builds the whole suite with gcov instrumentation in a build folder of its own, runs it through
# CTest, and reports the coverage of our own code (source/, framework/, tools/):
#   run-coverage.sh BUILD_DIR [JOBS] [EXCLUDE]
# EXCLUDE is a ctest -E pattern of tests left out. The report is BUILD_DIR/coverage/html, the
# per-folder table BUILD_DIR/coverage/summary.txt; fails when a test fails or when a line of the
# two-lane chain (source/processor/chains/lanes) is not run.
set -euo pipefail
cd "$(dirname "$0")/../.."

build_dir=$1
jobs=${2:-$(nproc)}
exclude=${3:-}
source_dir=$(pwd)
out="$build_dir/coverage"

./tools/coverage/install-deps.sh

cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVID_COVERAGE=ON -DCORVID_BUILD_BENCHMARKS=OFF
cmake --build "$build_dir" --parallel "$jobs"
build_path=$(cd "$build_dir" && pwd)

# lcov, less the messages every run gives: Debian's geninfo (lcov 1.16) defines some of its
# subroutines twice, which perl reports, and a unit without functions has nothing for gcov to count.
run_lcov() {
  local status=0
  lcov --quiet "$@" 2> "$out/lcov-messages" || status=$?
  grep -v -e '^Subroutine .* redefined at .*geninfo line' -e 'no functions found' \
    -e 'GCOV did not produce any data' "$out/lcov-messages" >&2 || true
  return $status
}

# Counts of an earlier run would add to this one's.
find "$build_dir" -name '*.gcda' -delete
rm -rf "$out"
mkdir -p "$out"
# Every line compiled, at zero: a file whose code no test runs is in the report, not left out.
run_lcov --capture --initial --directory "$build_dir" --output-file "$out/compiled.info"

ctest_args=(--test-dir "$build_dir" --output-on-failure --parallel "$jobs")
[[ -z "$exclude" ]] || ctest_args+=(-E "$exclude")
ctest "${ctest_args[@]}"

run_lcov --capture --directory "$build_dir" --output-file "$out/run.info"
run_lcov --add-tracefile "$out/compiled.info" --add-tracefile "$out/run.info" --output-file "$out/everything.info"
# The framework's headers, where the shared code reaches them through the build's link to framework/
# (keel-include), are the framework's files.
sed -i "s|^SF:$build_path/keel-include/framework/|SF:$source_dir/framework/|" "$out/everything.info"
# Ours only: not the system's headers, not JUCE's modules (the build's patched copy links to them),
# not the build's generated files, not the tests.
run_lcov --remove "$out/everything.info" '/usr/*' "$build_path/*" "$source_dir/tests/*" --output-file "$out/corvid.info"
genhtml --quiet --prefix "$source_dir" --title Corvid --output-directory "$out/html" "$out/corvid.info"

./tools/coverage/summarise.sh "$out/corvid.info" "$source_dir" > "$out/summary.txt"
cat "$out/summary.txt"
echo "Report: $out/html/index.html"

./tools/coverage/uncovered-lines.sh "$out/corvid.info" "$source_dir" source/processor/chains/lanes
