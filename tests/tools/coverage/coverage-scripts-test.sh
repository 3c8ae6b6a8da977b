#!/usr/bin/env bash
# tools/coverage's check and table, on lcov tracefiles of a small tree written here: the check
# names every line not run and every file missing from the data in its folder, and nothing outside
# it; the table sums each folder's records in name order, with the total last.
#   coverage-scripts-test.sh SOURCE_DIR SCRATCH_DIR
set -euo pipefail
source_dir=$1
scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch/tree/source/engine/lanes" "$scratch/tree/source/engine/lanes2" "$scratch/tree/tools/cli"
tree="$scratch/tree"
touch "$tree/source/engine/lanes/Chunk.cpp" "$tree/source/engine/lanes/Plan.h" "$tree/source/engine/lanes2/Other.cpp" \
  "$tree/tools/cli/main.cpp"

# record FILE LINE:COUNT...: one file's record, its line and function totals as lcov writes them.
record() {
  local file=$1 found=0 hit=0
  shift
  echo "SF:$tree/$file"
  for line in "$@"; do
    echo "DA:${line%%:*},${line##*:}"
    found=$((found + 1))
    [[ ${line##*:} -eq 0 ]] || hit=$((hit + 1))
  done
  echo "FNF:2"
  echo "FNH:1"
  echo "LF:$found"
  echo "LH:$hit"
  echo "end_of_record"
}

status=0
fail() { echo "$1"; status=1; }

# check NAME EXPECTED_STATUS EXPECTED_OUTPUT TRACEFILE_TEXT
check() {
  local name=$1 expected_status=$2 expected=$3 got result=0
  printf '%s\n' "$4" > "$scratch/$name.info"
  got=$("$source_dir/tools/coverage/uncovered-lines.sh" "$scratch/$name.info" "$tree" source/engine/lanes) || result=$?
  [[ $result -eq $expected_status ]] || fail "$name: exit status $result, expected $expected_status"
  [[ "$got" == "$expected" ]] || fail "$name: printed"$'\n'"$got"$'\n'"expected"$'\n'"$expected"
}

check EveryLineRun 0 "every line of source/engine/lanes/ is run by the tests" \
  "$(record source/engine/lanes/Chunk.cpp 3:5 4:1; record source/engine/lanes/Plan.h 9:2)"
# Outside the folder, a neighbour whose name starts alike included, lines not run are not its concern.
check OthersNotRun 0 "every line of source/engine/lanes/ is run by the tests" \
  "$(record source/engine/lanes/Chunk.cpp 3:5; record source/engine/lanes/Plan.h 9:2
     record source/engine/lanes2/Other.cpp 1:0; record tools/cli/main.cpp 7:0)"
check LinesNotRun 1 "lines of source/engine/lanes/ no test runs:
source/engine/lanes/Chunk.cpp:4
source/engine/lanes/Plan.h:9
source/engine/lanes/Plan.h:12" \
  "$(record source/engine/lanes/Chunk.cpp 3:5 4:0; record source/engine/lanes/Plan.h 9:0 10:1 12:0)"
check FileMissing 1 "source/engine/lanes/Plan.h: not in the coverage data" \
  "$(record source/engine/lanes/Chunk.cpp 3:5)"

record source/engine/lanes/Chunk.cpp 3:5 4:0 > "$scratch/table.info"
record tools/cli/main.cpp 7:0 >> "$scratch/table.info"
record source/engine/Processor.cpp 1:1 2:1 >> "$scratch/table.info"
expected_table="folder                                   lines             functions
source/engine              75.0%           3/4     50.0%         2/4
tools/cli                   0.0%           0/1     50.0%         1/2
total                      60.0%           3/5     50.0%         3/6"
table=$("$source_dir/tools/coverage/summarise.sh" "$scratch/table.info" "$tree")
[[ "$table" == "$expected_table" ]] || fail "the table is"$'\n'"$table"$'\n'"expected"$'\n'"$expected_table"

rm -rf "$scratch"
[[ $status -eq 0 ]] && echo "the check and the table read every case right"
exit $status
