#!/usr/bin/env bash
# SHA256SUMS names every artefact of this version, and each one's sum is right.
# usage: checksums-test.sh <dist-dir>
set -euo pipefail
dist=$(cd "$1" && pwd)
version=$(head -n1 "$(dirname "${BASH_SOURCE[0]}")/../../VERSION")
expected=$(printf '%s\n' "corvid_${version}_amd64.deb" "Corvid-${version}-linux-x86_64.tar.gz" \
  "corvid_${version}_arm64.deb" "Corvid-${version}-linux-aarch64.tar.gz" \
  "Corvid-${version}-windows-x64-setup.exe" "Corvid-${version}-windows-x64.zip" | sort)
listed=$(awk '{ print $2 }' "${dist}/SHA256SUMS" | sort)
[[ "$listed" == "$expected" ]] || { echo "FAIL: SHA256SUMS lists $(echo $listed), not $(echo $expected)" >&2; exit 1; }
(cd "$dist" && sha256sum --quiet -c SHA256SUMS) || { echo "FAIL: a sum in SHA256SUMS is wrong" >&2; exit 1; }
echo "PASS: checksums"
