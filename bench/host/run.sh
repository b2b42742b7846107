#!/usr/bin/env bash
# Cold start of the desktop host: process start to the start page's load
# event, against a minimal WebKitGTK window that shows the same page through
# the same scheme, both measured in the same run under one Xvfb display with
# a window manager. Also reports the resident memory after the load.
#
#   bench/host/run.sh [BUILD_DIR]     (default: build, beside this repository's sources)
#
# Builds nothing: it expects tovik-bench-host-coldstart and
# tovik-bench-minimal-window in BUILD_DIR (cmake --build BUILD_DIR --target
# tovik-bench-host-coldstart tovik-bench-minimal-window).
#
# Each program runs once as a warm-up, then the two alternate
# TOVIK_BENCH_RUNS times (default 10), so that a slow patch of the machine
# hits both alike. Every run gets fresh XDG config, data and cache folders
# (a first start's profile: no web storage, no caches of WebKit, Mesa or the
# toolkit), while the operating system's file cache stays warm.
#
# The start moment is stamped in the shell process that then exec()s the
# program ($EPOCHREALTIME, read without a fork); the program prints the
# CLOCK_REALTIME moment of its load event (see load_probe.hpp for why this and
# not the /proc start time). The programs also mark a few moments of their
# start-up (main entered, context built, setup done, load committed), and the
# script prints the median of each, so that a slower host shows where it
# loses the time.
set -euo pipefail
export LC_ALL=C

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
build="$(cd "${1:-$repo/build}" 2>/dev/null && pwd)" || { echo "no build folder ${1:-$repo/build}" >&2; exit 1; }
host_bin="$build/tovik-bench-host-coldstart"
minimal_bin="$build/tovik-bench-minimal-window"

for bin in "$host_bin" "$minimal_bin"; do
  if [[ ! -x "$bin" ]]; then
    echo "no $bin; build it first: cmake --build $build --target $(basename "$bin")" >&2
    exit 1
  fi
done

# The minimal window serves the folder the host's table was generated from.
site="$(sed -n 's/^TOVIK_SITE_DIR:PATH=//p' "$build/CMakeCache.txt" 2>/dev/null || true)"
site="${site:-$repo/out}"
[[ -f "$site/index.html" ]] || { echo "no exported site at $site" >&2; exit 1; }

# Everything below runs on one virtual display with a window manager.
if [[ -z "${TOVIK_BENCH_ON_DISPLAY:-}" ]]; then
  exec env TOVIK_BENCH_ON_DISPLAY=1 xvfb-run -a -s "-screen 0 1920x1080x24" \
    "$repo/tools/with-window-manager.sh" "${BASH_SOURCE[0]}" "$build"
fi

runs="${TOVIK_BENCH_RUNS:-10}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Runs one program with a fresh profile; prints its output lines with the
# elapsed time added as "elapsed_ns=". Returns non-zero when it failed.
run_one() {
  local profile out pid dog rc=0
  profile="$(mktemp -d "$work/profile.XXXXXX")"
  out="$profile/out"
  mkdir -p "$profile/config" "$profile/data" "$profile/cache"
  (
    export XDG_CONFIG_HOME="$profile/config" XDG_DATA_HOME="$profile/data" XDG_CACHE_HOME="$profile/cache"
    printf 'spawned_at_us=%s\n' "${EPOCHREALTIME/./}"
    exec "$@"
  ) >"$out" 2>>"$work/stderr.log" &
  pid=$!
  # A program that never reaches its event loop would hang the run; the
  # watchdog ends it after 90 s (the programs give up on a load after 30 s).
  (
    trap 'kill "$nap" 2>/dev/null; exit 0' TERM
    sleep 90 & nap=$!
    wait "$nap"
    kill "$pid" 2>/dev/null
  ) &
  dog=$!
  wait "$pid" || rc=$?
  kill "$dog" 2>/dev/null || true
  wait "$dog" 2>/dev/null || true

  # WebKit's helper processes end a moment after the program; the next run
  # starts only when they are gone, so that runs never overlap.
  local children pids p
  children="$(sed -n 's/.* children=//p' "$out")"
  pids="$(tr ',' '\n' <<<"$children" | sed -n 's/^[^/]*\/\([0-9]*\):.*/\1/p')"
  for _ in $(seq 1 100); do
    local alive=0
    for p in $pids; do kill -0 "$p" 2>/dev/null && alive=1; done
    [[ $alive == 0 ]] && break
    sleep 0.05
  done
  sleep 0.3

  # Adds the elapsed time and, as "phase <name> <ms>" lines, every mark the
  # program made, counted from the process start.
  awk '
    /^spawned_at_us=/ { split($0, a, "="); spawned = a[2] * 1000 }
    /^loaded_at_ns=/  { split($0, a, "="); loaded = a[2] }
    /^mark_/          { split($0, a, "="); name = a[1]; sub(/^mark_/, "", name); sub(/_ns$/, "", name)
                        names[++count] = name; at[name] = a[2] }
    { print }
    END {
      if (!spawned || !loaded) exit
      printf "elapsed_ns=%.0f\n", loaded - spawned
      for (i = 1; i <= count; i++) printf "phase %s %.1f\n", names[i], (at[names[i]] - spawned) / 1e6
      printf "phase load_event %.1f\n", (loaded - spawned) / 1e6
    }
  ' "$out"
  return "$rc"
}

# Reads "key=value" from one run's output.
field() { tr ' ' '\n' <<<"$2" | sed -n "s/^$1=//p" | head -n1; }

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) { print 0; exit }
  if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

declare -a host_ms=() minimal_ms=() host_rss=() host_children=() host_pss=() host_children_pss=()
declare -a minimal_rss=() minimal_children=()
failures=0

measure() {  # which (host|minimal), sample number or "warm-up"
  local which="$1" label="$2" result elapsed
  if [[ $which == host ]]; then
    result="$(run_one "$host_bin")" || true
  else
    result="$(run_one "$minimal_bin" "$site")" || true
  fi
  elapsed="$(field elapsed_ns "$result")"
  if [[ -z "$elapsed" ]]; then
    failures=$((failures + 1))
    printf '  %-8s %-8s FAILED: %s\n' "$label" "$which" "$(sed -n 's/^failed=//p' <<<"$result")"
    return
  fi
  local ms rss children pss children_pss
  ms="$(awk -v ns="$elapsed" 'BEGIN { printf "%.1f", ns / 1e6 }')"
  rss="$(field rss_self_kb "$result")"; children="$(field rss_children_kb "$result")"
  pss="$(field pss_self_kb "$result")"; children_pss="$(field pss_children_kb "$result")"
  printf '  %-8s %-8s %8s ms   rss %6s kB + children %6s kB   (%s)\n' "$label" "$which" "$ms" "$rss" "$children" \
    "$(field children "$result" | sed 's/\/[0-9]*:/:/g')"
  [[ $label == warm-up ]] && return
  grep '^phase ' <<<"$result" | sed "s/^phase /$which /" >>"$work/phases" || true
  if [[ $which == host ]]; then
    host_ms+=("$ms"); host_rss+=("$rss"); host_children+=("$children")
    host_pss+=("$pss"); host_children_pss+=("$children_pss")
  else
    minimal_ms+=("$ms"); minimal_rss+=("$rss"); minimal_children+=("$children")
  fi
}

echo "Cold start: process start to the start page's load event (Xvfb + openbox)"
echo "machine: $(nproc) CPUs, $(sed -n 's/^model name\s*: //p' /proc/cpuinfo | head -n1);" \
  "WebKitGTK $(pkg-config --modversion webkit2gtk-4.1 2>/dev/null || echo '?'), GTK $(pkg-config --modversion gtk+-3.0 2>/dev/null || echo '?')"
echo "profile: cold (fresh XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME for every run);" \
  "OS file cache: warm (one warm-up run of each program first)"
echo "site served by the minimal window: $site"
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg) (other work on the machine widens the spread)"
echo
measure minimal warm-up
measure host warm-up
for i in $(seq 1 "$runs"); do
  measure minimal "#$i"
  measure host "#$i"
done

if ((${#host_ms[@]} == 0 || ${#minimal_ms[@]} == 0)); then
  echo "no complete samples ($failures failed runs); see $work/stderr.log" >&2
  cat "$work/stderr.log" >&2 || true
  exit 1
fi

m_host="$(printf '%s\n' "${host_ms[@]}" | median)"
m_min="$(printf '%s\n' "${minimal_ms[@]}" | median)"
kb() { printf '%s\n' "$@" | median | awk '{ printf "%.1f MB", $1 / 1024 }'; }
echo
printf 'median of %d: host %.1f ms, minimal window %.1f ms\n' "${#host_ms[@]}" "$m_host" "$m_min"
awk -v h="$m_host" -v m="$m_min" 'BEGIN { r = h / m
  printf "ratio host / minimal: %.2f (goal <= 1.2: %s)\n", r, r <= 1.2 ? "met" : "NOT met" }'
echo
echo "resident memory 1 s after the load event (median over the measured runs):"
echo "  host process VmRSS:                $(kb "${host_rss[@]}")"
echo "  host's WebKit processes, VmRSS sum: $(kb "${host_children[@]}")"
echo "  host process Pss:                  $(kb "${host_pss[@]}")  (shared pages split between processes)"
echo "  host's WebKit processes, Pss sum:   $(kb "${host_children_pss[@]}")"
echo "  minimal window VmRSS:              $(kb "${minimal_rss[@]}"), its WebKit processes: $(kb "${minimal_children[@]}")"
echo
echo "where the time goes (median ms after process start, and since the mark before):"
for which in minimal host; do
  echo "  $which:"
  prev=0
  while read -r name; do
    at="$(awk -v w="$which" -v n="$name" '$1 == w && $2 == n { print $3 }' "$work/phases" | median)"
    printf '    %-14s %8.1f   +%.1f\n' "$name" "$at" "$(awk -v a="$at" -v b="$prev" 'BEGIN { print a - b }')"
    prev="$at"
  done < <(awk -v w="$which" '$1 == w && !seen[$2]++ { print $2 }' "$work/phases")
done
misses="$(sed -n 's/^minimal window: not found: //p' "$work/stderr.log" | sort -u | tr '\n' ' ')"
[[ -z "$misses" ]] || echo "paths the minimal window did not have (the host answers them with the start page): $misses"
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
((failures == 0)) || echo "($failures runs failed and are left out; see the lines above)"
exit 0
