#!/bin/sh
# Load runs on PostgreSQL, in a throw-away server that flushes its log as a
# real one does (tools/with-postgres.sh with TOVIK_PG_DURABLE=1):
#  1. every *.bench file of run.sh with the data in PostgreSQL, beside nginx;
#  2. the cached chapters GET through haproxy in front of one instance and
#     in front of two instances of one database.
# Usage: bench/backend/postgres.sh [path/to/tovik-backend]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
if [ -z "${TOVIK_TEST_POSTGRES:-}" ]; then
  TOVIK_PG_DURABLE=1 exec "$repo/tools/with-postgres.sh" "$0" "$@"
fi
bin=${1:-"$repo/build/tovik-backend"}
key=sb_publishable_tovik-local-development-key0001
url_of() { printf 'postgresql://%s@/%s?host=%s&port=%s' "$TOVIK_TEST_PG_USER" "$1" "$TOVIK_TEST_PG_HOST" "$TOVIK_TEST_PG_PORT"; }
"$TOVIK_TEST_PG_BIN/createdb" -h "$TOVIK_TEST_PG_HOST" -p "$TOVIK_TEST_PG_PORT" -U "$TOVIK_TEST_PG_USER" bench_single
"$TOVIK_TEST_PG_BIN/createdb" -h "$TOVIK_TEST_PG_HOST" -p "$TOVIK_TEST_PG_PORT" -U "$TOVIK_TEST_PG_USER" bench_pair

echo "==== PostgreSQL, one instance"
TOVIK_BENCH_DATABASE=$(url_of bench_single) "$here/run.sh" "$bin"

echo "==== haproxy in front of one and of two instances (goal: two at least 1.6 times one)"
work=$(mktemp -d)
free_port() { python3 -c 'import socket;s=socket.socket();s.bind(("127.0.0.1",0));print(s.getsockname()[1])'; }
p1=$(free_port); p2=$(free_port); front=$(free_port)
pids=""
cleanup() { for p in $pids; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"; }
trap cleanup EXIT INT TERM
for p in "$p1" "$p2"; do
  mkdir -p "$work/$p"
  "$bin" --listen "127.0.0.1:$p" --data-dir "$work/$p" --database "$(url_of bench_pair)" 2>>"$work/backend.log" &
  pids="$pids $!"
  for _ in $(seq 100); do curl -sf "http://127.0.0.1:$p/auth/v1/health" >/dev/null 2>&1 && break; sleep 0.05; done
done
eval "$(node "$here/seed.mjs" "http://127.0.0.1:$p1" "$key")"
cat >"$work/get.lua" <<LUA
wrk.method = "GET"
wrk.headers["apikey"] = "$key"
wrk.headers["Authorization"] = "Bearer $TOKEN"
LUA
target="/rest/v1/chapters?select=*&project_id=eq.$PROJECT&order=order_index.asc"
for servers in "$p1" "$p1 $p2"; do
  {
    printf 'defaults\n    mode http\n    timeout connect 2s\n    timeout client 30s\n    timeout server 30s\n'
    printf 'frontend f\n    bind 127.0.0.1:%s\n    default_backend b\nbackend b\n    balance roundrobin\n' "$front"
    for s in $servers; do printf '    server s%s 127.0.0.1:%s\n' "$s" "$s"; done
  } >"$work/haproxy.cfg"
  haproxy -f "$work/haproxy.cfg" -db & hp=$!
  sleep 0.5
  out=$(wrk -t4 -c64 -d10s --latency -s "$work/get.lua" "http://127.0.0.1:$front$target")
  kill "$hp"; wait "$hp" 2>/dev/null || true
  rps=$(printf '%s\n' "$out" | awk '/Requests\/sec/ {print $2}')
  p99=$(printf '%s\n' "$out" | awk '$1=="99%" {print $2}')
  printf '%-28s %10s req/s   p99 %s\n' "haproxy, $(echo "$servers" | wc -w) instance(s)" "$rps" "$p99"
done
