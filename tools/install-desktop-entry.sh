#!/usr/bin/env bash
# Puts the standalone program into the user's application menu: the desktop entry from
# packaging/linux and the icons from packaging/icons, under the XDG data folder (~/.local/share).
#
# Usage: install-desktop-entry.sh <standalone program>
# The entry launches the per-user installed copy (~/.local/bin/Corvid) when there is one, and the
# given program otherwise.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
built=${1:?usage: install-desktop-entry.sh <standalone program>}
data_home="${XDG_DATA_HOME:-${HOME}/.local/share}"
[[ "$data_home" == /* ]] || data_home="${HOME}/.local/share"

installed="${HOME}/.local/bin/Corvid"
if [[ -x "$installed" ]]; then
  program="$installed"
elif [[ -x "$built" ]]; then
  program="$(cd "$(dirname "$built")" && pwd)/$(basename "$built")"
  echo "note: no ${installed}; the menu entry starts the build output ${program}"
else
  echo "error: no standalone program at ${built}" >&2
  exit 1
fi

# Icons: every square PNG under packaging/icons goes into the hicolor theme at its own size, an SVG
# there into its scalable folder.
icons=0
icon_folder="${root}/packaging/icons"
while IFS= read -r -d '' png; do
  read -r width height < <(od -An -tu1 -j16 -N8 "$png" | awk '{ print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }')
  [[ "$width" -gt 0 && "$width" -eq "$height" ]] || continue
  destination="${data_home}/icons/hicolor/${width}x${height}/apps"
  mkdir -p "$destination"
  cp "$png" "${destination}/corvid.png"
  icons=$((icons + 1))
done < <(find "$icon_folder" -name '*.png' -print0 2> /dev/null | sort -z)
if [[ -f "${icon_folder}/corvid.svg" ]]; then
  mkdir -p "${data_home}/icons/hicolor/scalable/apps"
  cp "${icon_folder}/corvid.svg" "${data_home}/icons/hicolor/scalable/apps/corvid.svg"
  icons=$((icons + 1))
fi
if [[ $icons -eq 0 ]]; then
  echo "note: no icons in ${icon_folder} yet; the entry shows the desktop's default icon"
elif command -v gtk-update-icon-cache > /dev/null && [[ -f "${data_home}/icons/hicolor/index.theme" ]]; then
  gtk-update-icon-cache -q -t "${data_home}/icons/hicolor" || true
fi

applications="${data_home}/applications"
mkdir -p "$applications"
# Exec and TryExec name the program by absolute path: ~/.local/bin is not on every user's PATH.
# Inside Exec's quotes these characters would need the entry format's own escaping; refuse them.
if [[ "$program" =~ [\"\`\$\\%] || "$program" == *$'\n'* ]]; then
  echo "error: cannot write a desktop entry for a program path with quotes, \$, %, \\ or newlines: ${program}" >&2
  exit 1
fi
escaped=${program//&/\\&}
escaped=${escaped//|/\\|}
sed -e "s|^Exec=.*|Exec=\"${escaped}\"|" -e "s|^TryExec=.*|TryExec=${escaped}|" \
  "${root}/packaging/linux/corvid.desktop" > "${applications}/corvid.desktop"
chmod 644 "${applications}/corvid.desktop"
if command -v update-desktop-database > /dev/null; then
  update-desktop-database -q "$applications" || true
fi
echo "Installed ${applications}/corvid.desktop (${icons} icons)"
