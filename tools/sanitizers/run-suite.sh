#!/usr/bin/env bash
# Builds the whole suite with a sanitizer in a build folder of its own and runs it through CTest.
#   run-suite.sh address|thread BUILD_DIR [JOBS] [SUITES]
# SUITES, a space-separated list of test executables (CMake targets), builds and runs only those;
# empty builds and runs everything. Any sanitizer report fails the test that produced it: ASan and
# UBSan end the process at the first one, LeakSanitizer and ThreadSanitizer make it exit non-zero.
set -euo pipefail
cd "$(dirname "$0")/../.."

kind=$1
build_dir=$2
jobs=${3:-$(nproc)}
suites=${4:-}

case "$kind" in
  address | thread) ;;
  *) echo "usage: $0 address|thread BUILD_DIR [JOBS] [SUITES]" >&2; exit 2 ;;
esac

source tools/sanitizers/environment.sh

cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVID_SANITIZER="$kind" \
  -DCORVID_BUILD_BENCHMARKS=OFF
if [[ -z "$suites" ]]; then
  cmake --build "$build_dir" --parallel "$jobs"
else
  # shellcheck disable=SC2086 # one target per word
  cmake --build "$build_dir" --parallel "$jobs" --target $suites
fi
./tools/sanitizers/ctest-suites.sh "$build_dir" "$jobs" "$suites"
