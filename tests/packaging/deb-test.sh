#!/usr/bin/env bash
# The Debian package of one architecture as a user meets it: its file list, its binaries' machine,
# lintian's verdict, its dependencies, an install into a throwaway root whose VST3 and LV2 bundles
# the host suites of that architecture's build load, and a removal that leaves nothing behind. The
# arm64 package's programs run through qemu: run it under tools/arm64/run-under-qemu.sh.
# usage: deb-test.sh <dist-dir> <linux-build-dir> <amd64|arm64>
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
dist=$(absolute_folder "$1")
build=$(absolute_folder "$2")
arch=${3:-}
case "$arch" in
  amd64) machine=x86_64 elf_machine="x86-64" ;;
  arm64) machine=aarch64 elf_machine="ARM aarch64" ;;
  *) echo "usage: $0 <dist-dir> <linux-build-dir> <amd64|arm64>" >&2; exit 2 ;;
esac
deb="${dist}/corvid_${version}_${arch}.deb"
[[ -f "$deb" ]] || { echo "FAIL: no ${deb}" >&2; exit 1; }
expected_files=$(sed "s/@MACHINE@/${machine}/" "${here}/expected-deb-files.txt" | sort)

# Files: exactly the list, owned by root, nothing executable but the two programs.
actual=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\.||' | sort)
if ! diff <(echo "$expected_files") <(echo "$actual"); then fail "file list differs (< expected, > package)"; fi
[[ "$(dpkg-deb -f "$deb" Architecture)" == "$arch" ]] || fail "Architecture is $(dpkg-deb -f "$deb" Architecture), not ${arch}"
owners=$(dpkg-deb -c "$deb" | awk '$2 != "root/root"')
[[ -z "$owners" ]] || fail "entries not owned by root: ${owners}"
executables=$(dpkg-deb -c "$deb" | awk '$1 ~ /^-..x/ { print $6 }' | sort | tr '\n' ' ')
[[ "$executables" == "./usr/bin/corvid ./usr/bin/corvid-render " ]] || fail "executable files: ${executables}"

# Lintian: no error and no warning (information and pedantic notes are shown, not counted).
lintian_out=$(lintian --tag-display-limit 0 --fail-on error,warning "$deb" 2>&1) || fail "lintian: ${lintian_out}"

# Depends: one package per library the binaries load, as dpkg-shlibdeps maps them from the
# libraries of the package's architecture, and no other; and every binary is for that machine.
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
mapfile -d '' binaries < <(find "$unpacked" -type f \( -name '*.so' -o -perm /111 \) -print0)
for binary in "${binaries[@]}"; do
  [[ "$(file -b "$binary")" == *"${elf_machine}"* ]] || fail "${binary#"$unpacked"} is not an ${elf_machine} file: $(file -b "$binary")"
done
depends=$(dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed 's/^ *//; s/ .*//' | sort)
needed=$(objdump -p "${binaries[@]}" | awk '/NEEDED/ { print $2 }' | sort -u)
providers=$(for lib in $needed; do
  dpkg -S "*/${lib}" | awk -v l="/${lib}" -v dir="^(/usr)?/lib/${machine}-linux-gnu/" \
    '$NF ~ dir && substr($NF, length($NF) - length(l) + 1) == l { sub(/:.*/, "", $1); print $1 }'
done | sort -u)
[[ "$depends" == "$providers" ]] || fail "Depends ($(echo $depends)) is not the packages of the needed libraries ($(echo $providers))"

# Install into a throwaway root with dpkg itself; the libraries come from this system.
root="${build}/packaging-root"
rm -rf "$root"
mkdir -p "${root}/var/lib/dpkg/info" "${root}/var/lib/dpkg/updates"
touch "${root}/var/lib/dpkg/status"
dpkg_root=(dpkg --root="$root" --force-depends --force-not-root --force-script-chrootless --log=/dev/null)
[[ "$arch" == amd64 ]] || "${dpkg_root[@]}" --add-architecture "$arch"
# The libraries are on this system, not in the root: dpkg's notes about them go to the log.
"${dpkg_root[@]}" -i "$deb" > "${build}/packaging-dpkg.log" 2>&1 || fail "dpkg -i into ${root} (${build}/packaging-dpkg.log)"
while IFS= read -r file; do
  [[ -f "${root}${file}" ]] || fail "installed root lacks ${file}"
done <<< "$expected_files"
# The host suites, built with the installed bundle paths (tests/packaging/tests.cmake). That they
# load from the root, not from the build tree, shows as failures naming the root while its files
# are hidden (the compiler may split a path literal, so the binary's strings cannot show it).
suites=(corvid_installed_vst3_host_tests corvid_installed_lv2_tests)
mv "${root}/usr" "${root}/usr.hidden"
for suite in "${suites[@]}"; do
  if [[ ! -x "${build}/${suite}" ]]; then fail "${suite} is not built"; continue; fi
  hidden_log="${build}/${suite}-hidden.log"
  if timeout 300 "${build}/${suite}" --gtest_brief=1 > "$hidden_log" 2>&1; then
    fail "${suite} passes with the installed root hidden: it does not test the installed bundles"
  elif ! grep -qF "${root}/usr/" "$hidden_log"; then
    fail "${suite} fails with the installed root hidden, but not for want of it (${hidden_log})"
  fi
done
mv "${root}/usr.hidden" "${root}/usr"
for suite in "${suites[@]}"; do
  [[ -x "${build}/${suite}" ]] || continue
  "${build}/${suite}" --gtest_brief=1 > "${build}/${suite}.log" 2>&1 \
    || { tail -30 "${build}/${suite}.log" >&2; fail "${suite} on the installed bundles"; }
done
# The menu entry starts the program by the name it is installed as.
for key in Exec TryExec; do
  grep -qx "${key}=corvid" "${root}/usr/share/applications/corvid.desktop" || fail "the menu entry's ${key} is not corvid"
done
# Each program answers --version by the name it is installed as, and its manual page documents
# every option its --help lists (a word beginning with - after a space, bracket or bar, so that
# "four-pole" is none).
for program in corvid corvid-render; do
  [[ "$("${root}/usr/bin/${program}" --version)" == "${program} ${version}" ]] || fail "installed ${program} --version"
  help_options=$("${root}/usr/bin/${program}" --help | grep -oE -- '(^|[[:space:][|])--?[a-z][a-z0-9-]*' \
    | sed -E 's/^[^-]+//' | sort -u) || fail "installed ${program} --help"
  page_options=$(zcat "${root}/usr/share/man/man1/${program}.1.gz" | sed 's/\\-/-/g' | grep -oE -- '--?[a-z][a-z0-9-]*' | sort -u)
  undocumented=$(comm -23 <(echo "$help_options") <(echo "$page_options"))
  [[ -z "$undocumented" ]] || fail "${program}.1 lacks $(echo $undocumented) (packaging/linux/man)"
done

# Removal: dpkg takes every file away, and only its own database remains.
"${dpkg_root[@]}" --purge corvid >> "${build}/packaging-dpkg.log" 2>&1 || fail "dpkg --purge"
left=$(cd "$root" && find . -mindepth 1 ! -path './var/lib/dpkg*' ! -path './var/lib' ! -path './var' | sort)
[[ -z "$left" ]] || fail "left behind after removal: ${left}"
rm -rf "$root"

finish "Debian package (${arch})"
