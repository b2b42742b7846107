#!/usr/bin/env bash
# Reports lookup time and decompression throughput of the embedded site
# table, and compares decompression with the brotli command-line decoder on
# the very same streams.
#
#   bench/embedded/run.sh [BUILD_DIR]     (default: build)
#
# The CLI is timed two ways. "brotli -t" decodes every stream in one process,
# which is the like-for-like figure the goal (ratio >= 0.9) is judged on.
# "brotli -d -c" runs once per file, as a single request would, so its time
# is mostly process start-up; it is printed for reference only.
set -euo pipefail

build="${1:-build}"
bench="$build/tovik-embedded-bench"
if [[ ! -x "$bench" ]]; then
  echo "no $bench; build it first: cmake --build $build --target tovik-embedded-bench" >&2
  exit 1
fi
command -v brotli >/dev/null || { echo "the brotli command-line tool is needed (apt-get install brotli)" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_out="$work/result.json" --benchmark_out_format=json

# The median of the repetitions, in bytes per second.
ours=$(grep -A40 '"name": "BM_DecompressAll_median"' "$work/result.json" |
  awk -F': ' '/"bytes_per_second"/ { gsub(/[ ,]/, "", $2); print $2; exit }' || true)
if [[ -z "$ours" ]]; then
  echo "no BM_DecompressAll result in $work/result.json" >&2
  exit 1
fi

read -r _ files _ compressed _ decompressed < <("$bench" --dump "$work/streams")

now_ns() { date +%s%N; }
best_ns() {  # best wall time of 5 runs of "$@"
  local best="" start end
  for _ in 1 2 3 4 5; do
    start=$(now_ns); "$@"; end=$(now_ns)
    if [[ -z "$best" || $((end - start)) -lt $best ]]; then best=$((end - start)); fi
  done
  echo "$best"
}
cli_test() { find "$work/streams" -name '*.br' -print0 | xargs -0 brotli -t; }
cli_each() { find "$work/streams" -name '*.br' -print0 | xargs -0 -n1 brotli -d -c >/dev/null; }

test_ns=$(best_ns cli_test)
each_ns=$(best_ns cli_each)

awk -v files="$files" -v c="$compressed" -v d="$decompressed" -v ours="$ours" \
    -v test_ns="$test_ns" -v each_ns="$each_ns" 'BEGIN {
  mb = 1000 * 1000
  cli = d / (test_ns / 1e9); each = d / (each_ns / 1e9)
  printf "\n%d files, %.2f MB compressed, %.2f MB decompressed\n", files, c / mb, d / mb
  printf "in-process decompression:            %8.1f MB/s\n", ours / mb
  printf "brotli -t, one process:              %8.1f MB/s   ratio %.2f (goal >= 0.9)\n", cli / mb, ours / cli
  printf "brotli -d -c, one process per file:  %8.1f MB/s   ratio %.2f (start-up bound)\n", each / mb, ours / each
}'
