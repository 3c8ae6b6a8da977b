#!/usr/bin/env bash
# `make clean` removes every folder the Makefile's targets build in or pack into, and nothing
# else: run against folders of its own, one for each, beside a file that must stay.
#   make-clean-test.sh SOURCE_DIR SCRATCH_DIR
set -euo pipefail
source_dir=$1
scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch"

# The BUILD_DIR-based folders are those the Makefile names as $(BUILD_DIR)-<suffix>, so that a
# new one is held to this as soon as a target uses it.
mapfile -t suffixes < <(grep -o '\$(BUILD_DIR)-[a-z0-9]*' "$source_dir/Makefile" | sort -u | sed 's/^\$(BUILD_DIR)//')
[[ ${#suffixes[@]} -ge 5 ]] || { echo "found only ${#suffixes[@]} BUILD_DIR-based folders in the Makefile"; exit 1; }
folders=("$scratch/b")
for suffix in "${suffixes[@]}"; do folders+=("$scratch/b$suffix"); done
folders+=("$scratch/windows" "$scratch/arm64" "$scratch/dist")
for folder in "${folders[@]}"; do
  mkdir -p "$folder/inner"
  touch "$folder/inner/built"
done
touch "$scratch/keep"

make --no-print-directory -C "$source_dir" clean BUILD_DIR="$scratch/b" WINDOWS_BUILD_DIR="$scratch/windows" \
  LINUX_ARM64_BUILD_DIR="$scratch/arm64" DIST_DIR="$scratch/dist" > /dev/null

status=0
for folder in "${folders[@]}"; do
  if [[ -e "$folder" ]]; then
    echo "make clean left ${folder#"$scratch"/}"
    status=1
  fi
done
[[ -e "$scratch/keep" ]] || { echo "make clean removed a file beside the build folders"; status=1; }
rm -rf "$scratch"
[[ $status -eq 0 ]] && echo "make clean removed all ${#folders[@]} build folders"
exit $status
