#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; does nothing when all are present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  juce-modules-source nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libasound2-dev libjack-jackd2-dev libcurl4-gnutls-dev
  libfreetype-dev libfontconfig-dev
  libx11-dev libxext-dev libxinerama-dev libxrandr-dev libxcursor-dev libxcomposite-dev libgl-dev
  libflac-dev libvorbis-dev libogg-dev libpng-dev libjpeg-dev zlib1g-dev
  xvfb x11-utils xauth jackd2
  libxtst-dev imagemagick
  liblilv-dev lv2-dev
  clang-format-14
)

"$(dirname "$0")/apt-install-missing.sh" "${packages[@]}"
# The DAW the end-to-end tests drive (Ardour, headless), and jalv and lilv's tools.
"$(dirname "$0")/daw/install-deps.sh"
