#!/usr/bin/env bash
# Installs what is missing, builds, and starts the window program from its program folder.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
program=build/bin/AufzeichnungHeizung
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display available. To run the program under a virtual display:"
    echo "    xvfb-run -a -s '-screen 0 1600x900x24' $program"
    exit 1
fi
exec "$program"
