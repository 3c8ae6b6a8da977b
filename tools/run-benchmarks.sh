#!/usr/bin/env bash
# Runs every benchmark executable of a benchmark build folder.
set -euo pipefail
build_dir=$1
shopt -s nullglob
ran=0
for exe in "$build_dir"/benchmarks/*; do
  [[ -x "$exe" && -f "$exe" ]] || continue
  "$exe"
  ran=1
done
[[ $ran -eq 1 ]] || echo "No benchmarks are built yet."
