#!/usr/bin/env bash
# Runs a command in which every arm64 program, however it is started (ctest, a test starting
# corvid-render, the standalone program or a JACK server), runs through qemu. The command gets a
# user and mount namespace of its own, and in it a binfmt_misc instance of its own (Linux 6.7 and
# later give each user namespace one) holding Debian's qemu-aarch64 entry, so nothing is
# registered for the rest of the machine, which needs no binfmt_misc mounted. It also gets its own
# /dev/shm and System V IPC: JACK keeps its server registry there, and an arm64 JACK client must
# never meet an x86-64 server of another test run.
# usage: run-under-qemu.sh <command> [arguments...]
set -euo pipefail

[[ $# -ge 1 ]] || { echo "usage: $0 <command> [arguments...]" >&2; exit 2; }
entry=/usr/lib/binfmt.d/qemu-aarch64.conf
[[ -f $entry ]] || { echo "error: ${entry} is missing (Debian package qemu-user-static, tools/arm64/install-deps.sh)" >&2; exit 1; }

if [[ -z ${CORVID_QEMU_NAMESPACE:-} ]]; then
  CORVID_QEMU_NAMESPACE=1 exec unshare --user --map-root-user --mount --ipc --propagation private "$0" "$@"
fi

binfmt=/proc/sys/fs/binfmt_misc
if ! mount -t binfmt_misc binfmt_misc "$binfmt" 2> /dev/null || [[ ! -w ${binfmt}/register ]]; then
  echo "error: this kernel gives a user namespace no binfmt_misc of its own (Linux 6.7 or later does)" >&2
  exit 1
fi
cat "$entry" > "${binfmt}/register"
mount -t tmpfs -o mode=1777 tmpfs /dev/shm
unset CORVID_QEMU_NAMESPACE
exec "$@"
