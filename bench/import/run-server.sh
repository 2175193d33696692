#!/usr/bin/env bash
# Import speed on a PostgreSQL server: the import run of a 100,000-line device
# log file into a fresh server database over the server's local socket,
# against psql's \copy of the same rows into LogData of a database of the same
# shape. Best of three, alternating, wall-clock and CPU milliseconds (the CPU
# time is the client's; the server's own work shows in the wall-clock time).
# Usage: bench/import/run-server.sh ADMIN_URI [BUILD_DIR]
#   ADMIN_URI: a superuser's address over the socket, e.g.
#   'postgresql://postgres@/postgres?host=/tmp/pg&port=5432'
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
admin=${1:?usage: run-server.sh ADMIN_URI [BUILD_DIR]}
build=${2:-$root/build}
cmake --build "$build" --target bench_import tarvlog >/dev/null
bench=$build/bench/bench_import
tarvlog=$build/bin/tarvlog
work=$(mktemp -d)
trap 'rm -rf "$work"; psql "$admin" -qc "DROP DATABASE IF EXISTS tarvbench_import" -c "DROP DATABASE IF EXISTS tarvbench_copy" >/dev/null 2>&1 || true' EXIT

mkdir -p "$work/small"
python3 "$here/make_log.py" 100000 "$work/small/LOG0001.CSV"
python3 "$here/make_rows.py" "$work/small/LOG0001.CSV" "$work/rows.csv"

# The database named $1 made afresh by create-db; prints its address.
fresh() {
    psql "$admin" -qc "DROP DATABASE IF EXISTS $1" -c "CREATE DATABASE $1" >/dev/null 2>&1
    local uri
    uri=$(python3 -c 'import sys, urllib.parse as u; p = u.urlsplit(sys.argv[1]); print(u.urlunsplit((p.scheme, p.netloc, "/" + sys.argv[2], p.query, "")))' "$admin" "$1")
    "$tarvlog" create-db "$uri" >/dev/null
    echo "$uri"
}

import_run() {
    local uri
    uri=$(fresh tarvbench_import)
    LC_ALL=de_DE.UTF-8 "$bench" "$work/small" "$uri"
}

copy_run() {
    local uri
    uri=$(fresh tarvbench_copy)
    /usr/bin/time -f '%e %U %S' -o "$work/copy.time" psql "$uri" -qc \
        "\\copy LogData (record_id, site_id, set_temp, boiler_temp, message, log_date, log_time) FROM '$work/rows.csv' WITH (FORMAT csv, DELIMITER ';')" >/dev/null
    awk '{ printf "%d %d\n", $1 * 1000, ($2 + $3) * 1000 }' "$work/copy.time"
}

best() { awk -v a="$1" -v b="$2" 'BEGIN { print (b == "" || a < b) ? a : b }'; }
import_ms= import_cpu= copy_ms= copy_cpu=
for _ in 1 2 3; do
    read -r ms cpu < <(import_run)
    import_ms=$(best "$ms" "$import_ms") import_cpu=$(best "$cpu" "$import_cpu")
    read -r ms cpu < <(copy_run)
    copy_ms=$(best "$ms" "$copy_ms") copy_cpu=$(best "$cpu" "$copy_cpu")
done
stored=$(psql "$(python3 -c 'import sys, urllib.parse as u; p = u.urlsplit(sys.argv[1]); print(u.urlunsplit((p.scheme, p.netloc, "/tarvbench_import", p.query, "")))' "$admin")" -Atc "SELECT count(*) FROM LogData")

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / (b > 0 ? b : 1) }'; }
echo "100,000-line file on the server   wall        CPU   (best of 3)"
printf '  import run:          %8d ms  %8d ms  (%s LogData rows)\n' "$import_ms" "$import_cpu" "$stored"
printf '  psql \\copy:          %8d ms  %8d ms\n' "$copy_ms" "$copy_cpu"
printf '  ratio (goal <= 2):   %11s\n' "$(ratio "$import_ms" "$copy_ms")"
