#!/usr/bin/env bash
# The full reproducibility check: the last commit exported twice, to source folders of different
# paths, each built clean (Linux Release for x86-64 and, cross-built, for arm64; the packaged targets
# only) and packed by its own copy of the packaging scripts; the second build starts later, under
# another time zone and umask. The .deb and .tar.gz files of both must be byte-identical.
# usage: check-reproducible.sh <work-dir> <jobs>
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

[[ $# -eq 2 ]] || { echo "usage: $0 <work-dir> <jobs>" >&2; exit 2; }
work=$(absolute_dir "$1")
jobs=$2
commit=$(git -C "$package_root" rev-parse HEAD)
# Both builds take the commit's time, fixed here once.
SOURCE_DATE_EPOCH=$(git -C "$package_root" log -1 --format=%ct "$commit")
export SOURCE_DATE_EPOCH

build_and_pack() {
  local source=$1 build=$2 dist=$3
  rm -rf "$source" "$build" "${build}-arm64" "$dist"
  mkdir -p "$source"
  git -C "$package_root" archive --format=tar "$commit" | tar -x -C "$source"
  local platform_build cross=()
  for platform_build in "$build" "${build}-arm64"; do
    [[ "$platform_build" == "$build" ]] || cross=(-DCMAKE_TOOLCHAIN_FILE="${source}/cmake/toolchains/aarch64-linux-gnu.cmake")
    cmake -S "$source" -B "$platform_build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVID_BUILD_TESTS=OFF "${cross[@]}" \
      > "${platform_build}.log"
    cmake --build "$platform_build" --parallel "$jobs" --target Corvid_VST3 Corvid_LV2 Corvid_Standalone corvid-render \
      >> "${platform_build}.log"
    "${source}/tools/package/make-deb.sh" "$platform_build" "$dist"
    "${source}/tools/package/make-linux-tarball.sh" "$platform_build" "$dist"
  done
}

build_and_pack "${work}/a/src" "${work}/a/build" "${work}/a/dist"
(umask 077; TZ=Pacific/Chatham build_and_pack "${work}/second/source-tree" "${work}/second/other-build" "${work}/second/dist")

status=0
for artefact in "corvid_${package_version}_amd64.deb" "Corvid-${package_version}-linux-x86_64.tar.gz" \
                "corvid_${package_version}_arm64.deb" "Corvid-${package_version}-linux-aarch64.tar.gz"; do
  if cmp "${work}/a/dist/${artefact}" "${work}/second/dist/${artefact}"; then
    echo "identical: ${artefact} (sha256 $(sha256sum < "${work}/a/dist/${artefact}" | cut -c1-16)...)"
  else
    echo "DIFFERENT: ${artefact}" >&2
    status=1
  fi
done
exit $status
