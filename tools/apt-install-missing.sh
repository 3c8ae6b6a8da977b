#!/usr/bin/env bash
# Installs the named Debian packages that are not installed yet; does nothing when all are.
# Uses sudo for apt-get only when not root.
set -euo pipefail

# A name without ":<arch>" means the machine's own architecture (or an architecture-independent
# package): once a second architecture is added, dpkg-query lists every architecture's copy of it.
native=$(dpkg --print-architecture)
missing=()
for p in "$@"; do
  architecture=${p#*:}
  [[ "$p" == *:* ]] || architecture="(${native}|all)"
  dpkg-query -W -f='${Status} ${Architecture}\n' "$p" 2>/dev/null | grep -qxE "install ok installed ${architecture}" \
    || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo=()
if [[ $(id -u) -ne 0 ]]; then sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
