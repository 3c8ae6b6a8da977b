#!/usr/bin/env bash
# The Linux archive as a user meets it: its contents, then install.sh into a scratch home, which
# must put down what `make install`'s scripts do, and install.sh --uninstall, which must leave the
# home as it found it.
# usage: tarball-test.sh <dist-dir>
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
root="${here}/../.."
dist=$(absolute_folder "$1")
name="Corvid-${version}-linux-x86_64"
archive="${dist}/${name}.tar.gz"
[[ -f "$archive" ]] || { echo "FAIL: no ${archive}" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tar -xzf "$archive" -C "$work"
for entry in Corvid.vst3/Contents/x86_64-linux/Corvid.so Corvid.lv2/manifest.ttl Corvid corvid-render README install.sh \
             install-desktop-entry.sh; do
  [[ -e "${work}/${name}/${entry}" ]] || fail "archive lacks ${entry}"
done
others=$(tar -tzf "$archive" | grep -v "^${name}/" || true)
[[ -z "$others" ]] || fail "entries outside ${name}/: ${others}"

# Reference: what tools/install-*.sh (make install) put into a home from the unpacked files.
reference="${work}/reference-home"
mkdir -p "${reference}/.local/bin"
cp "${work}/${name}/Corvid" "${reference}/.local/bin/Corvid"
cp "${work}/${name}/corvid-render" "${reference}/.local/bin/corvid-render"
HOME="$reference" XDG_DATA_HOME= "${root}/tools/install-user.sh" "${work}/${name}/Corvid.vst3" > /dev/null
HOME="$reference" XDG_DATA_HOME= "${root}/tools/install-lv2.sh" "${work}/${name}/Corvid.lv2" > /dev/null
HOME="$reference" XDG_DATA_HOME= "${root}/tools/install-desktop-entry.sh" "${reference}/.local/bin/Corvid" > /dev/null

# A home with a file of its own, which neither step may touch.
home="${work}/home"
mkdir -p "${home}/.local/share/applications" "${home}/.vst3"
echo keep > "${home}/.local/share/applications/other.desktop"
echo keep > "${home}/.vst3/Other.txt"
before=$(cd "$home" && find . -type f | sort)
HOME="$home" XDG_DATA_HOME= "${work}/${name}/install.sh" > /dev/null || fail "install.sh"
listing() { (cd "$1" && find . -type f ! -name 'icon-theme.cache' ! -name 'mimeinfo.cache' ! -name other.desktop ! -name Other.txt | sort); }
diff <(listing "$reference") <(listing "$home") > "${work}/listing.diff" \
  || fail "install.sh installs other files than make install (< make install, > install.sh): $(cat "${work}/listing.diff")"
while IFS= read -r file; do
  case "$file" in
    *.desktop) grep -qx "Exec=\"${home}/.local/bin/Corvid\"" "${home}/${file}" || fail "${file} does not start ~/.local/bin/Corvid" ;;
    *) cmp -s "${reference}/${file}" "${home}/${file}" || fail "${file} differs from what make install puts there" ;;
  esac
done < <(listing "$reference")
[[ -x "${home}/.local/bin/Corvid" && -x "${home}/.local/bin/corvid-render" ]] || fail "the programs are not executable"

HOME="$home" XDG_DATA_HOME= "${work}/${name}/install.sh" --uninstall > /dev/null || fail "install.sh --uninstall"
after=$(cd "$home" && find . -type f ! -name 'icon-theme.cache' ! -name 'mimeinfo.cache' | sort)
[[ "$before" == "$after" ]] || fail "after --uninstall the home holds: $(echo $after)"

finish "Linux archive"
