#!/usr/bin/env bash
# Runs every benchmark executable of a benchmark build folder; further arguments go to each of
# them (for example --benchmark_filter=scenario to skip the block-size sweep).
set -euo pipefail
build_dir=$1
shift
shopt -s nullglob
ran=0
for exe in "$build_dir"/benchmarks/*; do
  [[ -x "$exe" && -f "$exe" ]] || continue
  "$exe" "$@"
  ran=1
done
[[ $ran -eq 1 ]] || echo "No benchmarks are built yet."
