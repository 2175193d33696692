#!/usr/bin/env bash
# A log's reads from a PostgreSQL server beside the same reads from the local file: the peak memory
# and wall-clock time of tarvlog show, show --summary, pdf, pdf --short and export (workbook and CSV)
# on one log of N lines (default 1,000,000) stored in both, each the best of three runs (goals: the
# server's memory at most 1.2 times the file's; on 1,000,000 lines show --summary, both PDFs and
# export at most 120 MB). The server is the tests' own (scripts/pg-test-server.sh), started here and
# stopped at the end.
# Usage: bench/server/memory.sh [BUILD_DIR] [LINES]   (default: build 1000000)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build}
lines=${2:-1000000}
cmake --build "$build" --target tarvlog make_database >/dev/null
tarvlog=$build/bin/tarvlog
psql=/usr/lib/postgresql/15/bin/psql
source "$here/test_server.sh"
server_db="${socket_uri%/postgres}/bench_memory"
PGOPTIONS="-c client_min_messages=warning" "$psql" -X -q "$socket_uri" -c "CREATE DATABASE bench_memory" >/dev/null
"$tarvlog" create-db "$server_db" >/dev/null

mkdir -p "$work/logs"
python3 "$root/bench/import/make_log.py" "$lines" "$work/logs/LOG0001.CSV"
"$build/tools/make_database/make_database" "$work/file.db" >/dev/null
# The generated file carries German dates and times, read by the regional settings as on the units' PCs.
LC_ALL=de_DE.UTF-8 "$tarvlog" import "$work/logs" --db "$work/file.db" >/dev/null
LC_ALL=de_DE.UTF-8 "$tarvlog" import "$work/logs" --db "$server_db" >/dev/null
site_of() { sqlite3 "$work/file.db" "SELECT site_id FROM LogHeader LIMIT 1"; }
file_site=$(site_of)
server_site=$(PGOPTIONS="-c client_min_messages=warning" "$psql" -X -q -tA "$server_db" -c "SELECT site_id FROM LogHeader LIMIT 1")

# measure DB SITE ARGS...: peak megabytes and wall-clock milliseconds of one tarvlog command, the
# least of three runs each (the machine may be shared).
measure() {
    local db=$1 site=$2
    shift 2
    for _ in 1 2 3; do
        /usr/bin/time -f '%M %e' -o "$work/time" env LC_ALL=de_DE.UTF-8 "$tarvlog" "$1" "$site" "${@:2}" --db "$db" >/dev/null
        cat "$work/time"
    done | awk 'NR == 1 || $1 < mb { mb = $1 } NR == 1 || $2 < s { s = $2 } END { printf "%d %d\n", mb / 1024, s * 1000 }'
}

printf '%s-line log                    file: MB      ms   server: MB      ms   memory ratio (goal <= 1.2)\n' "$lines"
run() {
    local name=$1
    shift
    read -r file_mb file_ms < <(measure "$work/file.db" "$file_site" "$@")
    read -r server_mb server_ms < <(measure "$server_db" "$server_site" "$@")
    printf '  %-24s %10d %7d %12d %7d   %.2f\n' "$name" "$file_mb" "$file_ms" "$server_mb" "$server_ms" \
        "$(awk -v a="$server_mb" -v b="$file_mb" 'BEGIN { print a / (b > 0 ? b : 1) }')"
}
run "show" show
run "show --summary" show --summary
run "pdf" pdf "$work/out.pdf"
run "pdf --short" pdf "$work/out.pdf" --short
run "export (workbook)" export "$work/out.xlsx"
run "export (CSV)" export "$work/out.csv"
