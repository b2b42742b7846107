#!/bin/sh
# First contentful paint of public pages (see fcp-bench.ts), in headless
# Debian Chromium against the exported site served by tovik-web.
#
#   bench/site/run.sh [BUILD_DIR] [--loads N]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
build=$repo/build
case "${1:-}" in
  ""|-*) ;;
  *) build=$(cd "$1" && pwd); shift ;;
esac
if [ ! -x "$build/tovik-web" ]; then
  echo "no $build/tovik-web; build it first: cmake --build $build --target tovik-web" >&2
  exit 1
fi
cd "$repo"
TOVIK_BUILD_DIR=$build exec node --import tsx "$here/fcp-bench.ts" "$@"
