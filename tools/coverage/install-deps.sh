#!/usr/bin/env bash
# The packages `make coverage` needs beyond the normal build: lcov (lcov and genhtml, which read
# GCC's gcov data). Does nothing when all are present.
set -euo pipefail

packages=(lcov)

"$(dirname "$0")/../apt-install-missing.sh" "${packages[@]}"
