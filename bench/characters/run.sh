#!/bin/sh
# The characters page with 2,000 characters, in headless Debian Chromium
# against a fresh tovik-backend and the exported site served by tovik-web
# (see characters-bench.ts for what is measured and how). Prints the
# medians with the goals beside them.
#
#   bench/characters/run.sh [BUILD_DIR] [--count N] [--loads N] [--against DIR] [--profile FILE]
#
# BUILD_DIR (default: build beside the sources) must hold tovik-backend and
# a tovik-web with the current export embedded.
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
TOVIK_BUILD_DIR=$build exec node --import tsx "$here/characters-bench.ts" "$@"
