#!/usr/bin/env bash
# What a shared library costs a Qt program that loads it at start without calling it: the
# bare Qt window (bench_barewindow) started in a private session (tools/headless-session)
# with and without the library preloaded (LD_PRELOAD), RUNS times each (default 5) in turns;
# prints the medians of its resident memory once its window has mapped and settled (2 s),
# and of the CPU time of its start (all threads, from /proc/PID/task/*/schedstat, at the
# same moment), and the differences. The library's own start-up code runs as it would when
# linked (TagLib's, for instance, initialises the C++ streams and their locale).
#
#   bench/library_cost.sh /lib/x86_64-linux-gnu/libtag.so.1     BUILD_DIR (default build/)
set -euo pipefail
export LC_ALL=C

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
library=${1:?usage: bench/library_cost.sh LIBRARY}
runs=${RUNS:-5}
bare=$build/bench/bench_barewindow
[ -x "$bare" ] || { echo "build bench_barewindow first (tools/build)" >&2; exit 1; }
[ -r "$library" ] || { echo "no library $library" >&2; exit 1; }

# shellcheck source=bench/session.sh
. "$root/bench/session.sh"
start_session

# one [PRELOAD]: "rss_kb cpu_ms" of one start of the bare window
one() {
    local pid
    if [ -n "${1:-}" ]; then LD_PRELOAD=$1 "$bare" >/dev/null 2>&1 & else "$bare" >/dev/null 2>&1 & fi
    pid=$!
    sleep 2
    echo "$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status")" \
        "$(cat /proc/"$pid"/task/*/schedstat | awk '{ s += $1 } END { printf "%.1f", s / 1e6 }')"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

: >"$work/without"
: >"$work/with"
for _ in $(seq "$runs"); do
    one >>"$work/without"
    one "$library" >>"$work/with"
done
rss0=$(cut -d' ' -f1 "$work/without" | median)
rss1=$(cut -d' ' -f1 "$work/with" | median)
cpu0=$(cut -d' ' -f2 "$work/without" | median)
cpu1=$(cut -d' ' -f2 "$work/with" | median)
awk -v l="$library" -v n="$runs" -v r0="$rss0" -v r1="$rss1" -v c0="$cpu0" -v c1="$cpu1" 'BEGIN {
    printf "%s, %d starts each (medians): idle RSS %.2f MiB without, %.2f MiB with (%+.2f MiB); CPU until settled %.1f ms without, %.1f ms with (%+.1f ms)\n",
        l, n, r0 / 1024, r1 / 1024, (r1 - r0) / 1024, c0, c1, c1 - c0 }'
