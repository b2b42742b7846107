#!/bin/sh
# Runs every *.bench file here against a fresh backend and prints requests
# per second and the 99th percentile, with nginx serving the same bytes as a
# static file where the file asks for the comparison. A file may start the
# backend with extra options (backend_args); it is then restarted on the
# same data folder, so the seeded account and its token stay valid. With
# TOVIK_BENCH_DATABASE (a postgresql:// address) the data is kept there
# instead (bench/backend/postgres.sh).
# A file with a `rate` is also run at that constant arrival rate by
# tovik-rate-load (latency counted from each request's due time), which is
# what a goal pairing a rate with a latency asks; wrk's run with its
# connections always waiting for answers measures saturation throughput.
# TOVIK_BENCH_ONLY=NAME runs one file, TOVIK_BENCH_RATE=N sets that rate
# instead of the file's (to find the latency at other rates);
# TOVIK_BENCH_SERVICE_CPUS and
# TOVIK_BENCH_LOAD_CPUS pin the service and the load to CPUs (taskset -c).
# Usage: run.sh [path/to/tovik-backend [path/to/tovik-rate-load]]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
# The load generator and the reference server come from Debian; the bench
# installs them the first time it runs (they are not needed by the tests).
missing=""
command -v wrk >/dev/null 2>&1 || missing="$missing wrk"
command -v nginx >/dev/null 2>&1 || missing="$missing nginx-light"
if [ -n "$missing" ]; then
  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing >/dev/null
fi
bin=${1:-"$here/../../build/tovik-backend"}
rate_load=${2:-"$(dirname "$bin")/tovik-rate-load"}
service_pin=${TOVIK_BENCH_SERVICE_CPUS:+taskset -c $TOVIK_BENCH_SERVICE_CPUS}
load_pin=${TOVIK_BENCH_LOAD_CPUS:+taskset -c $TOVIK_BENCH_LOAD_CPUS}
key=sb_publishable_tovik-local-development-key0001
work=$(mktemp -d)
port=$(python3 -c 'import socket;s=socket.socket();s.bind(("127.0.0.1",0));print(s.getsockname()[1])')
nport=$(python3 -c 'import socket;s=socket.socket();s.bind(("127.0.0.1",0));print(s.getsockname()[1])')
url="http://127.0.0.1:$port"

backend=""
running_args=""
start_backend() { # extra options
  if [ -n "$backend" ]; then kill "$backend" 2>/dev/null || true; wait "$backend" 2>/dev/null || true; fi
  # shellcheck disable=SC2086 # the options are words
  $service_pin "$bin" $1 ${TOVIK_BENCH_DATABASE:+--database "$TOVIK_BENCH_DATABASE"} --listen "127.0.0.1:$port" --data-dir "$work/data" 2>>"$work/backend.log" &
  backend=$!
  running_args=$1
  for _ in $(seq 100); do curl -sf "$url/auth/v1/health" >/dev/null 2>&1 && break; sleep 0.05; done
}
start_backend ""
nginx_pid=""
cleanup() {
  kill "$backend" 2>/dev/null || true
  [ -n "$nginx_pid" ] && kill "$nginx_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT INT TERM
eval "$(node "$here/seed.mjs" "$url" "$key")"

mkdir -p "$work/www"
cat >"$work/nginx.conf" <<NGINX
worker_processes 4;
pid $work/nginx.pid;
error_log $work/nginx.err;
daemon off;
events { worker_connections 1024; }
http {
  access_log off;
  server {
    listen 127.0.0.1:$nport;
    root $work/www;
    location / { default_type application/json; }
  }
}
NGINX

report() { # name, wrk output
  rps=$(printf '%s\n' "$2" | awk '/Requests\/sec/ {print $2}')
  p99=$(printf '%s\n' "$2" | awk '$1=="99%" {print $2}')
  printf '%-28s %10s req/s   p99 %s\n' "$1" "$rps" "$p99"
}

for spec in "$here"/*.bench; do
  unset name method target body_kb connections threads duration compare_nginx goal backend_args rate rate_duration
  body_kb=0
  rate=""
  rate_duration=30
  backend_args=""
  eval "$(grep -v '^#' "$spec" | sed 's/^\([a-z_]*\)=\(.*\)$/\1='"'"'\2'"'"'/')"
  [ -z "${TOVIK_BENCH_ONLY:-}" ] || [ "$name" = "$TOVIK_BENCH_ONLY" ] || continue
  [ "$backend_args" = "$running_args" ] || start_backend "$backend_args"
  target=$(printf '%s' "$target" | sed "s/\$PROJECT/$PROJECT/; s/\$CHAPTER/$CHAPTER/")
  script="$work/$name.lua"
  if [ "$body_kb" -gt 0 ]; then
    python3 - "$body_kb" >"$work/body.json" <<'PY'
import json, sys
kb = int(sys.argv[1])
print(json.dumps({"content": {"text": "<p>" + "x" * (kb * 1024 - 40) + "</p>"}, "word_count": 1}))
PY
    cat >"$script" <<LUA
local f = io.open("$work/body.json"); local body = f:read("*a"); f:close()
wrk.method = "$method"
wrk.body = body
wrk.headers["apikey"] = "$key"
wrk.headers["Authorization"] = "Bearer $TOKEN"
wrk.headers["Content-Type"] = "application/json"
LUA
  else
    cat >"$script" <<LUA
wrk.method = "$method"
wrk.headers["apikey"] = "$key"
wrk.headers["Authorization"] = "Bearer $TOKEN"
LUA
  fi
  # On a shared machine only runs made at the same load compare.
  echo "== $name ($goal; load average $(cut -d' ' -f1-3 /proc/loadavg))"
  out=$($load_pin wrk -t"$threads" -c"$connections" -d"$duration" --latency -s "$script" "$url$target")
  report "tovik-backend" "$out"
  if [ -n "$rate" ]; then
    rate=${TOVIK_BENCH_RATE:-$rate}
    echo "-- $name at a constant $rate/s, $connections connections, ${rate_duration} s (load average $(cut -d' ' -f1-3 /proc/loadavg))"
    set -- --rate "$rate" --duration "$rate_duration" --connections "$connections" --method "$method" \
      --header "apikey: $key" --header "Authorization: Bearer $TOKEN"
    [ "$body_kb" -eq 0 ] || set -- "$@" --header "Content-Type: application/json" --body-file "$work/body.json"
    $load_pin "$rate_load" "$@" "$url$target" || echo "(some requests failed or were refused; see above)"
  fi
  if [ "$compare_nginx" = yes ]; then
    curl -s -H "apikey: $key" -H "Authorization: Bearer $TOKEN" "$url$target" >"$work/www/$name.json"
    if [ -z "$nginx_pid" ]; then nginx -c "$work/nginx.conf" -p "$work" & nginx_pid=$!; sleep 0.5; fi
    out=$(wrk -t"$threads" -c"$connections" -d"$duration" --latency "http://127.0.0.1:$nport/$name.json")
    report "nginx (same bytes, static)" "$out"
  fi
done
