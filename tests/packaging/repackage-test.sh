#!/usr/bin/env bash
# CI's reproducibility check, without building twice: the packaging step run again from the same
# build folders, from another working folder, under another time zone and umask, must give
# byte-identical artefacts, the Windows ones included; and the packaged binaries must name no build
# or source folder and carry no compile date but the release's. `make package-reproducible` is the
# full check from two clean builds.
# usage: repackage-test.sh <dist-dir> <linux-build-dir> <linux-arm64-build-dir> <windows-build-dir>
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
root=$(absolute_folder "${here}/../..")
dist=$(absolute_folder "$1")
build=$(absolute_folder "$2")
arm64_build=$(absolute_folder "$3")
windows_build=$(absolute_folder "$4")

# The release time the artefacts were packed with (their file times), not the newest commit's:
# this checks the packing, and a commit made since must not count as a difference.
deb="${dist}/corvid_${version}_amd64.deb"
[[ -f "$deb" ]] || { echo "FAIL: no ${deb}" >&2; exit 1; }
packed_at=$(dpkg-deb --fsys-tarfile "$deb" | TZ=UTC tar -tv --full-time | awk 'NR == 1 { print $4 " " $5 }')
export SOURCE_DATE_EPOCH=$(TZ=UTC date -d "${packed_at} UTC" +%s)

again=$(mktemp -d)
trap 'rm -rf "$again"' EXIT
for linux_build in "$build" "$arm64_build"; do
  (cd "$again" && umask 077 && TZ=Asia/Kathmandu "${root}/tools/package/make-deb.sh" "$linux_build" "${again}/dist" > /dev/null \
    && TZ=Asia/Kathmandu "${root}/tools/package/make-linux-tarball.sh" "$linux_build" "${again}/dist" > /dev/null)
done
(cd "$again" && umask 077 && TZ=Asia/Kathmandu "${root}/tools/package/make-windows-packages.sh" "$windows_build" "${again}/dist" \
  "${linux_build}/Corvid_artefacts/Release/Presets/VST3" > /dev/null)
for artefact in "corvid_${version}_amd64.deb" "Corvid-${version}-linux-x86_64.tar.gz" \
                "corvid_${version}_arm64.deb" "Corvid-${version}-linux-aarch64.tar.gz" \
                "Corvid-${version}-windows-x64-setup.exe" "Corvid-${version}-windows-x64.zip"; do
  cmp -s "${dist}/${artefact}" "${again}/dist/${artefact}" || fail "${artefact} differs when packed again"
done

release_date=$(LC_ALL=C TZ=UTC date -d "@${SOURCE_DATE_EPOCH}" '+%b %e %Y')
work="${again}/unpacked"
mkdir -p "$work"
dpkg-deb -x "${dist}/corvid_${version}_amd64.deb" "${work}/amd64"
dpkg-deb -x "${dist}/corvid_${version}_arm64.deb" "${work}/arm64"
while IFS= read -r -d '' binary; do
  text=$(strings -a "$binary")
  for folder in "$root" "$build" "$arm64_build" "$windows_build"; do
    grep -qF "$folder" <<< "$text" && fail "${binary#"$work"} names ${folder}"
  done
  # JUCE keeps __DATE__ for Time::getCompilationDate; GCC takes it from SOURCE_DATE_EPOCH.
  dates=$(grep -xE '(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [ 0-9][0-9] [0-9]{4}' <<< "$text" | sort -u || true)
  [[ -z "$dates" || "$dates" == "$release_date" ]] \
    || fail "${binary#"$work"} was compiled on ${dates//$'\n'/, }, not at the release time (${release_date}); rebuild with SOURCE_DATE_EPOCH set (the Makefile sets it)"
done < <(find "$work" -type f \( -name '*.so' -o -perm /111 \) -print0)

finish "packages are reproducible from the build"
