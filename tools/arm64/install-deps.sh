#!/usr/bin/env bash
# Installs what the Linux arm64 cross build and its tests under qemu need: Debian's cross compiler,
# qemu's user-mode emulator and the arm64 forms of the libraries the Linux build links (multiarch,
# beside the x86-64 ones). Does nothing when all are present. Kept apart from tools/install-deps.sh
# so that the x86-64 build needs none of them.
set -euo pipefail

sudo=()
if [[ $(id -u) -ne 0 ]]; then sudo=(sudo); fi
# apt-install-missing.sh updates the package lists whenever something is missing, as it is after this.
if ! dpkg --print-foreign-architectures | grep -qx arm64; then
  "${sudo[@]}" dpkg --add-architecture arm64
fi

# Installing an arm64 library also brings its x86-64 twin to the same version (multiarch pairs
# must match). libsystemd0 and libdbus-1-3: the arm64 jackd of the end-to-end tests
# (tools/arm64/unpack-jackd.sh) loads them.
arm64_libraries=(
  libasound2-dev libjack-jackd2-dev libcurl4-gnutls-dev
  libfreetype-dev libfontconfig-dev
  libx11-dev libxext-dev libxinerama-dev libxrandr-dev libxcursor-dev libxcomposite-dev libgl-dev
  libflac-dev libvorbis-dev libogg-dev libpng-dev libjpeg-dev zlib1g-dev
  libxtst-dev liblilv-dev lv2-dev libgtest-dev libgmock-dev
  libsystemd0 libdbus-1-3
)
packages=(
  cmake ninja-build pkg-config juce-modules-source nlohmann-json3-dev
  g++-aarch64-linux-gnu binutils-aarch64-linux-gnu qemu-user-static
  xvfb x11-utils xauth imagemagick
  "${arm64_libraries[@]/%/:arm64}"
)

"$(dirname "$0")/../apt-install-missing.sh" "${packages[@]}"
