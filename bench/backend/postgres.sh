#!/bin/sh
# Load runs on PostgreSQL, in a throw-away server that flushes its log as a
# real one does (tools/with-postgres.sh with TOVIK_PG_DURABLE=1):
#  1. every *.bench file of run.sh with the data in PostgreSQL, beside nginx;
#  2. the chapters GET, cached and uncached, from one and from two instances
#     of one database, directly and through haproxy, every part on CPUs of
#     its own (needs 8 CPUs).
# With 8 CPUs the first part runs the service on CPUs 0-3, the load on 4-5
# and PostgreSQL on 6-7. TOVIK_BENCH_ONLY=NAME runs that one file of the
# first part and skips the second.
# Usage: bench/backend/postgres.sh [path/to/tovik-backend [path/to/tovik-rate-load]]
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

# The database server and its processes (those it starts later inherit it).
pin_database() {
  pm=$(head -1 "$TOVIK_TEST_PG_HOST/data/postmaster.pid" 2>/dev/null || true)
  if [ -n "$pm" ]; then
    for p in $pm $(pgrep -P "$pm"); do taskset -a -p -c "$db_cpus" "$p" >/dev/null 2>&1 || true; done
  fi
}
cpus=$(nproc)

echo "==== PostgreSQL, one instance"
if [ "$cpus" -ge 8 ]; then
  db_cpus=6-7
  pin_database
  export TOVIK_BENCH_SERVICE_CPUS=0-3 TOVIK_BENCH_LOAD_CPUS=4-5
fi
TOVIK_BENCH_DATABASE=$(url_of bench_single) "$here/run.sh" "$bin" ${2:+"$2"}
unset TOVIK_BENCH_SERVICE_CPUS TOVIK_BENCH_LOAD_CPUS
[ -z "${TOVIK_BENCH_ONLY:-}" ] || exit 0

echo "==== haproxy in front of one and of two instances (goal: two at least 1.6 times one)"
# Scale-out as separate machines would show it: every instance gets a CPU
# of its own and one thread (one instance on CPU 0 against two on CPUs 0
# and 1), and haproxy (2 CPUs), wrk (3: parsing 45 KB answers costs it more
# than an instance spends making them) and PostgreSQL (1) run on the other
# CPUs, so the second instance adds a CPU instead of sharing the first one's.
if [ "$cpus" -lt 8 ]; then
  echo "(skipped: the comparison gives each part CPUs of its own and needs 8, this machine has $cpus)"
  exit 0
fi
per=1
inst_cpus() { # instance number (0, 1): its CPU list
  if [ "$per" -eq 1 ]; then printf '%s' "$1"; else printf '%s-%s' $(($1 * per)) $(($1 * per + per - 1)); fi
}
work=$(mktemp -d)
free_port() { python3 -c 'import socket;s=socket.socket();s.bind(("127.0.0.1",0));print(s.getsockname()[1])'; }
pids=""
cleanup() { for p in $pids; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"; }
trap cleanup EXIT INT TERM
rate() { printf '%s\n' "$1" | awk '/Requests\/sec/ {print $2}'; }

# compare LABEL [BACKEND ARGS...]: two fresh instances of the pair's
# database, measured alone, together, and behind haproxy.
compare() {
  label=$1; shift
  pin_database
  p1=$(free_port); p2=$(free_port); front=$(free_port)
  started=""
  i=0
  for p in "$p1" "$p2"; do
    mkdir -p "$work/$p"
    taskset -c "$(inst_cpus $i)" "$bin" --threads "$per" --listen "127.0.0.1:$p" --data-dir "$work/$p" \
      --database "$(url_of bench_pair)" "$@" 2>>"$work/backend.log" &
    started="$started $!"
    i=$((i + 1))
    for _ in $(seq 100); do curl -sf "http://127.0.0.1:$p/auth/v1/health" >/dev/null 2>&1 && break; sleep 0.05; done
  done
  pids="$pids $started"
  eval "$(node "$here/seed.mjs" "http://127.0.0.1:$p1" "$key")"
  cat >"$work/get.lua" <<LUA
wrk.method = "GET"
wrk.headers["apikey"] = "$key"
wrk.headers["Authorization"] = "Bearer $TOKEN"
LUA
  target="/rest/v1/chapters?select=*&project_id=eq.$PROJECT&order=order_index.asc"
  echo "== $label: instances on CPUs $(inst_cpus 0) and $(inst_cpus 1) ($per thread(s) each), haproxy on $proxy_cpus, wrk on $load_cpus, PostgreSQL on $db_cpus"
  # Without haproxy, for what the instances can give: one alone, then both
  # at once (one wrk each, the rates summed).
  one=$(taskset -c "$load_cpus" wrk -t3 -c64 -d10s -s "$work/get.lua" "http://127.0.0.1:$p1$target")
  taskset -c "$load_cpus" wrk -t2 -c32 -d10s -s "$work/get.lua" "http://127.0.0.1:$p1$target" >"$work/w1" &
  w1=$!
  two=$(taskset -c "$load_cpus" wrk -t2 -c32 -d10s -s "$work/get.lua" "http://127.0.0.1:$p2$target")
  wait "$w1"
  printf '%-28s %10s req/s\n' "direct, 1 instance" "$(rate "$one")"
  printf '%-28s %10s req/s\n' "direct, 2 instances" "$(awk -v a="$(rate "$(cat "$work/w1")")" -v b="$(rate "$two")" 'BEGIN {printf "%.2f", a + b}')"
  for servers in "$p1" "$p1 $p2"; do
    {
      printf 'global\n    nbthread %s\n' "$(taskset -c "$proxy_cpus" nproc)"
      # Requests of one client connection alternate between the instances;
      # without sharing idle connections to them, haproxy opens one to an
      # instance for nearly every request.
      printf 'defaults\n    mode http\n    http-reuse always\n    timeout connect 2s\n    timeout client 30s\n    timeout server 30s\n'
      printf 'frontend f\n    bind 127.0.0.1:%s\n    default_backend b\nbackend b\n    balance roundrobin\n' "$front"
      for s in $servers; do printf '    server s%s 127.0.0.1:%s\n' "$s" "$s"; done
    } >"$work/haproxy.cfg"
    taskset -c "$proxy_cpus" haproxy -f "$work/haproxy.cfg" -db & hp=$!
    sleep 0.5
    out=$(taskset -c "$load_cpus" wrk -t3 -c64 -d10s --latency -s "$work/get.lua" "http://127.0.0.1:$front$target")
    kill "$hp"; wait "$hp" 2>/dev/null || true
    rps=$(printf '%s\n' "$out" | awk '/Requests\/sec/ {print $2}')
    p99=$(printf '%s\n' "$out" | awk '$1=="99%" {print $2}')
    printf '%-28s %10s req/s   p99 %s\n' "haproxy, $(echo "$servers" | wc -w) instance(s)" "$rps" "$p99"
  done
  for p in $started; do kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done
}

# A cached read costs an instance less than haproxy spends passing its 45 KB
# on, so on one machine the proxy's two CPUs cap that comparison. A read
# that finds nothing kept asks the database, which then gets the CPUs the
# proxy and wrk need no longer.
proxy_cpus=2-3 load_cpus=4-6 db_cpus=7
compare "20-chapter GET"
proxy_cpus=2 load_cpus=3 db_cpus=4-7
compare "20-chapter GET, uncached" --read-cache-bytes 0
