#!/usr/bin/env bash
# The Linux archive of one machine as a user meets it: its contents, then install.sh into a scratch
# home, which must put down what `make install`'s scripts do (the standalone program as
# ~/.local/bin/corvid, the name it is typed as, in place of an earlier release's Corvid), and
# install.sh --uninstall, which must leave the home as it found it.
# usage: tarball-test.sh <dist-dir> <x86_64|aarch64>
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
root="${here}/../.."
dist=$(absolute_folder "$1")
machine=${2:-}
case "$machine" in
  x86_64) title="x86-64" elf_machine="x86-64" ;;
  aarch64) title="arm64" elf_machine="ARM aarch64" ;;
  *) echo "usage: $0 <dist-dir> <x86_64|aarch64>" >&2; exit 2 ;;
esac
name="Corvid-${version}-linux-${machine}"
archive="${dist}/${name}.tar.gz"
[[ -f "$archive" ]] || { echo "FAIL: no ${archive}" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tar -xzf "$archive" -C "$work"
for entry in "Corvid.vst3/Contents/${machine}-linux/Corvid.so" Corvid.lv2/manifest.ttl Corvid.lv2/presets.ttl \
             vst3-presets/Default.vstpreset corvid corvid-render README install.sh install-desktop-entry.sh \
             install-vst3-presets.sh; do
  [[ -e "${work}/${name}/${entry}" ]] || fail "archive lacks ${entry}"
done
[[ ! -e "${work}/${name}/Corvid" ]] || fail "archive holds the program as Corvid too"
for binary in "Corvid.vst3/Contents/${machine}-linux/Corvid.so" Corvid.lv2/libCorvid.so corvid corvid-render; do
  [[ "$(file -b "${work}/${name}/${binary}")" == *"${elf_machine}"* ]] || fail "${binary} is not an ${elf_machine} file"
done
# The README's title names the machine, and its rule is as long as the title.
heading=$(head -n2 "${work}/${name}/README")
[[ "$heading" == "Corvid ${version} for Linux (${title})"$'\n'"$(sed -n 1p <<< "$heading" | tr -c '\n' '=')" ]] \
  || fail "README begins with: ${heading}"
others=$(tar -tzf "$archive" | grep -v "^${name}/" || true)
[[ -z "$others" ]] || fail "entries outside ${name}/: ${others}"

# Reference: what tools/install-*.sh (make install) put into a home from the unpacked files, on a
# machine of the archive's kind (install-user.sh takes the VST3 folder's name from uname -m).
reference="${work}/reference-home"
mkdir -p "${reference}/.local/bin" "${work}/machine"
cp "${work}/${name}/corvid-render" "${reference}/.local/bin/corvid-render"
printf '#!/bin/sh\n[ "$*" = -m ] && echo %s || exec /usr/bin/uname "$@"\n' "$machine" > "${work}/machine/uname"
chmod +x "${work}/machine/uname"
make_install() { HOME="$reference" XDG_DATA_HOME= PATH="${work}/machine:${PATH}" "$@" > /dev/null; }
make_install "${root}/tools/install-user.sh" "${work}/${name}/Corvid.vst3" "${work}/${name}/corvid"
make_install "${root}/tools/install-lv2.sh" "${work}/${name}/Corvid.lv2"
make_install "${root}/tools/install-vst3-presets.sh" "${work}/${name}/vst3-presets"
make_install "${root}/tools/install-desktop-entry.sh" "${reference}/.local/bin/corvid"

# A home with a file of its own, which neither step may touch.
home="${work}/home"
mkdir -p "${home}/.local/share/applications" "${home}/.vst3"
echo keep > "${home}/.local/share/applications/other.desktop"
echo keep > "${home}/.vst3/Other.txt"
# A preset the user saved from a host, beside the factory presets.
user_presets="${home}/.vst3/presets/Quarry Lane Systems/Corvid"
mkdir -p "$user_presets"
echo keep > "${user_presets}/My Own.vstpreset"
before=$(cd "$home" && find . -type f | sort)
# What an earlier release's install.sh left: the program under its old name.
mkdir -p "${home}/.local/bin"
cp "${work}/${name}/corvid" "${home}/.local/bin/Corvid"
HOME="$home" XDG_DATA_HOME= "${work}/${name}/install.sh" > /dev/null || fail "install.sh"
[[ ! -e "${home}/.local/bin/Corvid" ]] || fail "install.sh left the earlier release's ~/.local/bin/Corvid"
listing() { (cd "$1" && find . -type f ! -name 'icon-theme.cache' ! -name 'mimeinfo.cache' ! -name other.desktop ! -name Other.txt \
  ! -name 'My Own.vstpreset' | sort); }
diff <(listing "$reference") <(listing "$home") > "${work}/listing.diff" \
  || fail "install.sh installs other files than make install (< make install, > install.sh): $(cat "${work}/listing.diff")"
while IFS= read -r file; do
  case "$file" in
    *.desktop) grep -qx "Exec=\"${home}/.local/bin/corvid\"" "${home}/${file}" || fail "${file} does not start ~/.local/bin/corvid" ;;
    *) cmp -s "${reference}/${file}" "${home}/${file}" || fail "${file} differs from what make install puts there" ;;
  esac
done < <(listing "$reference")
[[ -x "${home}/.local/bin/corvid" && -x "${home}/.local/bin/corvid-render" ]] || fail "the programs are not executable"
# VST3 hosts list a plug-in's presets from ~/.vst3/presets/<vendor>/<plug-in>/, by file name.
while IFS= read -r preset; do
  cmp -s "$preset" "${user_presets}/$(basename "$preset")" || fail "no $(basename "$preset") in ${user_presets}"
done < <(find "${work}/${name}/vst3-presets" -name '*.vstpreset')
# Typed by its name, as on a PATH with ~/.local/bin (on a machine of the archive's kind).
if [[ "$(uname -m)" == "$machine" ]]; then
  typed=$(env -u DISPLAY HOME="$home" PATH="${home}/.local/bin:${PATH}" corvid --version 2>&1) || fail "corvid --version: ${typed}"
  [[ "$typed" == "corvid ${version}" ]] || fail "corvid --version says: ${typed}"
fi

HOME="$home" XDG_DATA_HOME= "${work}/${name}/install.sh" --uninstall > /dev/null || fail "install.sh --uninstall"
after=$(cd "$home" && find . -type f ! -name 'icon-theme.cache' ! -name 'mimeinfo.cache' | sort)
[[ "$before" == "$after" ]] || fail "after --uninstall the home holds: $(echo $after)"

finish "Linux archive (${machine})"
