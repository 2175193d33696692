#!/usr/bin/env bash
# Builds and runs the log text fuzz target for a bounded time, starting from
# the device files of the tests. Findings (crash-*, leak-*, timeout-*) are
# written to the output folder.
# Usage: fuzz/import/run.sh [SECONDS] [OUT_DIR]   (defaults: 300, build-fuzz)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
seconds=${1:-300}
out=${2:-$root/build-fuzz}
target=$("$here/build.sh" "$out")
corpus=$out/corpus-log-text
mkdir -p "$corpus"
cp "$root"/tests/import/data/stick/* "$corpus/"
cd "$out"
# UndefinedBehaviorSanitizer halts at its first report, except for Qt's own in scripts/ubsan.supp.
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$root/scripts/ubsan.supp"
"$target" -max_total_time="$seconds" -max_len=4096 -timeout=10 -print_final_stats=1 "$corpus"
