#!/usr/bin/env bash
# The player's resident memory while it plays a 60 s MP3, with the C library's malloc arenas
# as they are and limited by MALLOC_ARENA_MAX=1 and 2: RUNS (default 3) starts of each in
# turns, each in a fresh copy of the program folder in a private session
# (tools/headless-session), its RSS read after SETTLE seconds (default 10) of playing; the
# run stops if the player's stream does not play.
#
#   bench/arena_rss_bench.sh        BUILD_DIR (default build/)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
runs=${RUNS:-3}
settle=${SETTLE:-10}
[ -x "$build/zirbel/zirbel" ] || { echo "build the player first (tools/build)" >&2; exit 1; }

# shellcheck source=bench/session.sh
. "$root/bench/session.sh"
start_session

ffmpeg -nostdin -loglevel error -f lavfi -i sine=frequency=440:duration=60 -ac 2 \
    -c:a libmp3lame -b:a 128k "$work/song.mp3"

one() { # one ARENAS -> the RSS in KiB after SETTLE seconds of playing
    local prog=$work/prog
    rm -rf "$prog"
    cp -r "$build/zirbel" "$prog"
    rm -f "$prog/list.m3u" "$prog/lyric.rml"
    printf '[volume]\r\nbar2=0\r\n' >"$prog/option.ini"
    if [ "$1" = default ]; then
        "$prog/zirbel" "$work/song.mp3" 2>/dev/null &
    else
        MALLOC_ARENA_MAX=$1 "$prog/zirbel" "$work/song.mp3" 2>/dev/null &
    fi
    pid=$!
    pids+=("$pid")
    sleep "$settle"
    plays "$pid" || { echo "the player does not play (MALLOC_ARENA_MAX $1)" >&2; exit 1; }
    awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status"
    kill -TERM "$pid"
    wait "$pid" 2>/dev/null || true
}

declare -A rss
for _ in $(seq "$runs"); do
    for arenas in default 1 2; do
        rss[$arenas]+="$(one "$arenas") "
    done
done
echo "| MALLOC_ARENA_MAX | RSS after ${settle} s of playing, MiB (median of $runs, min-max) |"
echo "|---|---|"
for arenas in default 1 2; do
    # shellcheck disable=SC2086
    printf '%s\n' ${rss[$arenas]} | sort -n | awk -v a="$arenas" '{ v[NR] = $1 } END {
        printf "| %s | %.1f (%.1f-%.1f) |\n", a, v[int((NR + 1) / 2)] / 1024, v[1] / 1024, v[NR] / 1024 }'
done
