#!/usr/bin/env bash
# Regenerates every picture in docs/ from the real engine and editor.
set -euo pipefail
build_dir=${1:-build}
tools="$build_dir/tools"
cd "$(dirname "$0")/.."
"$tools/corvid-snapshot" --meter-peak -5 docs/editor.png
"$tools/corvid-snapshot" --meter-peak -20 --update-notice 1.1.0 docs/editor-update.png
# The guide's Threshold by eye: the envelope lamp lit, as while a hit's envelope runs.
"$tools/corvid-snapshot" --meter-peak -5 --envelope-lamp on docs/editor-envelope-lamp.png
# The user guide's measurements: response, envelope, colouring stages and meter (docs/guide.md).
"$tools/corvid-plots" docs
