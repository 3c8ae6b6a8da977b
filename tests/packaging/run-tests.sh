#!/usr/bin/env bash
# Every check of the release artefacts in <dist-dir>; each one runs even when an earlier one failed.
# The arm64 checks run the arm64 build's test programs and the packaged arm64 programs under qemu.
# usage: run-tests.sh <dist-dir> <linux-build-dir> <linux-arm64-build-dir> <windows-build-dir>
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
[[ $# -eq 4 ]] || { echo "usage: $0 <dist-dir> <linux-build-dir> <linux-arm64-build-dir> <windows-build-dir>" >&2; exit 2; }
dist=$(cd "$1" && pwd) || exit 1
build=$2 arm64_build=$3 windows_build=$4
under_qemu="${here}/../../tools/arm64/run-under-qemu.sh"
failed=()
check() { local name=$1; shift; echo "== ${name}"; "$@" || failed+=("$name"); }

check checksums "${here}/checksums-test.sh" "$dist"
check feed env CORVID_FEED_FILE="${dist}/feeds/corvid/versions.json" "${build}/corvid_packaging_feed_tests" --gtest_brief=1
check feed-arm64 "$under_qemu" env CORVID_FEED_FILE="${dist}/feeds/corvid/versions.json" \
  "${arm64_build}/corvid_packaging_feed_tests" --gtest_brief=1
check deb "${here}/deb-test.sh" "$dist" "$build" amd64
check deb-arm64 "$under_qemu" "${here}/deb-test.sh" "$dist" "$arm64_build" arm64
check tarball "${here}/tarball-test.sh" "$dist" x86_64
check tarball-arm64 "${here}/tarball-test.sh" "$dist" aarch64
check reproducible "${here}/repackage-test.sh" "$dist" "$build" "$arm64_build" "$windows_build"
check windows "${here}/windows-test.sh" "$dist" "$windows_build"

if [[ ${#failed[@]} -gt 0 ]]; then
  echo "Failed: ${failed[*]}" >&2
  exit 1
fi
echo "All release checks passed"
