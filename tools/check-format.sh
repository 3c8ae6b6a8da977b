#!/usr/bin/env bash
# Checks that our C++ sources are in the style .clang-format states, or with --fix puts them in it.
# Usage: tools/check-format.sh [--fix] [ROOT]   (ROOT: the project's folder, by default this one)
# The formatter is pinned: another clang-format version would format some lines differently, and
# the verdict must not depend on the machine. Folders whose .clang-format says DisableFormat (the
# build's deliberately faulty fixtures) are left as they are.
set -euo pipefail

formatter=clang-format-14
fix=0
if [[ "${1:-}" == "--fix" ]]; then fix=1; shift; fi
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
cd "$root"

command -v "$formatter" >/dev/null || { echo "check-format: $formatter is not installed (tools/install-deps.sh installs it)" >&2; exit 2; }

folders=(source framework tools tests benchmarks)
files=()
# In a git checkout, the files git tracks or would (not those it ignores); elsewhere, as in a
# source tarball or a folder inside another checkout's build tree, every file.
if [[ "$(git -C "$root" rev-parse --show-toplevel 2>/dev/null)" == "$root" ]]; then
  while IFS= read -r -d '' f; do [[ -f "$f" ]] && files+=("$f"); done \
    < <(git ls-files -z --cached --others --exclude-standard -- "${folders[@]/%//*.h}" "${folders[@]/%//*.cpp}" "${folders[@]/%//*.mm}")
else
  existing=()
  for d in "${folders[@]}"; do [[ -d "$d" ]] && existing+=("$d"); done
  while IFS= read -r -d '' f; do files+=("$f"); done \
    < <(find "${existing[@]}" -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.mm' \) -print0 2>/dev/null)
fi
[[ ${#files[@]} -gt 0 ]] || { echo "check-format: no C++ sources found under $root" >&2; exit 2; }

if [[ $fix -eq 1 ]]; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 50 "$formatter" -i --style=file
  exit 0
fi

# --dry-run -Werror names each file and line that would change.
if ! report=$(printf '%s\0' "${files[@]}" | xargs -0 -n 50 "$formatter" --dry-run -Werror --style=file 2>&1); then
  unformatted=$(printf '%s\n' "$report" | grep -E '^[^ ].*: error:' | cut -d: -f1 | sort -u || true)
  printf '%s\n' "$unformatted" | sed 's/^/not formatted: /' >&2
  printf '%s\n' "$report" | head -n 30 >&2 || true
  echo "check-format: $(printf '%s\n' "$unformatted" | grep -c .) files differ from .clang-format's style;" \
    "tools/check-format.sh --fix (make format) formats them" >&2
  exit 1
fi
echo "check-format: ${#files[@]} files in the style of .clang-format"
