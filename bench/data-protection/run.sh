#!/usr/bin/env bash
# Peak memory of writing a backup archive with much media: the page's
# streamed writer (with and without a collection at every entry), then the
# ZIP library's generator on a smaller amount (it holds every entry, so a
# full gigabyte would only measure swap).
set -euo pipefail
cd "$(dirname "$0")/../.."
node --expose-gc --import tsx bench/data-protection/backup-memory.ts --mode=streamed --media-mib="${1:-1024}"
node --import tsx bench/data-protection/backup-memory.ts --mode=streamed --media-mib="${1:-1024}"
node --expose-gc --import tsx bench/data-protection/backup-memory.ts --mode=jszip --media-mib="${2:-256}"
