#!/usr/bin/env bash
# Instructions per sample per channel of one corvid-bench benchmark under callgrind: a measure
# that a busy machine does not move, for changes too small to see in timings.
#   tools/bench-instructions.sh BUILD_DIR BENCHMARK_REGEX
# Only the engine's own calls are counted: processBlock's (blocks of 512, stereo) for the
# scenarios and the block-size sweep, processChunkInLanes' (chunks of 64, stereo) for the lanes/
# rows. Warm-up blocks are counted with the timed ones; they run the same code.
set -euo pipefail
build_dir=$1
filter=$2
case "$filter" in
  *lanes/*) function='crvd::chain::lanes::processChunkInLanes(crvd::ChannelState&, crvd::ChannelState&,*' samples=64 ;;
  *sweep/*) echo "the sweep's block sizes differ per row: pass a scenario or lanes/ row" >&2; exit 2 ;;
  *) function='crvd::CorvidAudioProcessor::processBlock(*' samples=512 ;;
esac
out=$(mktemp)
trap 'rm -f "$out"' EXIT
valgrind --tool=callgrind --callgrind-out-file="$out" --collect-atstart=no "--toggle-collect=$function" \
  "$build_dir/benchmarks/corvid-bench" "--benchmark_filter=$filter" > /dev/null 2>&1
# Callgrind names a function once, as "(id) name", and by "(id)" after that; the calls of every
# call site of the function are summed.
awk -v pattern="${function%\*}" -v samples="$samples" '
  function named(spec,    id) {
    id = spec; sub(/\).*/, "", id); sub(/^\(/, "", id)
    if (index(spec, ") ") > 0) names[id] = substr(spec, index(spec, ") ") + 2)
    return id
  }
  /^c?fn=/ { spec = $0; sub(/^c?fn=/, "", spec); id = named(spec); target = /^cfn=/ && index(names[id], pattern) == 1; next }
  /^calls=/ { if (target) { split($0, c, /[= ]/); calls += c[2] } target = 0; next }
  /^(summary|totals):/ { total = $2 }
  END {
    if (calls == 0) { print "no calls of the engine were counted" > "/dev/stderr"; exit 1 }
    printf "%.1f Ir/sample/ch (%.0f Ir, %d calls of %d stereo samples)\n", total / (calls * samples * 2), total, calls, samples
  }' "$out"
