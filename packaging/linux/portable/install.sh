#!/usr/bin/env bash
# Installs Corvid from this folder for the current user, as `make install` does from a build:
# the plug-ins into ~/.vst3 and ~/.lv2, the factory presets into ~/.vst3/presets by
# install-vst3-presets.sh, the programs into ~/.local/bin, the menu entry and icons into the XDG
# data folder (~/.local/share) by install-desktop-entry.sh, the scripts `make install` runs.
# --uninstall removes those files again and nothing else.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
data_home="${XDG_DATA_HOME:-${HOME}/.local/share}"
[[ "$data_home" == /* ]] || data_home="${HOME}/.local/share"
bin="${HOME}/.local/bin"
desktop_entry() {
  "${here}/install-desktop-entry.sh" --entry "${here}/share/applications/corvid.desktop" --icons "${here}/share/icons" "$@" > /dev/null
}

# Earlier releases installed the standalone program as Corvid; that copy goes too.
old_program="${bin}/Corvid"

uninstall() {
  rm -rf "${HOME}/.vst3/Corvid.vst3" "${HOME}/.lv2/Corvid.lv2"
  rm -f "${bin}/corvid" "${bin}/corvid-render" "$old_program"
  "${here}/install-vst3-presets.sh" --uninstall "${here}/vst3-presets" > /dev/null
  desktop_entry --uninstall
  echo "Removed Corvid from ${HOME}"
}

install_all() {
  mkdir -p "${HOME}/.vst3" "${HOME}/.lv2" "$bin"
  # An earlier copy of a bundle is replaced whole, so no file of an older version stays in it.
  rm -rf "${HOME}/.vst3/Corvid.vst3" "${HOME}/.lv2/Corvid.lv2"
  cp -R "${here}/Corvid.vst3" "${HOME}/.vst3/"
  cp -R "${here}/Corvid.lv2" "${HOME}/.lv2/"
  "${here}/install-vst3-presets.sh" "${here}/vst3-presets" > /dev/null
  install -m 0755 "${here}/corvid" "${here}/corvid-render" "$bin/"
  rm -f "$old_program"
  desktop_entry "${bin}/corvid"
  echo "Installed Corvid into ~/.vst3 (with its presets), ~/.lv2, ${bin} and ${data_home}"
}

case "${1:-}" in
  "") install_all ;;
  --uninstall) uninstall ;;
  -h|--help) echo "usage: $0 [--uninstall]" ;;
  *) echo "usage: $0 [--uninstall]" >&2; exit 2 ;;
esac
