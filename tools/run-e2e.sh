#!/usr/bin/env bash
# The end-to-end tests. Browser files run a few at a time: each starts its
# own backend, site server and headless Chromium on free ports. The desktop
# host's files need the backend on its configured address and real windows,
# so they run one at a time afterwards. A file still running after fifteen
# minutes has hung (a wedged browser never answers): it fails instead of
# holding up the whole run.
set -uo pipefail
cd "$(dirname "$0")/.."
host=()
browser=()
while IFS= read -r file; do
  if grep -qE 'automation|startConfiguredBackend|WebDriver' "$file"; then host+=("$file"); else browser+=("$file"); fi
done < <(find tests/e2e -name '*.test.ts' | sort)
status=0
node --import tsx --test --test-timeout=900000 --test-concurrency="${TOVIK_E2E_JOBS:-4}" "${browser[@]}" || status=1
node --import tsx --test --test-timeout=900000 --test-concurrency=1 "${host[@]}" || status=1
exit $status
