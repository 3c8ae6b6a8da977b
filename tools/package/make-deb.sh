#!/usr/bin/env bash
# Builds dist/corvid_<version>_<arch>.deb from a Linux Release build folder (amd64, or arm64 from
# the cross build) with Debian's own tools: the files are staged in the system folders that hosts
# and desktops read, stripped as dh_strip would, their library dependencies computed by
# dpkg-shlibdeps, and the package made by dpkg-deb.
# usage: make-deb.sh <build-dir> <dist-dir>
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

read_build_and_dist "<build-dir>" "$@"
vst3="${artefacts}/VST3/Corvid.vst3"
lv2="${artefacts}/LV2/Corvid.lv2"
vst3_presets="${artefacts}/Presets/VST3"
standalone="${artefacts}/Standalone/Corvid"
render="${build}/tools/corvid-render"
for input in "$vst3" "$lv2" "$vst3_presets" "$standalone" "$render"; do
  [[ -e "$input" ]] || { echo "error: ${input} is missing; build ${build} first (Release, with tools)" >&2; exit 1; }
done
read_architecture "$standalone"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# dpkg-shlibdeps expects the staged package where a source package keeps it: debian/<package>.
stage="${work}/src/debian/corvid"
docs="${stage}/usr/share/doc/corvid"
# VST3 hosts list a plug-in's presets from /usr/share/vst3/presets/<vendor>/<plug-in>/.
preset_dir="${stage}/usr/share/vst3/presets/Quarry Lane Systems/Corvid"
mkdir -p "${stage}/usr/lib/vst3" "${stage}/usr/lib/lv2" "${stage}/usr/bin" "${stage}/usr/share/applications" \
  "${stage}/usr/share/man/man1" "$docs" "$preset_dir"

cp -R "$vst3" "${stage}/usr/lib/vst3/"
cp -R "$lv2" "${stage}/usr/lib/lv2/"
cp "$vst3_presets"/*.vstpreset "$preset_dir/"
cp "$standalone" "${stage}/usr/bin/corvid"
cp "$render" "${stage}/usr/bin/corvid-render"
# Plug-in modules are loaded, never run: not executable, as lintian expects of shared objects.
find "${stage}/usr/lib" -name '*.so' -exec chmod 0644 {} +
while IFS= read -r -d '' elf; do strip_elf "$elf"; done \
  < <(find "${stage}/usr/bin" "${stage}/usr/lib" -type f \( -name '*.so' -o -perm /111 \) -print0)

# The menu entry starts the program from the PATH, by the name it is installed as.
cp "${package_root}/packaging/linux/corvid.desktop" "${stage}/usr/share/applications/corvid.desktop"
"$(dirname "${BASH_SOURCE[0]}")/stage-icons.sh" "${stage}/usr/share/icons/hicolor"

for page in corvid corvid-render; do
  sed "s/@VERSION@/${package_version}/" "${package_root}/packaging/linux/man/${page}.1" \
    | gzip -9n > "${stage}/usr/share/man/man1/${page}.1.gz"
done

cp "${package_root}/docs/guide.md" "${package_root}"/docs/*.png "$docs/"
cp "${package_root}/packaging/linux/deb/copyright" "$docs/copyright"
release_date=$(date -R -d "@${SOURCE_DATE_EPOCH}")
printf 'corvid (%s) unstable; urgency=medium\n\n  * Release %s.\n\n -- %s  %s\n' \
  "$package_version" "$package_version" "Quarry Lane Systems <packages@quarrylane.invalid>" "$release_date" \
  | gzip -9n > "${docs}/changelog.gz"

# dpkg-shlibdeps reads the binaries' NEEDED entries and maps them to the packages (and minimum
# versions) that provide them; a debian/control stands in for the source package, and DEBIAN marks
# the package's root. DEB_HOST_ARCH makes it look up the libraries of the package's architecture.

mkdir -p "${stage}/DEBIAN"
printf 'Source: corvid\n\nPackage: corvid\nArchitecture: %s\n' "$deb_arch" > "${work}/src/debian/control"
mapfile -d '' elves < <(cd "${work}/src" && find debian/corvid -type f \( -name '*.so' -o -perm /111 \) -print0 | sort -z)
depends=$(cd "${work}/src" && DEB_HOST_ARCH="$deb_arch" dpkg-shlibdeps -O "${elves[@]}" | sed -n 's/^shlibs:Depends=//p')
[[ -n "$depends" ]] || { echo "error: dpkg-shlibdeps found no dependencies" >&2; exit 1; }

normalise_tree "$stage"
# Installed-Size as dpkg-gencontrol counts it: KiB per file, rounded up, and one per other entry;
# from byte sizes, so the file system that staged it does not matter.
installed_size=$(find "$stage" -path "${stage}/DEBIAN" -prune -o -mindepth 1 -printf '%y %s\n' \
  | awk '{ total += ($1 == "f") ? int(($2 + 1023) / 1024) : 1 } END { print total }')
sed -e "s/@VERSION@/${package_version}/" -e "s/@ARCHITECTURE@/${deb_arch}/" -e "s/@INSTALLED_SIZE@/${installed_size}/" \
  -e "s/@DEPENDS@/${depends}/" \
  "${package_root}/packaging/linux/deb/control.in" > "${stage}/DEBIAN/control"
(cd "$stage" && find . -path ./DEBIAN -prune -o -type f -printf '%P\0' | sort -z | xargs -0 md5sum) > "${stage}/DEBIAN/md5sums"
normalise_tree "${stage}/DEBIAN"

output="${dist}/corvid_${package_version}_${deb_arch}.deb"
dpkg-deb --root-owner-group -Zxz --build "$stage" "$output" > /dev/null
echo "Built ${output}"
