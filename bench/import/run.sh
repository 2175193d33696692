#!/usr/bin/env bash
# Import speed side by side: the import run over a folder with one 100,000-line
# device log file against the sqlite3 shell's .import of the same lines into an
# equivalent table; then the peak memory of importing a 1,000,000-line file.
# Usage: bench/import/run.sh [BUILD_DIR]   (default: build)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build}
cmake --build "$build" --target bench_import make_database >/dev/null
bench=$build/bench/bench_import
make_db=$build/tools/make_database
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/small" "$work/large"
python3 "$here/make_log.py" 100000 "$work/small/LOG0001.CSV"
python3 "$here/make_log.py" 1000000 "$work/large/LOG0002.CSV"

"$make_db" "$root/data/schema.sql" "$work/import.db" >/dev/null
# The generated files carry German dates and times; the import reads the
# system's regional settings, German ones here as on the units' PCs.
import_ms=$(LC_ALL=de_DE.UTF-8 "$bench" "$work/small" "$work/import.db")

# The same lines into a table of the same four columns as an entry line.
sqlite3 "$work/shell.db" "CREATE TABLE Lines (log_date VARCHAR(10), log_time VARCHAR(8), reading VARCHAR(128), boiler_temp VARCHAR(8));"
start=$(date +%s%N)
sqlite3 "$work/shell.db" 2>/dev/null <<SQL
.mode csv
.separator ";"
.import $work/small/LOG0001.CSV Lines
SQL
shell_ms=$(( ($(date +%s%N) - start) / 1000000 ))
rows=$(sqlite3 "$work/shell.db" "SELECT count(*) FROM Lines;")
stored=$(sqlite3 "$work/import.db" "SELECT count(*) FROM LogData;")

echo "100,000-line file"
echo "  import run:        ${import_ms} ms (${stored} LogData rows)"
echo "  sqlite3 .import:   ${shell_ms} ms (${rows} rows)"
awk -v a="$import_ms" -v b="$shell_ms" 'BEGIN { printf "  ratio:             %.2f (goal <= 2)\n", a / (b > 0 ? b : 1) }'

"$make_db" "$root/data/schema.sql" "$work/large.db" >/dev/null
LC_ALL=de_DE.UTF-8 /usr/bin/time -v "$bench" "$work/large" "$work/large.db" >"$work/large.out" 2>"$work/large.time"
echo "1,000,000-line file"
echo "  import run:        $(cat "$work/large.out") ms"
echo "  peak memory:       $(awk -F': ' '/Maximum resident set size/ { printf "%.0f MB", $2 / 1024 }' "$work/large.time")"
