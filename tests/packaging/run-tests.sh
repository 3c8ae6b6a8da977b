#!/usr/bin/env bash
# Every check of the release artefacts in <dist-dir>; each one runs even when an earlier one failed.
# usage: run-tests.sh <dist-dir> <linux-build-dir> <windows-build-dir>
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
[[ $# -eq 3 ]] || { echo "usage: $0 <dist-dir> <linux-build-dir> <windows-build-dir>" >&2; exit 2; }
dist=$(cd "$1" && pwd) || exit 1
build=$2 windows_build=$3
failed=()
check() { local name=$1; shift; echo "== ${name}"; "$@" || failed+=("$name"); }

check checksums "${here}/checksums-test.sh" "$dist"
check feed env CORVID_FEED_FILE="${dist}/feeds/corvid/versions.json" "${build}/corvid_packaging_feed_tests" --gtest_brief=1
check deb "${here}/deb-test.sh" "$dist" "$build"
check tarball "${here}/tarball-test.sh" "$dist"
check reproducible "${here}/repackage-test.sh" "$dist" "$build" "$windows_build"
check windows "${here}/windows-test.sh" "$dist" "$windows_build"

if [[ ${#failed[@]} -gt 0 ]]; then
  echo "Failed: ${failed[*]}" >&2
  exit 1
fi
echo "All release checks passed"
