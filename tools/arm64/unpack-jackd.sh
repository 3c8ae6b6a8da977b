#!/usr/bin/env bash
# Unpacks Debian's arm64 JACK server (jackd and its dummy driver) into a folder, at the version of
# the arm64 JACK library installed. An arm64 JACK client cannot use the x86-64 server (their shared
# memory layouts differ), and jackd2:arm64 cannot be installed beside jackd2, so the arm64
# end-to-end tests run this copy through qemu. Does nothing when the folder holds that version.
# usage: unpack-jackd.sh <folder>   (then <folder>/usr/bin/jackd, drivers in <folder>/drivers)
set -euo pipefail

[[ $# -eq 1 ]] || { echo "usage: $0 <folder>" >&2; exit 2; }
mkdir -p "$1"
folder=$(cd "$1" && pwd)
version=$(dpkg-query -W -f='${Version}' libjack-jackd2-0:arm64 2> /dev/null) \
  || { echo "error: libjack-jackd2-0:arm64 is not installed (tools/arm64/install-deps.sh)" >&2; exit 1; }
stamp="${folder}/jackd2-${version//:/_}"
[[ -f $stamp ]] && exit 0

rm -rf "${folder:?}"/*
download="${folder}/download"
mkdir -p "$download"
# apt-get download runs as the invoking user; root's download is left unsandboxed, and says so.
(cd "$download" && apt-get download -q "jackd2:arm64=${version}" 2>&1 | grep -v 'unsandboxed' || true)
deb=$(find "$download" -name 'jackd2_*_arm64.deb' | head -n1)
[[ -n $deb ]] || { echo "error: apt-get download jackd2:arm64=${version} fetched nothing" >&2; exit 1; }
dpkg-deb -x "$deb" "${folder}/root"
mkdir -p "${folder}/usr/bin" "${folder}/drivers"
cp "${folder}/root/usr/bin/jackd" "${folder}/usr/bin/jackd"
cp "${folder}/root/usr/lib/aarch64-linux-gnu/jack/jack_dummy.so" "${folder}/drivers/"
rm -rf "${folder}/root" "$download"
touch "$stamp"
