#!/bin/sh
# Exports a 150,000-word novel to DOCX, EPUB and PDF in headless Debian
# Chromium and converts the same text with pandoc (see export-bench.mts).
#
#   bench/export/run.sh [--runs N]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
cd "$here/../.."
exec node --import tsx "$here/export-bench.mts" "$@"
