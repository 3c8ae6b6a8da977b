#!/usr/bin/env bash
# Installs the Debian packages that `make package` and its tests need on top of the Linux and the
# Windows builds; does nothing when all are present.
set -euo pipefail

# dpkg-dev: dpkg-shlibdeps. lintian: the package's own check. nsis: makensis for the Windows
# installer. zip/unzip: the portable Windows archive. python3-pefile: the tests read the
# installer's version resource and icons. x11-utils: xwininfo finds the program's window under
# Wine; file and binutils (strip, strings, objdump) look into the binaries. Wine itself comes with
# the Windows build's dependencies (tools/windows/install-deps.sh).
packages=(
  dpkg-dev lintian nsis zip unzip xvfb x11-utils python3-pefile file binutils xz-utils
)

"$(dirname "$0")/../apt-install-missing.sh" "${packages[@]}"
