#!/usr/bin/env bash
# The hosts the plug-in tests drive: Ardour (its headless Lua session tool, export tool and VST3
# scanner, run on the Dummy backend), jalv, and lilv's command-line tools. Does nothing when all
# are present.
set -euo pipefail

packages=(ardour jalv lilv-utils)

"$(dirname "$0")/../apt-install-missing.sh" "${packages[@]}"
