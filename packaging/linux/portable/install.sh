#!/usr/bin/env bash
# Installs Corvid from this folder for the current user, as `make install` does from a build:
# the plug-ins into ~/.vst3 and ~/.lv2, the programs into ~/.local/bin, the menu entry and icons
# into the XDG data folder (~/.local/share). --uninstall removes those files again and nothing else.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
data_home="${XDG_DATA_HOME:-${HOME}/.local/share}"
[[ "$data_home" == /* ]] || data_home="${HOME}/.local/share"
bin="${HOME}/.local/bin"
icon_files() { (cd "${here}/share/icons" && find . -type f | sed 's|^\./||' | sort); }

uninstall() {
  rm -rf "${HOME}/.vst3/Corvid.vst3" "${HOME}/.lv2/Corvid.lv2"
  rm -f "${bin}/Corvid" "${bin}/corvid-render" "${data_home}/applications/corvid.desktop"
  while IFS= read -r icon; do rm -f "${data_home}/icons/${icon}"; done < <(icon_files)
  echo "Removed Corvid from ${HOME}"
}

install_all() {
  mkdir -p "${HOME}/.vst3" "${HOME}/.lv2" "$bin" "${data_home}/applications"
  # An earlier copy of a bundle is replaced whole, so no file of an older version stays in it.
  rm -rf "${HOME}/.vst3/Corvid.vst3" "${HOME}/.lv2/Corvid.lv2"
  cp -R "${here}/Corvid.vst3" "${HOME}/.vst3/"
  cp -R "${here}/Corvid.lv2" "${HOME}/.lv2/"
  install -m 0755 "${here}/Corvid" "${here}/corvid-render" "$bin/"
  while IFS= read -r icon; do
    install -D -m 0644 "${here}/share/icons/${icon}" "${data_home}/icons/${icon}"
  done < <(icon_files)
  # The entry names the program by absolute path: ~/.local/bin is not on every user's PATH.
  if [[ "$bin" =~ [\"\`\$\\%\&\|] || "$bin" == *$'\n'* ]]; then
    echo "error: cannot write a menu entry for a home folder with quotes, \$, %, \\, & or | in it" >&2
    exit 1
  fi
  sed -e "s|^Exec=.*|Exec=\"${bin}/Corvid\"|" -e "s|^TryExec=.*|TryExec=${bin}/Corvid|" \
    "${here}/share/applications/corvid.desktop" > "${data_home}/applications/corvid.desktop"
  chmod 0644 "${data_home}/applications/corvid.desktop"
  if command -v update-desktop-database > /dev/null; then
    update-desktop-database -q "${data_home}/applications" || true
  fi
  echo "Installed Corvid into ~/.vst3, ~/.lv2, ${bin} and ${data_home}"
}

case "${1:-}" in
  "") install_all ;;
  --uninstall) uninstall ;;
  -h|--help) echo "usage: $0 [--uninstall]" ;;
  *) echo "usage: $0 [--uninstall]" >&2; exit 2 ;;
esac
