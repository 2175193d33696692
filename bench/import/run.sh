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
make_db=$build/tools/make_database/make_database
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/small" "$work/large"
python3 "$here/make_log.py" 100000 "$work/small/LOG0001.CSV"
python3 "$here/make_log.py" 1000000 "$work/large/LOG0002.CSV"

# The generated files carry German dates and times; the import reads the
# system's regional settings, German ones here as on the units' PCs.
"$make_db" "$work/import.db" >/dev/null
read -r import_ms import_cpu < <(LC_ALL=de_DE.UTF-8 "$bench" "$work/small" "$work/import.db")

# shell_import DB TABLE CSV: the sqlite3 shell's .import of CSV into TABLE;
# prints its wall-clock and CPU milliseconds.
shell_import() {
    printf '.mode csv\n.separator ";"\n.import %s %s\n' "$3" "$2" >"$work/$2.sql"
    /usr/bin/time -f '%e %U %S' -o "$work/$2.time" sqlite3 "$1" <"$work/$2.sql" >/dev/null 2>&1
    awk '{ printf "%d %d\n", $1 * 1000, ($2 + $3) * 1000 }' "$work/$2.time"
}

# The same lines into a table of the same four columns as an entry line.
sqlite3 "$work/shell.db" "CREATE TABLE Lines (log_date VARCHAR(10), log_time VARCHAR(8), reading VARCHAR(128), boiler_temp VARCHAR(8));"
read -r shell_ms shell_cpu < <(shell_import "$work/shell.db" Lines "$work/small/LOG0001.CSV")
rows=$(sqlite3 "$work/shell.db" "SELECT count(*) FROM Lines;")

# The same lines once more, into a table of LogData's shape with its site_id
# index: the shell cannot make record identifiers, so the file given to it
# carries them already. This shows what the row shape itself costs.
python3 - "$work/small/LOG0001.CSV" "$work/shaped.csv" <<'PY'
import sys, uuid
site = str(uuid.uuid4())
with open(sys.argv[1], encoding="cp1252", newline="") as src, open(sys.argv[2], "w", newline="") as dst:
    for line in src.read().splitlines():
        dst.write(f"{uuid.uuid4()};{site};{line}\n")
PY
sqlite3 "$work/shaped.db" "CREATE TABLE LogData (record_id VARCHAR(128), site_id VARCHAR(250), log_date VARCHAR(10), log_time VARCHAR(8), reading VARCHAR(128), boiler_temp VARCHAR(8), message VARCHAR(128)); CREATE INDEX LogData_site_id ON LogData(site_id);"
read -r shaped_ms shaped_cpu < <(shell_import "$work/shaped.db" LogData "$work/shaped.csv")
stored=$(sqlite3 "$work/import.db" "SELECT count(*) FROM LogData;")

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / (b > 0 ? b : 1) }'; }
echo "100,000-line file             wall        CPU"
printf '  import run:          %8d ms  %8d ms  (%s LogData rows)\n' "$import_ms" "$import_cpu" "$stored"
printf '  sqlite3 .import:     %8d ms  %8d ms  (%s rows)\n' "$shell_ms" "$shell_cpu" "$rows"
printf '  ratio (goal <= 2):   %11s  %11s\n' "$(ratio "$import_ms" "$shell_ms")" "$(ratio "$import_cpu" "$shell_cpu")"
printf '  sqlite3 .import into LogData shape with index:\n'
printf '                       %8d ms  %8d ms\n' "$shaped_ms" "$shaped_cpu"
printf '  ratio to that:       %11s  %11s\n' "$(ratio "$import_ms" "$shaped_ms")" "$(ratio "$import_cpu" "$shaped_cpu")"

"$make_db" "$work/large.db" >/dev/null
LC_ALL=de_DE.UTF-8 /usr/bin/time -v "$bench" "$work/large" "$work/large.db" >"$work/large.out" 2>"$work/large.time"
read -r large_ms large_cpu <"$work/large.out"
echo "1,000,000-line file"
printf '  import run:          %8d ms  %8d ms\n' "$large_ms" "$large_cpu"
echo "  peak memory:         $(awk -F': ' '/Maximum resident set size/ { printf "%.0f MB", $2 / 1024 }' "$work/large.time")"
