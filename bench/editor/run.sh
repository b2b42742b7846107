#!/bin/sh
# Opening and typing into a 100,000-word chapter of the manuscript page, in
# headless Debian Chromium against a fresh tovik-backend and the exported
# site served by tovik-web (see manuscript-bench.ts for what is measured and
# how). Prints the medians and percentiles with the goals beside them.
#
#   bench/editor/run.sh [BUILD_DIR] [--profile] [--trace] [--keys N] [--opens N] [--loads N] [--no-project]
#
# BUILD_DIR (default: build beside the sources) must hold tovik-backend and
# a tovik-web with the current export embedded. --profile adds the heaviest
# functions of a CPU profile taken while typing into the long chapter;
# --trace the browser's own work by kind (style, layout, paint, scripts,
# requests) from a trace of the same typing and of the last opening, with a
# timeline of that opening.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
build=$repo/build
case "${1:-}" in
  ""|-*) ;;
  *) build=$(cd "$1" && pwd); shift ;;
esac
for bin in tovik-backend tovik-web; do
  if [ ! -x "$build/$bin" ]; then
    echo "no $build/$bin; build it first: cmake --build $build --target $bin" >&2
    exit 1
  fi
done
cd "$repo"
TOVIK_BUILD_DIR=$build exec node --import tsx "$here/manuscript-bench.ts" "$@"
