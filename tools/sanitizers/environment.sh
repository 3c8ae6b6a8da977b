# Sanitizer run-time settings for instrumented builds and their test runs; sourced by the run
# scripts, and usable by hand (`source tools/sanitizers/environment.sh`) before running a test
# binary of a sanitizer build directly. The suppression files name third-party code only; no leak
# needs one (cmake/sanitizers.cmake keeps libX11 loaded so that its buffers stay reachable).
sanitizer_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$sanitizer_dir/ubsan.supp:${UBSAN_OPTIONS:-}"
export TSAN_OPTIONS="suppressions=$sanitizer_dir/tsan.supp:second_deadlock_stack=1:history_size=4:${TSAN_OPTIONS:-}"
