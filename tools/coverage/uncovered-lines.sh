#!/usr/bin/env bash
# Fails, listing them as file:line, when a line of a folder's files was not run, or a file of the
# folder is missing from the lcov tracefile (none of its code was compiled into anything tested).
#   uncovered-lines.sh TRACEFILE SOURCE_DIR FOLDER
set -euo pipefail
tracefile=$1
source_dir=$2
folder=$3

status=0
while IFS= read -r file; do
  grep -qxF "SF:$source_dir/$file" "$tracefile" || { echo "$file: not in the coverage data"; status=1; }
done < <(cd "$source_dir" && find "$folder" -type f \( -name '*.cpp' -o -name '*.h' \) | sort)

uncovered=$(awk -v prefix="$source_dir/$folder/" -v root="$source_dir/" '
  /^SF:/ { file = substr($0, 4); ours = index(file, prefix) == 1; file = substr(file, length(root) + 1) }
  ours && /^DA:/ { split(substr($0, 4), field, ","); if (field[2] == 0) print file ":" field[1] }' "$tracefile")
if [[ -n "$uncovered" ]]; then
  echo "lines of $folder/ no test runs:"
  echo "$uncovered"
  status=1
fi
[[ $status -eq 0 ]] && echo "every line of $folder/ is run by the tests"
exit $status
