#!/usr/bin/env bash
# The full reproducibility check: two clean Linux Release builds of this commit in folders of
# different names, the second started later under another time zone and umask, packed into two
# dist folders whose .deb and .tar.gz must be byte-identical.
# usage: check-reproducible.sh <work-dir> <jobs>
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

[[ $# -eq 2 ]] || { echo "usage: $0 <work-dir> <jobs>" >&2; exit 2; }
work=$(absolute_dir "$1")
jobs=$2
tools="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

build_and_pack() {
  local build=$1 dist=$2
  rm -rf "$build" "$dist"
  cmake -S "$package_root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVID_BUILD_TESTS=OFF > "${build}.log"
  cmake --build "$build" --parallel "$jobs" --target Corvid_VST3 Corvid_LV2 Corvid_Standalone corvid-render >> "${build}.log"
  "${tools}/make-deb.sh" "$build" "$dist"
  "${tools}/make-linux-tarball.sh" "$build" "$dist"
}

build_and_pack "${work}/first-build" "${work}/first-dist"
(umask 077; TZ=Pacific/Chatham build_and_pack "${work}/second-build-elsewhere" "${work}/second-dist")

status=0
for artefact in "corvid_${package_version}_amd64.deb" "Corvid-${package_version}-linux-x86_64.tar.gz"; do
  if cmp "${work}/first-dist/${artefact}" "${work}/second-dist/${artefact}"; then
    echo "identical: ${artefact} ($(sha256sum < "${work}/first-dist/${artefact}" | cut -c1-16)...)"
  else
    echo "DIFFERENT: ${artefact}" >&2
    status=1
  fi
done
exit $status
