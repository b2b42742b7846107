#!/usr/bin/env bash
# Runs a command beside a throw-away PostgreSQL server: a fresh cluster in a
# temporary folder, reachable only through a Unix socket in that folder,
# removed again when the command ends. The command finds it through
#   TOVIK_TEST_PG_HOST  the socket folder
#   TOVIK_TEST_PG_PORT  the port number in the socket's name
#   TOVIK_TEST_PG_USER  the superuser (trusted; nothing else can reach the socket)
#   TOVIK_TEST_PG_BIN   the server's programs (createdb, psql, ...)
#   TOVIK_TEST_POSTGRES a postgresql:// address of its "postgres" database
# Exits with 3 and one line on standard error when no server programs are
# installed (tools/install-deps.sh installs them).
#
# Usage: tools/with-postgres.sh COMMAND [ARG...]
set -euo pipefail

bin=""
if command -v pg_config >/dev/null 2>&1 && [ -x "$(pg_config --bindir)/initdb" ]; then
  bin=$(pg_config --bindir)
else
  for candidate in $(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V -r); do
    if [ -x "$candidate/initdb" ]; then bin=$candidate; break; fi
  done
fi
if [ -z "$bin" ]; then
  echo "PostgreSQL server programs (initdb, pg_ctl) not found: install the Debian package postgresql" >&2
  exit 3
fi

dir=$(mktemp -d "${TMPDIR:-/tmp}/tovik-pg-XXXXXX")
port=5432
user=tovik

# initdb and the server refuse to run as root, and tests and CI often do run
# as root, so there the cluster belongs to the unprivileged "nobody" and the
# server runs as that user; the socket folder is its own and only the
# calling user (root) and it can reach it. As anyone else, the caller owns
# the cluster itself.
as_server=()
if [ "$(id -u)" -eq 0 ]; then
  chown nobody "$dir"
  as_server=(runuser -u nobody --)
fi

cleanup() {
  "${as_server[@]}" "$bin/pg_ctl" -D "$dir/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

"${as_server[@]}" "$bin/initdb" -D "$dir/data" -U "$user" --auth=trust -E UTF8 --locale=C --no-sync \
  >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; exit 1; }
# A test server: nothing here must survive a crash of the machine, so the
# disk is never flushed (TOVIK_PG_DURABLE=1 keeps the server's flushes, for
# load runs); every instance of the service may open its pool.
flush="-c fsync=off -c full_page_writes=off"
[ "${TOVIK_PG_DURABLE:-}" = 1 ] && flush=""
"${as_server[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -o \
  "-c listen_addresses='' -c unix_socket_directories='$dir' -p $port $flush -c max_connections=400" \
  start >/dev/null || { cat "$dir/server.log" >&2; exit 1; }

export TOVIK_TEST_PG_HOST=$dir TOVIK_TEST_PG_PORT=$port TOVIK_TEST_PG_USER=$user TOVIK_TEST_PG_BIN=$bin
export TOVIK_TEST_POSTGRES="postgresql://$user@/postgres?host=$dir&port=$port"
status=0
"$@" || status=$?
exit $status
