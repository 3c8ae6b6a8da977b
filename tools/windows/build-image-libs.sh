#!/usr/bin/env bash
# Builds static MinGW-w64 libraries of libpng and libjpeg-turbo from Debian's source packages, at
# pinned versions, into a cache folder. Debian's JUCE leaves its bundled copies out and Debian has no
# MinGW packages of either, so the Windows build brings its own. Does nothing when the cache holds
# this exact pair already.
#
# usage: build-image-libs.sh <cache-dir> <toolchain-file>
# The cache gets prefix/{include,lib}; apt's state for the source download stays inside the cache,
# so the machine's apt configuration and lists are untouched.
set -euo pipefail

if [[ $# -ne 2 ]]; then
  echo "usage: $0 <cache-dir> <toolchain-file>" >&2
  exit 2
fi
mkdir -p "$1"
cache=$(cd "$1" && pwd)
toolchain=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")

libpng_package=libpng1.6
libpng_version=1.6.39-2+deb12u5
libjpeg_package=libjpeg-turbo
libjpeg_version=1:2.1.5-2

prefix=$cache/prefix
stamp=$prefix/built-$libpng_package-$libpng_version-$libjpeg_package-${libjpeg_version//:/_}
if [[ -f $stamp ]]; then
  exit 0
fi
rm -rf "$prefix" "$cache/src" "$cache/work"
mkdir -p "$prefix" "$cache/src" "$cache/work"

# A private deb-src list for the Debian archive the machine already uses, with its own state folders.
codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
archive=$(apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 'Identifier: Packages' 'Component: main' \
  | awk -v suite="$codename" '$2 == suite { print $1; exit }')
if [[ -z $archive ]]; then
  echo "No Debian archive for '$codename' main in the machine's apt sources" >&2
  exit 1
fi
apt_dir=$cache/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d"
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $archive $codename main" \
  > "$apt_dir/sources.list"
apt_options=(
  -o Dir::Etc::SourceList="$apt_dir/sources.list"
  -o Dir::Etc::SourceParts="$apt_dir/sources.list.d"
  -o Dir::State::Lists="$apt_dir/lists"
  -o Dir::Cache="$apt_dir/cache"
  -o APT::Sandbox::User=root
  -q
)
apt-get "${apt_options[@]}" update
for pinned in "$libpng_package=$libpng_version" "$libjpeg_package=$libjpeg_version"; do
  available=$(apt-cache "${apt_options[@]}" showsrc "${pinned%%=*}" | awk '/^Version:/ { print $2 }')
  if ! grep -qxF "${pinned#*=}" <<<"$available"; then
    echo "The archive no longer has ${pinned%%=*} ${pinned#*=} (it has: ${available//$'\n'/ });" \
         "update the pinned version in $0" >&2
    exit 1
  fi
done
(cd "$cache/src" && apt-get "${apt_options[@]}" source "$libpng_package=$libpng_version" \
                                                     "$libjpeg_package=$libjpeg_version")

source_dir() { # upstream version of a Debian version: drop the epoch and the Debian revision
  local upstream=${2#*:}
  echo "$cache/src/$1-${upstream%-*}"
}

cmake_build() { # <source> <build> <cmake options...>
  local source=$1 build=$2
  shift 2
  cmake -S "$source" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_POSITION_INDEPENDENT_CODE=ON "$@"
  cmake --build "$build" --parallel 4
  cmake --install "$build"
}

# zlib is Debian's MinGW package; take its static archive, never the import library.
zlib_library=/usr/x86_64-w64-mingw32/lib/libz.a
cmake_build "$(source_dir $libpng_package $libpng_version)" "$cache/work/libpng" \
  -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DSKIP_INSTALL_PROGRAMS=ON \
  -DZLIB_LIBRARY="$zlib_library" -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include

# No SIMD: the images decode once at start-up, and it spares the build an assembler.
libjpeg_source=$(source_dir $libjpeg_package $libjpeg_version)
cmake_build "$libjpeg_source" "$cache/work/libjpeg" \
  -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF -DWITH_JPEG8=OFF \
  -DCMAKE_INSTALL_DOCDIR="$cache/work/doc" -DCMAKE_INSTALL_MANDIR="$cache/work/man"

# JUCE includes jpeglib.h with JPEG_INTERNALS defined, which pulls in the internal header.
cp "$libjpeg_source/jpegint.h" "$prefix/include/"
# JUCE includes jpeglib.h inside a namespace of its own after <windows.h> and names `boolean` there;
# the rpcndr.h guard would leave that namespace without it. The library is built with unsigned char,
# the type rpcndr.h uses too, so declaring it unconditionally is the same typedef again.
sed -i '/^#ifndef __RPCNDR_H__/,/^#endif/c\typedef unsigned char boolean;' "$prefix/include/jconfig.h"
grep -q '^typedef unsigned char boolean;' "$prefix/include/jconfig.h"

touch "$stamp"
