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

"$(dirname "$0")/../apt-install-missing.sh" "${packages[@]}"
