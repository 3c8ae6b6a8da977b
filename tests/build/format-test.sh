#!/usr/bin/env bash
# Our C++ is in the style .clang-format states (tools/check-format.sh), and the check sees a file
# that is not: a copy of one of our sources with its spacing undone, in a scratch project that
# holds the same .clang-format, fails the check and is named.
#   format-test.sh SOURCE_DIR SCRATCH_DIR
set -euo pipefail
source_dir=$1
scratch=$2

"$source_dir/tools/check-format.sh" "$source_dir"

rm -rf "$scratch"
mkdir -p "$scratch/source"
cp "$source_dir/.clang-format" "$scratch/"
sample="$source_dir/source/processor/stages/envelope/EnvelopeFollower.h"
cp "$sample" "$scratch/source/Formatted.h"
sed 's/ (/(/g; s/^    //' "$sample" > "$scratch/source/Unformatted.h"
cmp -s "$scratch/source/Formatted.h" "$scratch/source/Unformatted.h" && { echo "the sample did not change"; exit 1; }

if output=$("$source_dir/tools/check-format.sh" "$scratch" 2>&1); then
  echo "the check passed a file whose spacing was undone:"; echo "$output"; exit 1
fi
grep -q "not formatted: source/Unformatted.h" <<< "$output" || { echo "the check did not name the file:"; echo "$output"; exit 1; }
if grep -q "not formatted: source/Formatted.h" <<< "$output"; then
  echo "the check named a formatted file:"; echo "$output"; exit 1
fi
echo "the check refuses the unformatted copy and passes the formatted one"
