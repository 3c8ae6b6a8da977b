#!/usr/bin/env bash
# Installs the built plug-in for the current user: the VST3 bundle into ~/.vst3.
set -euo pipefail
bundle=$1
destination="${HOME}/.vst3"
mkdir -p "$destination"
rm -rf "${destination}/Corvid.vst3"
cp -R "$bundle" "${destination}/"
echo "Installed ${destination}/Corvid.vst3"
