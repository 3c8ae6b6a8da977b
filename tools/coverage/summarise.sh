#!/usr/bin/env bash
# Lines and functions run, per folder of our code (source/processor, framework/json, tools/common...:
# the first two levels of each file's path) and in total, from an lcov tracefile.
#   summarise.sh TRACEFILE SOURCE_DIR
set -euo pipefail

awk -v root="$2/" '
  function percent(hit, found) { return found ? sprintf("%.1f%%", 100 * hit / found) : "-" }
  function row(name, lh, lf, fh, ff, to) {
    line = sprintf("%-24s %7s %13s   %7s %11s", name, percent(lh, lf), lh "/" lf, percent(fh, ff), fh "/" ff)
    if (to) print line | to; else print line
  }
  /^SF:/ {
    path = substr($0, 4)
    if (index(path, root) == 1) path = substr(path, length(root) + 1)
    n = split(path, part, "/")
    folder = n > 2 ? part[1] "/" part[2] : part[1]
    folders[folder] = 1
  }
  /^LF:/ { lf[folder] += substr($0, 4); total_lf += substr($0, 4) }
  /^LH:/ { lh[folder] += substr($0, 4); total_lh += substr($0, 4) }
  /^FNF:/ { ff[folder] += substr($0, 5); total_ff += substr($0, 5) }
  /^FNH:/ { fh[folder] += substr($0, 5); total_fh += substr($0, 5) }
  END {
    printf "%-24s %21s   %19s\n", "folder", "lines", "functions"
    fflush()
    for (f in folders) row(f, lh[f], lf[f], fh[f], ff[f], "sort")
    close("sort")
    row("total", total_lh, total_lf, total_fh, total_ff)
  }' "$1"
