#!/usr/bin/env bash
# Starts the backend on its embedded default, then the desktop window when a
# display exists, else serves the web application to a browser.
set -euo pipefail
cd "$(dirname "$0")/.."

backend_pid=""
cleanup() {
  if [ -n "$backend_pid" ]; then kill "$backend_pid" 2>/dev/null || true; wait "$backend_pid" 2>/dev/null || true; fi
}
trap cleanup EXIT INT TERM

if [ -x build/tovik-backend ]; then
  build/tovik-backend --listen 127.0.0.1:54321 &
  backend_pid=$!
  echo "Backend: http://127.0.0.1:54321"
fi

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  build/tovik
else
  echo "No display: open the address below in a browser (Ctrl+C stops)."
  build/tovik-web --listen 127.0.0.1:3000
fi
