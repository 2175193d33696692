#!/usr/bin/env bash
# Import speed side by side: the import run over a folder with one 100,000-line
# device log file against the sqlite3 shell's .import of the same lines into an
# equivalent table; then the peak memory of importing a 1,000,000-line file.
# Wall-clock and CPU times are both printed: on a shared machine the CPU times
# compare more fairly.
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

# The generated files carry German dates and times; the import reads the
# system's regional settings, German ones here as on the units' PCs.
"$make_db" "$root/data/schema.sql" "$work/import.db" >/dev/null
read -r import_ms import_cpu < <(LC_ALL=de_DE.UTF-8 "$bench" "$work/small" "$work/import.db")

# The same lines into a table of the same four columns as an entry line.
sqlite3 "$work/shell.db" "CREATE TABLE Lines (log_date VARCHAR(10), log_time VARCHAR(8), reading VARCHAR(128), boiler_temp VARCHAR(8));"
printf '.mode csv\n.separator ";"\n.import %s Lines\n' "$work/small/LOG0001.CSV" >"$work/import.sql"
/usr/bin/time -f '%e %U %S' -o "$work/shell.time" sqlite3 "$work/shell.db" <"$work/import.sql" >/dev/null 2>&1
read -r shell_s shell_user shell_sys <"$work/shell.time"
shell_ms=$(awk -v s="$shell_s" 'BEGIN { printf "%d", s * 1000 }')
shell_cpu=$(awk -v u="$shell_user" -v s="$shell_sys" 'BEGIN { printf "%d", (u + s) * 1000 }')
rows=$(sqlite3 "$work/shell.db" "SELECT count(*) FROM Lines;")
stored=$(sqlite3 "$work/import.db" "SELECT count(*) FROM LogData;")

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / (b > 0 ? b : 1) }'; }
echo "100,000-line file             wall        CPU"
printf '  import run:          %8d ms  %8d ms  (%s LogData rows)\n' "$import_ms" "$import_cpu" "$stored"
printf '  sqlite3 .import:     %8d ms  %8d ms  (%s rows)\n' "$shell_ms" "$shell_cpu" "$rows"
printf '  ratio (goal <= 2):   %11s  %11s\n' "$(ratio "$import_ms" "$shell_ms")" "$(ratio "$import_cpu" "$shell_cpu")"

"$make_db" "$root/data/schema.sql" "$work/large.db" >/dev/null
LC_ALL=de_DE.UTF-8 /usr/bin/time -v "$bench" "$work/large" "$work/large.db" >"$work/large.out" 2>"$work/large.time"
read -r large_ms large_cpu <"$work/large.out"
echo "1,000,000-line file"
printf '  import run:          %8d ms  %8d ms\n' "$large_ms" "$large_cpu"
echo "  peak memory:         $(awk -F': ' '/Maximum resident set size/ { printf "%.0f MB", $2 / 1024 }' "$work/large.time")"
