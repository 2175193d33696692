#!/usr/bin/env bash
# A 100,000-line log's lines read on a PostgreSQL server against the same on a local file (build/bench/bench_reads):
# over the server's local socket, as the import benchmark, and over TCP with TLS, as a company's server
# elsewhere would be reached (goal: the socket at most 1.2 times the file's time). The server is the tests'
# own (scripts/pg-test-server.sh), started here and stopped at the end. Each side runs three times,
# alternating; the best of each counts.
# Usage: bench/server/reads.sh [BUILD_DIR]   (default: build)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build}
cmake --build "$build" --target bench_reads >/dev/null
bench=$build/bench/bench_reads
source "$here/test_server.sh"
# The benchmark connects by TARV_TEST_PG_URI: a copy of the connection file names the socket there,
# as a host parameter, which keeps its folder whole when the database name is changed.
socket_dir=$(python3 -c 'import sys, urllib.parse; print(urllib.parse.unquote(urllib.parse.urlsplit(sys.argv[1]).hostname or ""))' "$socket_uri")
port=$(python3 -c 'import sys, urllib.parse; print(urllib.parse.urlsplit(sys.argv[1]).port)' "$socket_uri")
grep -v '^TARV_TEST_PG_URI=' "$env_file" >"$work/socket.env"
echo "TARV_TEST_PG_URI=postgresql://postgres@localhost:$port/postgres?host=$socket_dir" >>"$work/socket.env"

# read_ms [ENV...]: the milliseconds bench_reads prints for the big log's lines.
read_ms() {
    env "$@" "$bench" | sed -n 's/^moving to the 100000-line log, its lines read (best of 5): \([0-9.]*\) ms$/\1/p'
}
best() { awk -v a="$1" -v b="$2" 'BEGIN { print (b == "" || a < b) ? a : b }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / (b > 0 ? b : 1) }'; }
file= socket= tls=
for _ in 1 2 3; do
    file=$(best "$(read_ms TARV_TEST_ENGINE=)" "$file")
    socket=$(best "$(read_ms TARV_TEST_ENGINE=postgresql TARV_TEST_PG_ENV="$work/socket.env")" "$socket")
    tls=$(best "$(read_ms TARV_TEST_ENGINE=postgresql TARV_TEST_PG_ENV="$env_file")" "$tls")
done

echo "a 100,000-line log's lines read, best of 3 runs of bench_reads (each the best of 5)"
printf '  local file:                 %8.1f ms\n' "$file"
printf '  PostgreSQL 15, socket:      %8.1f ms   ratio %s (goal <= 1.2)\n' "$socket" "$(ratio "$socket" "$file")"
printf '  PostgreSQL 15, TCP and TLS: %8.1f ms   ratio %s\n' "$tls" "$(ratio "$tls" "$file")"
