#!/usr/bin/env bash
# Puts the standalone program into the user's application menu: a desktop entry and the icons,
# under the XDG data folder (~/.local/share). `make install` runs it from the source tree, with the
# entry from packaging/linux and the icons from packaging/icons; the Linux archive carries a copy,
# which its install.sh runs with the archive's own share/ folder.
#
# Usage: install-desktop-entry.sh [--entry FILE] [--icons DIR] <standalone program>
#        install-desktop-entry.sh [--icons DIR] --uninstall
# The entry launches the per-user installed copy (~/.local/bin/corvid) when there is one, and the
# given program otherwise. --uninstall removes the entry and the icons DIR would install.
set -euo pipefail

usage="usage: install-desktop-entry.sh [--entry FILE] [--icons DIR] <standalone program> | [--icons DIR] --uninstall"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
entry="${root}/packaging/linux/corvid.desktop"
icon_folder="${root}/packaging/icons"
built= uninstall=false
while [[ $# -gt 0 ]]; do
  case "$1" in
    --entry) entry=${2:?$usage}; shift 2 ;;
    --icons) icon_folder=${2:?$usage}; shift 2 ;;
    --uninstall) uninstall=true; shift ;;
    -*) echo "$usage" >&2; exit 2 ;;
    *) built=$1; shift ;;
  esac
done
$uninstall || [[ -n "$built" ]] || { echo "$usage" >&2; exit 2; }
data_home="${XDG_DATA_HOME:-${HOME}/.local/share}"
[[ "$data_home" == /* ]] || data_home="${HOME}/.local/share"
applications="${data_home}/applications"
hicolor="${data_home}/icons/hicolor"

# Each icon under the folder, a tab, and its place in the hicolor theme: every square PNG at its own
# size (whatever the folder's layout), the SVG as the scalable one.
icon_places() {
  local png svg width height
  while IFS= read -r -d '' png; do
    read -r width height < <(od -An -tu1 -j16 -N8 "$png" | awk '{ print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }')
    [[ "$width" -gt 0 && "$width" -eq "$height" ]] || continue
    printf '%s\t%s\n' "$png" "${width}x${height}/apps/corvid.png"
  done < <(find "$icon_folder" -name '*.png' -print0 2> /dev/null | sort -z)
  svg=$(find "$icon_folder" -name corvid.svg 2> /dev/null | sort | head -n1)
  [[ -z "$svg" ]] || printf '%s\t%s\n' "$svg" "scalable/apps/corvid.svg"
}

refresh_menu() {
  if command -v update-desktop-database > /dev/null; then
    update-desktop-database -q "$applications" || true
  fi
}

if $uninstall; then
  while IFS=$'\t' read -r _ place; do rm -f "${hicolor}/${place}"; done < <(icon_places)
  rm -f "${applications}/corvid.desktop"
  [[ ! -d "$applications" ]] || refresh_menu
  echo "Removed ${applications}/corvid.desktop and its icons"
  exit 0
fi

installed="${HOME}/.local/bin/corvid"
if [[ -x "$installed" ]]; then
  program="$installed"
elif [[ -x "$built" ]]; then
  program="$(cd "$(dirname "$built")" && pwd)/$(basename "$built")"
  echo "note: no ${installed}; the menu entry starts the build output ${program}"
else
  echo "error: no standalone program at ${built}" >&2
  exit 1
fi

icons=0
while IFS=$'\t' read -r icon place; do
  mkdir -p "$(dirname "${hicolor}/${place}")"
  cp "$icon" "${hicolor}/${place}"
  icons=$((icons + 1))
done < <(icon_places)
if [[ $icons -eq 0 ]]; then
  echo "note: no icons in ${icon_folder} yet; the entry shows the desktop's default icon"
elif command -v gtk-update-icon-cache > /dev/null && [[ -f "${hicolor}/index.theme" ]]; then
  gtk-update-icon-cache -q -t "$hicolor" || true
fi

mkdir -p "$applications"
# Exec and TryExec name the program by absolute path: ~/.local/bin is not on every user's PATH.
# Inside Exec's quotes these characters would need the entry format's own escaping; refuse them.
if [[ "$program" =~ [\"\`\$\\%] || "$program" == *$'\n'* ]]; then
  echo "error: cannot write a desktop entry for a program path with quotes, \$, %, \\ or newlines: ${program}" >&2
  exit 1
fi
escaped=${program//&/\\&}
escaped=${escaped//|/\\|}
sed -e "s|^Exec=.*|Exec=\"${escaped}\"|" -e "s|^TryExec=.*|TryExec=${escaped}|" "$entry" > "${applications}/corvid.desktop"
chmod 644 "${applications}/corvid.desktop"
refresh_menu
echo "Installed ${applications}/corvid.desktop (${icons} icons)"
