#!/usr/bin/env bash
# Builds and runs the program file fuzz target for a bounded time, starting
# from program files as the export writes them. Findings (crash-*, leak-*,
# timeout-*) are written to the output folder.
# Usage: fuzz/programs/run.sh [SECONDS] [OUT_DIR]   (defaults: 300, build-fuzz)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
seconds=${1:-300}
out=${2:-$root/build-fuzz}
target=$("$root/fuzz/import/build.sh" "$out" fuzz_program_file)
corpus=$out/corpus-program-file
mkdir -p "$corpus"
printf '[ProgramMode]\r\nEntries=2\r\nLine1=Neues Aufheizprogramm\r\nDuration1=\r\nTemperatures1=\r\nEndTemp1=25\r\nLine2=Estrich A\r\nDuration2=5\r\nTemperatures2=20,25,30\r\nEndTemp2=20\r\n' >"$corpus/two.prg"
printf '\xff\xfe[\x00P\x00r\x00o\x00g\x00r\x00a\x00m\x00M\x00o\x00d\x00e\x00]\x00\r\x00\n\x00E\x00n\x00t\x00r\x00i\x00e\x00s\x00=\x001\x00\r\x00\n\x00L\x00i\x00n\x00e\x001\x00=\x00A\x00\r\x00\n\x00' >"$corpus/utf16.prg"
printf '[other]\nx=1\n[programmode]\nENTRIES=1\nline1=B\nduration1=3\ntemperatures1=25,35 25\nendtemp1=95\nLine2=left over\n' >"$corpus/case.prg"
cd "$out"
# UndefinedBehaviorSanitizer halts at its first report, except for Qt's own in scripts/ubsan.supp.
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$root/scripts/ubsan.supp"
"$target" -max_total_time="$seconds" -max_len=8192 -timeout=10 -print_final_stats=1 "$corpus"
