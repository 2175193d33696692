#!/usr/bin/env bash
# Import speed side by side: the import run over a folder with one 100,000-line
# device log file against the sqlite3 shell's .import of the same rows into
# LogData; then the time and peak memory of importing a 1,000,000-line file.
# Wall-clock and CPU times are both printed: on a shared machine the CPU times
# compare more fairly. Each side runs three times, alternating, and its best
# time counts, so that a passing load on the machine weighs on neither.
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

# The same rows for the shell, as the import stores them (bench/import/log_rows.py).
python3 "$here/log_rows.py" "$work/small/LOG0001.CSV" "$work/rows.csv"
printf '.mode csv\n.separator ";"\n.import %s LogData\n' "$work/rows.csv" >"$work/rows.sql"

# import_run: the import run into a fresh database; prints wall-clock and CPU milliseconds.
import_run() {
    rm -f "$work/import.db"
    "$make_db" "$work/import.db" >/dev/null
    # The generated files carry German dates and times; the import reads the
    # system's regional settings, German ones here as on the units' PCs.
    LC_ALL=de_DE.UTF-8 "$bench" "$work/small" "$work/import.db"
}

# shell_import: the shell's .import into LogData of a fresh database, with its
# site_id index in place; prints wall-clock and CPU milliseconds.
shell_import() {
    rm -f "$work/shell.db"
    "$make_db" "$work/shell.db" >/dev/null
    /usr/bin/time -f '%e %U %S' -o "$work/shell.time" sqlite3 "$work/shell.db" <"$work/rows.sql" >/dev/null 2>&1
    awk '{ printf "%d %d\n", $1 * 1000, ($2 + $3) * 1000 }' "$work/shell.time"
}

best() { awk -v a="$1" -v b="$2" 'BEGIN { print (b == "" || a < b) ? a : b }'; }
import_ms= import_cpu= shell_ms= shell_cpu=
for _ in 1 2 3; do
    read -r ms cpu < <(import_run)
    import_ms=$(best "$ms" "$import_ms") import_cpu=$(best "$cpu" "$import_cpu")
    read -r ms cpu < <(shell_import)
    shell_ms=$(best "$ms" "$shell_ms") shell_cpu=$(best "$cpu" "$shell_cpu")
done
stored=$(sqlite3 "$work/import.db" "SELECT count(*) FROM LogData;")
rows=$(sqlite3 "$work/shell.db" "SELECT count(*) FROM LogData;")

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / (b > 0 ? b : 1) }'; }
echo "100,000-line file             wall        CPU   (best of 3)"
printf '  import run:          %8d ms  %8d ms  (%s LogData rows)\n' "$import_ms" "$import_cpu" "$stored"
printf '  sqlite3 .import:     %8d ms  %8d ms  (%s LogData rows)\n' "$shell_ms" "$shell_cpu" "$rows"
printf '  ratio (goal <= 0.9): %11s  %11s\n' "$(ratio "$import_ms" "$shell_ms")" "$(ratio "$import_cpu" "$shell_cpu")"

"$make_db" "$work/large.db" >/dev/null
/usr/bin/time -v env LC_ALL=de_DE.UTF-8 "$bench" "$work/large" "$work/large.db" >"$work/large.out" 2>"$work/large.time"
read -r large_ms large_cpu <"$work/large.out"
echo "1,000,000-line file"
printf '  import run:          %8d ms  %8d ms\n' "$large_ms" "$large_cpu"
echo "  peak memory:         $(awk -F': ' '/Maximum resident set size/ { printf "%.0f MB", $2 / 1024 }' "$work/large.time")"
