#!/usr/bin/env bash
# The packages `make fuzz` needs beyond the normal build: clang with libFuzzer and the sanitizer
# runtimes, and llvm-symbolizer for readable reports. Does nothing when all are present.
set -euo pipefail

packages=(clang-14 libclang-rt-14-dev llvm-14)

"$(dirname "$0")/../apt-install-missing.sh" "${packages[@]}"
