#!/usr/bin/env bash
# Starts several tovik-backend instances on one PostgreSQL database behind
# Debian's haproxy on one port, and stops them all on Ctrl-C or SIGTERM.
#
#   tools/postgres-instances.sh DATABASE_URL [INSTANCES] [PORT]
#
# DATABASE_URL  postgresql://user@host/database (made and upgraded by the
#               instances themselves; the first start makes the schema)
# INSTANCES     how many instances (default 2), on ports PORT+1, PORT+2, ...
# PORT          where haproxy listens (default 54321, the port the web
#               application uses by default)
#
# Each instance gets a data folder of its own under
# ${TOVIK_INSTANCES_DIR:-$XDG_DATA_HOME/tovik-backend-instances}; with
# PostgreSQL it holds only uploads being received. Extra options for the
# instances go in TOVIK_BACKEND_ARGS.
set -euo pipefail
cd "$(dirname "$0")/.."

url=${1:?usage: tools/postgres-instances.sh DATABASE_URL [INSTANCES] [PORT]}
count=${2:-2}
port=${3:-54321}
bin=${TOVIK_BACKEND_BIN:-build/tovik-backend}
base=${TOVIK_INSTANCES_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/tovik-backend-instances}
[ -x "$bin" ] || { echo "no $bin: build it first (make cpp)" >&2; exit 1; }
command -v haproxy >/dev/null || { echo "haproxy is not installed (apt-get install haproxy)" >&2; exit 1; }
mkdir -p "$base"

pids=()
stop() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap stop EXIT
trap 'exit 0' INT TERM

servers=""
for i in $(seq 1 "$count"); do
  p=$((port + i))
  mkdir -p "$base/$i"
  # shellcheck disable=SC2086 # TOVIK_BACKEND_ARGS is a list of options
  # Every request arrives from haproxy: sign-in attempts are counted for
  # the client address it forwards, not for haproxy's own.
  "$bin" --listen "127.0.0.1:$p" --data-dir "$base/$i" --database "$url" --trusted-proxy 127.0.0.1 \
    ${TOVIK_BACKEND_ARGS:-} &
  pids+=($!)
  servers+="    server instance$i 127.0.0.1:$p check inter 1s fall 2 rise 1"$'\n'
  # The first instance makes (or upgrades) the schema; the others wait for
  # it so that the log shows one migration.
  if [ "$i" -eq 1 ]; then
    for _ in $(seq 1 100); do curl -fs "http://127.0.0.1:$p/auth/v1/health" >/dev/null 2>&1 && break; sleep 0.1; done
  fi
done

# Any instance serves any request, so plain round robin; long timeouts for
# the realtime sockets, which the client library keeps open and pings every
# 25 s. A client whose instance dies reconnects and lands on a live one.
config="$base/haproxy.cfg"
cat > "$config" <<EOF
global
    maxconn 4000
defaults
    mode http
    # Idle connections to the instances serve any client: requests of one
    # client alternate between instances, and opening a connection to an
    # instance for each of them costs more than the request.
    http-reuse always
    option forwardfor
    timeout connect 2s
    timeout client 70s
    timeout server 70s
    timeout tunnel 1h
frontend tovik
    bind 127.0.0.1:$port
    default_backend instances
backend instances
    balance roundrobin
    option httpchk GET /auth/v1/health
    # Only a connection that failed before the request went out is tried
    # on another instance: a write that reached a dying instance may have
    # committed, and sending it twice could store it twice.
    retry-on conn-failure
    retries 2
$servers
EOF
haproxy -f "$config" -db &
pids+=($!)
echo "tovik-backend: $count instances behind http://127.0.0.1:$port (Ctrl-C stops them)"
wait -n "${pids[@]}"
