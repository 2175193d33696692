#!/usr/bin/env bash
# Import speed into a PostgreSQL server over its local socket: psql's \copy of a 100,000-line log's
# rows into a table of LogData's shape, against tarvlog's import of the same log file into a database
# made by tarvlog create-db (goal: at most 1.2 times \copy's time). The server is the tests' own
# (scripts/pg-test-server.sh, without fsync for both sides), started here and stopped at the end.
# Each side runs three times, alternating, into a fresh database; its best time counts. Wall-clock
# time is the figure: the server's work is not in the client's CPU time, printed beside it.
# Usage: bench/server/run.sh [BUILD_DIR]   (default: build)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build}
cmake --build "$build" --target tarvlog >/dev/null
tarvlog=$build/bin/tarvlog
psql=/usr/lib/postgresql/15/bin/psql
source "$here/test_server.sh"
database_uri() { echo "${socket_uri%/postgres}/$1"; }

mkdir -p "$work/logs"
python3 "$root/bench/import/make_log.py" 100000 "$work/logs/LOG0001.CSV"
python3 "$root/bench/import/log_rows.py" "$work/logs/LOG0001.CSV" "$work/rows.csv"

sql() { PGOPTIONS="-c client_min_messages=warning" "$psql" -X -q -v ON_ERROR_STOP=1 -tA "$@"; }
fresh_database() {
    sql "$socket_uri" -c "DROP DATABASE IF EXISTS $1" -c "CREATE DATABASE $1" >/dev/null
}

# Whether this tarvlog has the server engine: it makes the tables in an empty server database.
fresh_database bench_probe
if "$tarvlog" create-db "$(database_uri bench_probe)" >"$work/probe.out" 2>&1; then
    engine=1
else
    engine=
fi

# make_tables NAME: LogData in the database NAME, as tarvlog makes it when it can; else of the same
# columns and index as the schema gives it.
make_tables() {
    if [ -n "$engine" ]; then
        "$tarvlog" create-db "$(database_uri "$1")" >/dev/null
    else
        sql "$(database_uri "$1")" -c "CREATE TABLE LogData (record_id VARCHAR(128), site_id VARCHAR(250),
            set_temp INTEGER, boiler_temp INTEGER, message VARCHAR(128), log_date DATE, log_time TIME)" \
            -c "CREATE INDEX LogData_site_id ON LogData(site_id)" >/dev/null
    fi
}

# timed COMMAND...: prints wall-clock and CPU milliseconds of the command.
# The wall-clock time to the millisecond: time's own has a resolution of 10 ms, near 4 % of the figure.
timed() {
    local start end
    start=$(date +%s%N)
    /usr/bin/time -f '%U %S' -o "$work/time" "$@" >"$work/out" 2>&1 || { cat "$work/out" >&2; return 1; }
    end=$(date +%s%N)
    awk -v wall=$(((end - start) / 1000000)) '{ printf "%d %d\n", wall, ($1 + $2) * 1000 }' "$work/time"
}

copy_run() {
    fresh_database bench_copy
    make_tables bench_copy
    local table
    table=$(sql "$(database_uri bench_copy)" -c "SELECT quote_ident(relname) FROM pg_class
        WHERE lower(relname) = 'logdata' AND relkind IN ('r', 'p') LIMIT 1")
    timed "$psql" -X -q -v ON_ERROR_STOP=1 "$(database_uri bench_copy)" -c "\\copy $table
        (record_id, site_id, set_temp, boiler_temp, message, log_date, log_time)
        FROM '$work/rows.csv' WITH (FORMAT csv, DELIMITER ';')"
}

# ---- The engine's import, timed the same way (tarvlog import FOLDER --db URI).
import_run() {
    fresh_database bench_import
    make_tables bench_import
    # The generated file carries German dates and times, read by the regional settings as on the units' PCs;
    # the German locale is the program's alone, so that time prints its figures with a decimal point.
    timed env LC_ALL=de_DE.UTF-8 "$tarvlog" import "$work/logs" --db "$(database_uri bench_import)"
}

best() { awk -v a="$1" -v b="$2" 'BEGIN { print (b == "" || a < b) ? a : b }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / (b > 0 ? b : 1) }'; }
copy_ms= copy_cpu= import_ms= import_cpu=
for _ in 1 2 3; do
    read -r ms cpu < <(copy_run)
    copy_ms=$(best "$ms" "$copy_ms") copy_cpu=$(best "$cpu" "$copy_cpu")
    if [ -n "$engine" ]; then
        read -r ms cpu < <(import_run)
        import_ms=$(best "$ms" "$import_ms") import_cpu=$(best "$cpu" "$import_cpu")
    fi
done
rows() { sql "$(database_uri "$1")" -c "SELECT count(*) FROM LogData"; }

echo "100,000-line log into PostgreSQL 15 over its socket   wall    client CPU   (best of 3)"
printf '  psql \\copy:          %8d ms  %8d ms  (%s LogData rows)\n' "$copy_ms" "$copy_cpu" "$(rows bench_copy)"
if [ -n "$engine" ]; then
    printf '  tarvlog import:       %8d ms  %8d ms  (%s LogData rows)\n' "$import_ms" "$import_cpu" "$(rows bench_import)"
    printf '  ratio (goal <= 1.2):  %11s\n' "$(ratio "$import_ms" "$copy_ms")"
else
    echo "  tarvlog import:       not timed: this tarvlog makes no server database ($(head -n1 "$work/probe.out"))"
fi
