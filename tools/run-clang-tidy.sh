#!/usr/bin/env bash
# Runs clang-tidy (the checks in .clang-tidy, the naming rules of HACKING.md
# among them) over the C++ of the desktop host and the application context,
# using the build's compile_commands.json. Exits non-zero on any finding, so
# a name that drifts from the convention fails `make test`. The backend
# follows the same naming by hand; it joins this run once it runs clean
# under the other checks too.
#
#   tools/run-clang-tidy.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
if [ ! -f "$build/compile_commands.json" ]; then
  echo "no $build/compile_commands.json: configure the build first (make cpp)" >&2
  exit 2
fi
if ! command -v run-clang-tidy >/dev/null; then
  echo "run-clang-tidy is missing (apt package clang-tidy)" >&2
  exit 2
fi
# Only our own program sources: generated files in the build folder (the
# embedded site, the access tables) are not ours to lint, and the test
# programs are left out to keep the run within a few minutes.
root=$(pwd)
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
run-clang-tidy -quiet -p "$build" -j "$(nproc)" "^$root/(src|context)/(?!(.*/)?(tests|testing)/).*\.cpp$" >"$log" 2>&1 || status=1
# The findings with their source lines; clang-tidy's own chatter stays out.
grep -E -A3 '(warning|error): ' "$log" || true
if [ $status -ne 0 ]; then echo "clang-tidy found problems (see above)" >&2; fi
exit $status
