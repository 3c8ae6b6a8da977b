#!/usr/bin/env bash
# Installs the built plug-in for the current user: the VST3 bundle into ~/.vst3, the per-user
# folder that Linux VST3 hosts scan, and the standalone program as ~/.local/bin/corvid, by the name
# it is typed as everywhere (the Debian package's /usr/bin/corvid, the Linux archive's install.sh).
# Usage: install-user.sh BUNDLE [STANDALONE]   (the Makefile passes both)
set -euo pipefail

if [[ $# -lt 1 || $# -gt 2 ]]; then
  echo "usage: $0 BUNDLE [STANDALONE]" >&2
  exit 2
fi

bundle=${1%/}
name=$(basename "$bundle")
module="Contents/$(uname -m)-linux/${name%.vst3}.so"
if [[ "$name" != *.vst3 || ! -f "$bundle/$module" ]]; then
  echo "$bundle is not a built VST3 bundle (no $module in it); build it first" >&2
  exit 1
fi

destination="${HOME}/.vst3"
mkdir -p "$destination"
rm -rf "${destination:?}/${name}"
cp -R "$bundle" "${destination}/"
echo "Installed ${destination}/${name}"

if [[ $# -eq 2 ]]; then
  program=$2
  if [[ ! -f "$program" || ! -x "$program" ]]; then
    echo "$program is not a built standalone program; build it first" >&2
    exit 1
  fi
  bin="${HOME}/.local/bin"
  mkdir -p "$bin"
  install -m 0755 "$program" "${bin}/corvid"
  echo "Installed ${bin}/corvid"
fi
