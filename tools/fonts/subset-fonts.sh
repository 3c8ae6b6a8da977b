#!/usr/bin/env bash
# Regenerates the two embedded framework typefaces and their licence text in framework/assets/.
# Runs on request only: the build embeds the committed files and never needs fonttools.
set -euo pipefail

usage() {
  cat <<'USAGE'
Usage: tools/fonts/subset-fonts.sh [--source-dir DIR] [--output-dir DIR]

Subsets Roboto Condensed Regular and Bold (Debian's fonts-roboto-unhinted) to
Latin-1 (U+0020-007E, U+00A0-00FF) with fonttools' pyftsubset and writes:

  RobotoCondensed-Regular.ttf   the regular framework face
  RobotoCondensed-Bold.ttf      the bold framework face
  LICENSE-RobotoCondensed.txt   the Apache 2.0 licence of both, with a note on the subset

Options:
  --source-dir DIR   folder holding RobotoCondensed-{Regular,Bold}.ttf
                     (default: /usr/share/fonts/truetype/roboto/unhinted)
  --output-dir DIR   where to write the files (default: framework/assets/ of this repository)
  -h, --help         show this text

Needs: apt-get install fonts-roboto-unhinted fonttools
USAGE
}

repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source_dir=/usr/share/fonts/truetype/roboto/unhinted
output_dir="$repo_root/framework/assets"
licence_source=/usr/share/common-licenses/Apache-2.0

while [[ $# -gt 0 ]]; do
  case "$1" in
    -h|--help) usage; exit 0 ;;
    --source-dir) [[ $# -ge 2 ]] || { usage >&2; exit 2; }; source_dir=$2; shift 2 ;;
    --output-dir) [[ $# -ge 2 ]] || { usage >&2; exit 2; }; output_dir=$2; shift 2 ;;
    *) echo "Unknown argument: $1" >&2; usage >&2; exit 2 ;;
  esac
done

command -v pyftsubset >/dev/null || { echo "pyftsubset not found: apt-get install fonttools" >&2; exit 1; }
[[ -r "$licence_source" ]] || { echo "Missing $licence_source (Debian's base-files)" >&2; exit 1; }

mkdir -p "$output_dir"

for style in Regular Bold; do
  input="$source_dir/RobotoCondensed-$style.ttf"
  [[ -r "$input" ]] || { echo "Missing $input: apt-get install fonts-roboto-unhinted" >&2; exit 1; }
  # Every name record is kept so the copyright, trademark and licence entries travel with the
  # data; the .notdef outline is kept so a character outside the subset shows as a box.
  pyftsubset "$input" \
    --unicodes=U+0020-007E,U+00A0-00FF \
    --name-IDs='*' \
    --notdef-outline \
    --output-file="$output_dir/RobotoCondensed-$style.ttf"
  echo "Wrote $output_dir/RobotoCondensed-$style.ttf ($(stat -c %s "$output_dir/RobotoCondensed-$style.ttf") bytes)"
done

version=$(dpkg-query -W -f='${Version}' fonts-roboto-unhinted 2>/dev/null || echo unknown)
{
  cat <<NOTE
Roboto Condensed Regular and Bold
Copyright 2011 Google Inc. All Rights Reserved.
Roboto Condensed is a trademark of Google.

RobotoCondensed-Regular.ttf and RobotoCondensed-Bold.ttf in this folder are modified
versions of the fonts of the same names in Debian's fonts-roboto-unhinted package
(version $version): they were reduced to the Latin-1 characters (U+0020-007E and
U+00A0-00FF) with fonttools' pyftsubset by tools/fonts/subset-fonts.sh. The glyph
outlines themselves are unchanged.

The fonts are licensed under the Apache License, Version 2.0, reproduced below.

NOTE
  cat "$licence_source"
} > "$output_dir/LICENSE-RobotoCondensed.txt"
echo "Wrote $output_dir/LICENSE-RobotoCondensed.txt"
