#!/usr/bin/env bash
# Two clients typing into one 100,000-word chapter through a fresh backend:
# update delivery time and the stored shared state's size (not a test).
# Needs build/tovik-backend (or TOVIK_BACKEND_BIN); extra arguments go to the
# bench (--words=N, --edits=N, --gap-ms=N).
set -euo pipefail
cd "$(dirname "$0")/../.."
node --import tsx bench/coedit/coedit-bench.ts "$@"
