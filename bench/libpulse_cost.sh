#!/usr/bin/env bash
# What linking libpulse costs every start of a program: an empty program built twice, once
# with libpulse linked (and so loaded with everything it needs) and once without, each run
# RUNS times (default 300) in turns of 50; prints the CPU time (user and system) of a start
# of each and the difference.
#
#   bench/libpulse_cost.sh
set -euo pipefail

runs=${RUNS:-300}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'int main(void) { return 0; }\n' >"$work/empty.c"
gcc -O2 -o "$work/bare" "$work/empty.c"
gcc -O2 -o "$work/pulse" "$work/empty.c" -Wl,--no-as-needed $(pkg-config --libs libpulse)
ldd "$work/pulse" | grep libpulse >/dev/null || { echo "libpulse was not linked" >&2; exit 1; }

# cpu_ms PROGRAM N: the CPU time of N starts of the program, in ms.
cpu_ms() {
    /usr/bin/time -f '%U %S' bash -c 'for _ in $(seq "$2"); do "$1"; done' _ "$1" "$2" 2>&1 >/dev/null |
        awk '{ printf "%.0f", ($1 + $2) * 1000 }'
}

bare=0
pulse=0
for _ in $(seq $((runs / 50))); do
    bare=$((bare + $(cpu_ms "$work/bare" 50)))
    pulse=$((pulse + $(cpu_ms "$work/pulse" 50)))
done
awk -v b="$bare" -v p="$pulse" -v n="$runs" -v libs="$(ldd "$work/pulse" | wc -l)" 'BEGIN {
    printf "%d starts each: without libpulse %.2f ms of CPU a start, with it (%d libraries) %.2f ms: %.2f ms more\n",
        n, b / n, libs, p / n, (p - b) / n }'
