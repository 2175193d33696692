# Sourced by the server benchmarks: the tests' own PostgreSQL server (scripts/pg-test-server.sh), started
# in a fresh work folder, and stopped with the folder removed when the benchmark ends.
# Sets work (the folder), env_file (the server's connection file) and socket_uri (its local socket).
work=$(mktemp -d)
trap '"$root/scripts/pg-test-server.sh" stop "$work/server" >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
"$root/scripts/pg-test-server.sh" start "$work/server" >/dev/null
env_file=$work/server/connection.env
socket_uri=$(sed -n 's/^TARV_TEST_PG_SOCKET_URI=//p' "$env_file")
