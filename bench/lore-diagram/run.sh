#!/bin/sh
# Opening and dragging a lore diagram of 500 nodes and 800 edges, in
# headless Debian Chromium against a fresh tovik-backend and the exported
# site served by tovik-web (see diagram-bench.ts for what is measured).
#
#   bench/lore-diagram/run.sh [BUILD_DIR] [--opens N] [--drags N]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
build=$repo/build
case "${1:-}" in
  ""|-*) ;;
  *) build=$(cd "$1" && pwd); shift ;;
esac
for bin in tovik-backend tovik-web; do
  # TOVIK_BACKEND_BIN names a backend built elsewhere.
  if [ "$bin" = tovik-backend ] && [ -n "${TOVIK_BACKEND_BIN:-}" ]; then continue; fi
  if [ ! -x "$build/$bin" ]; then
    echo "no $build/$bin; build it first: cmake --build $build --target $bin" >&2
    exit 1
  fi
done
cd "$repo"
TOVIK_BUILD_DIR=$build exec node --import tsx "$here/diagram-bench.ts" "$@"
