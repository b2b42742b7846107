#!/usr/bin/env bash
# Runs every suite: lint and type check of the web code, C++ (CTest, under a
# virtual display with a window manager for the host's real-window tests),
# web units, backend acceptance and end-to-end tests in headless Chromium.
# Suites that share nothing (each starts its own servers on free ports) run
# side by side; each one's output is printed whole when it ends.
set -uo pipefail
cd "$(dirname "$0")/.."

status=0
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
names=()
pids=()

# Runs a suite in the foreground, its output as it comes.
run_suite() {
  local name=$1; shift
  echo "=== $name"
  local started=$SECONDS
  if ! "$@"; then
    echo "=== $name FAILED"
    status=1
  fi
  echo "=== $name: $((SECONDS - started)) s"
}

# Starts a suite in the background, its output kept in a file of its own.
start_suite() {
  local name=$1; shift
  local log="$logs/${#names[@]}"
  (
    started=$SECONDS
    if "$@"; then result=passed; else result=FAILED; fi
    echo "=== $name: $result in $((SECONDS - started)) s"
    [ "$result" = passed ]
  ) >"$log" 2>&1 &
  names+=("$name")
  pids+=($!)
}

# Waits for every started suite and prints each one's output in turn.
finish_suites() {
  local index
  for index in "${!pids[@]}"; do
    wait "${pids[$index]}" || status=1
    echo "=== ${names[$index]}"
    cat "$logs/$index"
  done
  names=()
  pids=()
}

# ESLint also holds the web folders' import boundaries (eslint.config.mjs);
# both checks run even when the first fails, so one run shows every finding.
check_code() {
  local failed=0
  npm run --silent lint || failed=1
  npm run --silent typecheck || failed=1
  return $failed
}
start_suite "Lint and type check" check_code
start_suite "C++ lint (clang-tidy over src/ and context/)" tools/run-clang-tidy.sh build
finish_suites

# The host's window tests want the machine to themselves.
run_suite "C++ tests (CTest)" xvfb-run -a -s "-screen 0 1920x1080x24" tools/with-window-manager.sh \
  ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 300

start_suite "Web unit tests" npm run --silent test:web
if [ -d tests/backend ] && [ -x build/tovik-backend ]; then
  start_suite "Backend acceptance tests" npm run --silent test:backend
  # The same suite again with the service keeping its data in a throw-away
  # PostgreSQL server, and the C++ REST case files (CTest label "postgres")
  # beside the same server (exit 3: no server programs, said in one line).
  backend_on_postgres() {
    local rc=0
    tools/with-postgres.sh bash -c 'npm run --silent test:backend; s=$?
      ctest --test-dir build -L postgres --output-on-failure || s=1; exit $s' || rc=$?
    if [ $rc -eq 3 ]; then echo "PostgreSQL pass skipped: no server programs (tools/install-deps.sh installs them)"; return 0; fi
    return $rc
  }
  start_suite "Backend acceptance tests on PostgreSQL" backend_on_postgres
fi
finish_suites

# The host's end-to-end tests open real windows; the browser ones run headless.
run_suite "End-to-end tests" xvfb-run -a -s "-screen 0 1920x1080x24" tools/with-window-manager.sh \
  npm run --silent test:e2e

if [ $status -ne 0 ]; then echo "Some suites failed."; fi
exit $status
