#!/usr/bin/env bash
# Installs the Debian packages of the Windows cross build and its Wine tests; does nothing when all
# are present. Kept apart from tools/install-deps.sh so that the Linux build needs none of them.
set -euo pipefail

# googletest: GoogleTest's sources, built with the cross compiler. dpkg-dev and the archive keyring:
# `apt-get source` of libpng and libjpeg-turbo (tools/windows/build-image-libs.sh).
packages=(
  cmake ninja-build dpkg-dev debian-archive-keyring
  juce-modules-source nlohmann-json3-dev googletest
  gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  mingw-w64-x86-64-dev libz-mingw-w64-dev
  wine wine64 xvfb
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if [[ ${#missing[@]} -eq 0 ]]; then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
sudo=()
if [[ $(id -u) -ne 0 ]]; then sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
