#!/usr/bin/env bash
# Runs through CTest the tests of a build folder, or, with SUITES, only those of the named test
# executables (a folder may still hold suites of an earlier, fuller build).
#   ctest-suites.sh BUILD_DIR JOBS [SUITES]
set -euo pipefail
cd "$(dirname "$0")/../.."

build_dir=$1
jobs=$2
suites=${3:-}

ctest_args=(--test-dir "$build_dir" --output-on-failure --parallel "$jobs")
if [[ -n "$suites" ]]; then
  listing=$(mktemp)
  trap 'rm -f "$listing"' EXIT
  ctest --test-dir "$build_dir" --show-only=json-v1 > "$listing"
  # Fails, naming them, when a named suite has no tests in the folder.
  numbers=$(cmake -DTESTS_JSON="$listing" -DSUITES="$suites" -P tools/sanitizers/tests-of-suites.cmake)
  ctest_args+=(-I "0,0,0,$numbers")
fi
ctest "${ctest_args[@]}"
