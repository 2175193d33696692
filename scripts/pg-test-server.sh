#!/usr/bin/env bash
# A throw-away PostgreSQL 15 server for the tests and benchmarks, with TLS, in a temporary folder.
#
#   scripts/pg-test-server.sh start STATE_DIR    starts it (a server this STATE_DIR still knows is stopped first)
#   scripts/pg-test-server.sh stop STATE_DIR     stops it and removes its folder and STATE_DIR
#   scripts/pg-test-server.sh halt STATE_DIR     stops the server process only (a test's "server gone")
#   scripts/pg-test-server.sh resume STATE_DIR   starts it again on the same folder and port
#
# The server runs as an unprivileged user (PostgreSQL refuses root: as root it runs as the user
# "postgres" that Debian's package makes), with its data and Unix socket in a folder under
# ${TMPDIR:-/tmp}, listening on that socket and on 127.0.0.1 at a free port. Logins are trusted
# (the superuser "postgres"); TCP speaks TLS with a certificate for localhost and 127.0.0.1 from a
# test root CA made here, beside a second, unrelated root CA that must be refused.
# While it runs, STATE_DIR/connection.env holds KEY=value lines:
#   TARV_TEST_PG_URI              superuser over TCP, 127.0.0.1:port, TLS without a check of the certificate
#   TARV_TEST_PG_SOCKET_URI       superuser over the Unix socket
#   TARV_TEST_PG_SSL_URI          TCP to host name localhost (address 127.0.0.1), sslmode=verify-full;
#                                 add "&sslrootcert=FILE" with one of the two root certificates
#   TARV_TEST_PG_ROOT_CERT        the root certificate that signed the server's certificate
#   TARV_TEST_PG_WRONG_ROOT_CERT  a root certificate that did not
#   TARV_TEST_PG_PORT, TARV_TEST_PG_LOG   the port, the server's log file
# A server that does not start fails with its log on standard error.
# TARV_PG_SETTINGS: further postgresql.conf lines for this start (a benchmark's or a test's own).
set -euo pipefail
action=${1:-}
state=${2:-}
[ -n "$state" ] && [[ $action =~ ^(start|stop|halt|resume)$ ]] || {
    echo "usage: $0 start|stop|halt|resume STATE_DIR" >&2
    exit 2
}
pgbin=/usr/lib/postgresql/15/bin
# The server's and psql's messages in English, which the port's retry below reads, whatever the
# caller's language (scripts/test-windows.sh runs German, with a locale folder of its own).
unset LANG LANGUAGE LOCPATH
export LC_ALL=C.UTF-8
[ -x "$pgbin/postgres" ] || { echo "PostgreSQL 15 is not installed ($pgbin): scripts/install-deps.sh installs it" >&2; exit 1; }
mkdir -p "$state"
state=$(cd "$state" && pwd)

if [ "$(id -u)" -eq 0 ]; then
    server_user=postgres
    id "$server_user" >/dev/null 2>&1 || { echo "No user $server_user to run the server as" >&2; exit 1; }
    as_server() { setpriv --reuid="$server_user" --regid="$server_user" --init-groups -- "$@"; }
else
    server_user=$(id -un)
    as_server() { "$@"; }
fi

# The folder of the server this STATE_DIR knows, if any.
folder() { [ -f "$state/folder" ] && cat "$state/folder" || true; }

# Whether process pid still runs (a zombie has ended).
alive() {
    [[ $1 =~ ^[0-9]+$ ]] && [ -r "/proc/$1/stat" ] && [ "$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null)" != Z ]
}

pg_ctl_stop() {
    local dir=$1 pid
    [ -f "$dir/data/postmaster.pid" ] || return 0
    pid=$(head -n1 "$dir/data/postmaster.pid" 2>/dev/null || true)
    as_server "$pgbin/pg_ctl" -D "$dir/data" -m fast -w -t 60 stop >/dev/null 2>&1 \
        || as_server "$pgbin/pg_ctl" -D "$dir/data" -m immediate -w -t 30 stop >/dev/null 2>&1 || true
    # pg_ctl returns when the postmaster has removed its pid file, a moment before it ends;
    # one that does not end (or did not answer) is killed.
    for _ in $(seq 50); do
        alive "$pid" || return 0
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
}

stop_all() {
    local dir
    dir=$(folder)
    if [ -n "$dir" ] && [ -d "$dir" ]; then
        pg_ctl_stop "$dir"
        rm -rf "$dir"
    fi
    rm -rf "$state"
}

# The path or text percent-encoded for a URI's host part.
uri_encoded() {
    local text=$1 out="" c i
    for ((i = 0; i < ${#text}; i++)); do
        c=${text:i:1}
        case $c in
            [A-Za-z0-9._~-]) out+=$c ;;
            *) out+=$(printf '%%%02X' "'$c") ;;
        esac
    done
    printf '%s' "$out"
}

fail_with_log() {
    local dir=$1 message=$2
    echo "$message" >&2
    if [ -f "$dir/server.log" ]; then
        echo "---- server log ($dir/server.log)" >&2
        cat "$dir/server.log" >&2
        echo "----" >&2
    fi
    stop_all
    exit 1
}

make_certificates() {
    local dir=$1
    (
        cd "$dir"
        local key="-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes"
        # shellcheck disable=SC2086
        openssl req -x509 $key -keyout root.key -out root.crt -days 30 -subj "/CN=Tarv Test Root CA" 2>/dev/null
        # shellcheck disable=SC2086
        openssl req -x509 $key -keyout wrong-root.key -out wrong-root.crt -days 30 -subj "/CN=Tarv Test Root CA" 2>/dev/null
        # shellcheck disable=SC2086
        openssl req -new $key -keyout server.key -out server.csr -subj "/CN=localhost" 2>/dev/null
        printf 'subjectAltName=DNS:localhost,IP:127.0.0.1\nbasicConstraints=CA:FALSE\nkeyUsage=digitalSignature,keyEncipherment\nextendedKeyUsage=serverAuth\n' >server.ext
        openssl x509 -req -in server.csr -CA root.crt -CAkey root.key -CAcreateserial -days 30 \
            -extfile server.ext -out server.crt 2>/dev/null
        rm -f root.key wrong-root.key server.csr server.ext root.srl
        chmod 600 server.key
        chmod 644 root.crt wrong-root.crt server.crt
    ) || return 1
    [ "$server_user" = "$(id -un)" ] || chown "$server_user:" "$dir/server.key"
}

# Starts the server of folder dir on port; returns 3 when the port was taken.
start_server() {
    local dir=$1 port=$2
    if as_server "$pgbin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 -o "-p $port" start >/dev/null 2>&1; then
        return 0
    fi
    pg_ctl_stop "$dir"
    grep -q 'could not bind\|could not create any TCP/IP sockets\|Address already in use' "$dir/server.log" 2>/dev/null && return 3
    return 1
}

write_connection_file() {
    local dir=$1 port=$2
    local socket
    socket=$(uri_encoded "$dir")
    cat >"$state/connection.env.tmp" <<EOF
TARV_TEST_PG_URI=postgresql://postgres@127.0.0.1:$port/postgres?sslmode=require
TARV_TEST_PG_SOCKET_URI=postgresql://postgres@$socket:$port/postgres
TARV_TEST_PG_SSL_URI=postgresql://postgres@localhost:$port/postgres?hostaddr=127.0.0.1&sslmode=verify-full
TARV_TEST_PG_ROOT_CERT=$dir/root.crt
TARV_TEST_PG_WRONG_ROOT_CERT=$dir/wrong-root.crt
TARV_TEST_PG_PORT=$port
TARV_TEST_PG_LOG=$dir/server.log
EOF
    mv -f "$state/connection.env.tmp" "$state/connection.env"
}

# Asks the running server over the socket and over verified TLS, as the tests will.
check_server() {
    local dir=$1 port=$2 ssl
    "$pgbin/psql" -X -q -v ON_ERROR_STOP=1 -h "$dir" -p "$port" -U postgres -d postgres -tAc 'SELECT 1' >/dev/null \
        || return 1
    ssl=$("$pgbin/psql" -X -q -tA \
        "postgresql://postgres@localhost:$port/postgres?hostaddr=127.0.0.1&sslmode=verify-full&sslrootcert=$dir/root.crt" \
        -c 'SELECT ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid()') || return 1
    [ "$ssl" = t ]
}

case $action in
stop)
    stop_all
    ;;
halt)
    dir=$(folder)
    [ -n "$dir" ] && [ -d "$dir/data" ] || { echo "No test server known in $state" >&2; exit 1; }
    pg_ctl_stop "$dir"
    ;;
resume)
    dir=$(folder)
    [ -n "$dir" ] && [ -d "$dir/data" ] || { echo "No test server known in $state" >&2; exit 1; }
    port=$(sed -n 's/^TARV_TEST_PG_PORT=//p' "$state/connection.env")
    start_server "$dir" "$port" || fail_with_log "$dir" "The test server did not start again on port $port"
    ;;
start)
    stop_all
    mkdir -p "$state"
    dir=$(mktemp -d "${TMPDIR:-/tmp}/tarv-pg.XXXXXX")
    echo "$dir" >"$state/folder"
    # The certificates stay readable for the tests; the data folder inside is the server's alone.
    chmod 755 "$dir"
    [ "$server_user" = "$(id -un)" ] || chown "$server_user:" "$dir"
    make_certificates "$dir" || fail_with_log "$dir" "Could not make the test certificates (openssl)"
    as_server "$pgbin/initdb" -D "$dir/data" -U postgres -A trust -E UTF8 --locale=C.UTF-8 --no-sync \
        >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; fail_with_log "$dir" "initdb failed"; }
    cat >>"$dir/data/postgresql.conf" <<EOF
listen_addresses = '127.0.0.1'
unix_socket_directories = '$dir'
ssl = on
ssl_cert_file = '$dir/server.crt'
ssl_key_file = '$dir/server.key'
# A test server: its data need not outlive a crash of the machine.
fsync = off
full_page_writes = off
${TARV_PG_SETTINGS:-}
EOF
    printf 'local all all trust\nhost all all 127.0.0.1/32 trust\n' >"$dir/data/pg_hba.conf"
    started=
    for _ in $(seq 20); do
        port=$((20000 + RANDOM % 40000))
        rm -f "$dir/server.log"   # the log tells why this attempt failed, not an earlier one
        rc=0
        start_server "$dir" "$port" || rc=$?
        if [ "$rc" -eq 0 ]; then
            started=1
            break
        fi
        [ "$rc" -eq 3 ] || fail_with_log "$dir" "The test server did not start"
    done
    [ -n "$started" ] || fail_with_log "$dir" "The test server found no free port"
    check_server "$dir" "$port" || fail_with_log "$dir" "The test server does not answer over its socket and TLS"
    write_connection_file "$dir" "$port"
    echo "PostgreSQL test server on 127.0.0.1:$port and $dir ($state/connection.env)"
    ;;
esac
