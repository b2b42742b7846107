#!/bin/sh
# Exports a 150,000-word novel to DOCX, EPUB and PDF in headless Debian
# Chromium and converts the same text with pandoc (see export-bench.mts).
#
#   bench/export/run.sh [--runs N]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
cd "$here/../.."
# pandoc is the benchmark's yardstick only; the product and its tests do not need it.
if ! command -v pandoc >/dev/null 2>&1; then
  SUDO=""; if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get install -y -qq --no-install-recommends pandoc >/dev/null
fi
exec node --import tsx "$here/export-bench.mts" "$@"
