#!/usr/bin/env bash
# The CPU of each thread of the player while it plays a 60 s MP3, for builds compared in the
# same rounds (a busy spell of the shared machine then falls on all of them alike): per round
# and build, the player's CPU in % of a core over SECONDS (from schedstat, all threads), its
# wake-ups (context switches) a second, and the same for each of its busy threads (mpv's core,
# demuxer and audio-output threads, libpulse's main loop threads "threaded-ml", the player's
# own thread). Each run is a fresh copy of the build's program folder in one private session
# (tools/headless-session), started with the MP3, measured after 4 s of playing.
#
#   bench/playing_threads.sh [ROUNDS] [SECONDS] [BUILD_DIR...]
#
# Defaults: 3 rounds, 15 s, build/ alone. Example, a branch against a build of main:
#   bench/playing_threads.sh 3 15 build ../main/build
set -uo pipefail
export LC_ALL=C
root=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-3}
seconds=${2:-15}
shift 2 2>/dev/null || shift $#
builds=("$@")
[ ${#builds[@]} -gt 0 ] || builds=("$root/build")

# shellcheck source=bench/session.sh
. "$root/bench/session.sh"
start_session
ffmpeg -nostdin -loglevel error -f lavfi -i sine=frequency=440:duration=60 -ac 2 \
    -c:a libmp3lame -b:a 128k "$work/song.mp3"

sample() { # sample PID: "tid name nanoseconds-on-CPU context-switches" per thread
    local task
    for task in /proc/"$1"/task/*; do
        name=$(tr ' ' '_' <"$task/comm")
        ticks=$(awk '{ print $1 }' "$task/schedstat" 2>/dev/null) || continue
        switches=$(awk '/ctxt_switches/ { s += $2 } END { print s }' "$task/status" 2>/dev/null) || continue
        echo "${task##*/} $name $ticks $switches"
    done | sort
}

for round in $(seq "$rounds"); do
    for build in "${builds[@]}"; do
        prog=$work/prog
        rm -rf "$prog"
        cp -r "$build/zirbel" "$prog"
        rm -f "$prog/list.m3u" "$prog/lyric.rml"
        printf '[volume]\r\nbar2=0\r\n' >"$prog/option.ini"
        "$prog/zirbel" "$work/song.mp3" >/dev/null 2>&1 &
        pid=$!
        pids+=("$pid")
        sleep 4
        plays "$pid" || echo "$build: the player does not play" >&2
        sample "$pid" >"$work/before"
        sleep "$seconds"
        sample "$pid" >"$work/after"
        kill -TERM "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
        join "$work/before" "$work/after" | awk -v s="$seconds" -v b="$build" -v r="$round" '
            { t = $6 - $3; w = $7 - $4; all += t; wakes += w; cpu[$2] += t; wk[$2] += w }
            END { printf "round %d %s: %.2f %% of a core, %.0f wake-ups/s |", r, b, 100 * all / 1e9 / s, wakes / s
                  for (n in cpu) if (cpu[n] > 0) printf " %s %.2f %%, %.0f/s;", n, 100 * cpu[n] / 1e9 / s, wk[n] / s
                  printf "\n" }'
    done
done
