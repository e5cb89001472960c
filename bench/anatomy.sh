#!/usr/bin/env bash
# What the player is made of while it runs, for docs/performance.md's notes on the goals:
#  - the shared libraries the executable depends on (ldd), against the bare Qt window's
#    (bench_barewindow), and those libmpv and libfluidsynth bring;
#  - the libraries mapped by the idle player (no medium) and by the player playing a 60 s
#    MP3 (/proc/PID/maps);
#  - the idle player's resident memory by mapping against the bare window's (smaps): the
#    groups that differ by more than 0.1 MiB;
#  - the share of each thread in the player's CPU while it plays, and its wake-ups (context
#    switches) a second, over SECONDS_PLAYING (default 20) after 3 s of playing.
# Each run is a fresh copy of the program folder in a private session
# (tools/headless-session); the run stops if the player's stream does not play.
#
#   bench/anatomy.sh        BUILD_DIR (default build/), SECONDS_PLAYING (default 20)
set -euo pipefail
export LC_ALL=C

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
seconds=${SECONDS_PLAYING:-20}
[ -x "$build/zirbel/zirbel" ] && [ -x "$build/bench/bench_barewindow" ] ||
    { echo "build the player and bench_barewindow first (tools/build)" >&2; exit 1; }

# shellcheck source=bench/session.sh
. "$root/bench/session.sh"
start_session

ffmpeg -nostdin -loglevel error -f lavfi -i sine=frequency=440:duration=60 -ac 2 \
    -c:a libmp3lame -b:a 128k "$work/song.mp3"

mapped() { # mapped PID: how many shared libraries the process has mapped
    awk '$6 ~ /\.so/ { print $6 }' "/proc/$1/maps" | sort -u | wc -l
}
depends() { ldd "$1" | grep -c '=>'; }
library() { # library NAME: the path of the library the player loads by that name
    ldconfig -p | awk -v n="$1" '$1 == n { print $NF; exit }'
}
player() { # player [ARGUMENTS]: the player started in a fresh copy of its folder; prints its PID
    local prog=$work/prog
    rm -rf "$prog"
    cp -r "$build/zirbel" "$prog"
    rm -f "$prog/list.m3u" "$prog/lyric.rml"
    printf '[volume]\r\nbar2=0\r\n' >"$prog/option.ini"
    "$prog/zirbel" "$@" >/dev/null 2>&1 &
    echo $!
}
stop() { kill -TERM "$1" 2>/dev/null || true; wait "$1" 2>/dev/null || true; }
# smaps PID: resident KiB by group of mappings (a library by its name, the heap, the rest
# anonymous, fonts)
smaps() {
    awk '
        /^[0-9a-f]+-[0-9a-f]+ / { name = $6
            if (name == "") name = "[anonymous]"
            else if (name ~ /\/fonts\//) name = "fonts"
            else if (name ~ /\.so/) { sub(/.*\//, "", name); sub(/\.so.*/, "", name) }
            else if (name !~ /^\[/) { sub(/.*\//, "", name) } }
        /^Rss:/ { rss[name] += $2 }
        END { for (n in rss) print n, rss[n] }' "/proc/$1/smaps"
}

echo "## Libraries"
echo
echo "| what | libraries |"
echo "|---|---|"
echo "| the player's executable depends on (ldd) | $(depends "$build/zirbel/zirbel") |"
echo "| the bare Qt window's (ldd) | $(depends "$build/bench/bench_barewindow") |"
echo "| libmpv's (ldd, loaded with the first medium) | $(depends "$(library libmpv.so.2)") |"
echo "| libfluidsynth's (ldd, loaded with the first MIDI file) | $(depends "$(library libfluidsynth.so.3)") |"

pid=$(player)
pids+=("$pid")
sleep 3
idle_maps=$(mapped "$pid")
smaps "$pid" | sort >"$work/player.smaps"
stop "$pid"
"$build/bench/bench_barewindow" >/dev/null 2>&1 &
bare=$!
pids+=("$bare")
sleep 3
smaps "$bare" | sort >"$work/bare.smaps"
stop "$bare"
echo "| mapped by the idle player (no medium) | $idle_maps |"

pid=$(player "$work/song.mp3")
pids+=("$pid")
sleep 3
plays "$pid" || { echo "the player does not play" >&2; exit 1; }
echo "| mapped by the player playing an MP3 | $(mapped "$pid") |"
smaps "$pid" | sort >"$work/playing.smaps"

echo
echo "## Idle resident memory by mapping: the player less the bare window"
echo
echo "| mapping | player, MiB | bare window, MiB | more, MiB |"
echo "|---|---|---|---|"
join -a1 -a2 -e0 -o 0,1.2,2.2 "$work/player.smaps" "$work/bare.smaps" |
    awk '{ d = $2 - $3; if (d > 102 || d < -102) printf "%s %.1f %.1f %.1f\n", $1, $2 / 1024, $3 / 1024, d / 1024 }' |
    sort -k4,4 -gr | awk '{ printf "| %s | %s | %s | %s |\n", $1, $2, $3, $4 }'
awk '{ s += $2 } END { printf "| all | %.1f |", s / 1024 }' "$work/player.smaps"
awk '{ s += $2 } END { printf " %.1f | |\n", s / 1024 }' "$work/bare.smaps"

echo
echo "## Resident memory while playing the MP3"
echo
echo "| part | MiB |"
echo "|---|---|"
awk 'FNR == NR { if ($6 ~ /\.so/) { n = $6; sub(/.*\//, "", n); sub(/\.so.*/, "", n); lib[n] = 1 }; next }
     { if ($1 in lib) l += $2; else if ($1 == "[anonymous]" || $1 == "[heap]") a += $2; else o += $2 }
     END { printf "| the shared libraries'"'"' pages | %.1f |\n| anonymous memory and the heap | %.1f |\n| the rest (fonts, stacks, files) | %.1f |\n", l / 1024, a / 1024, o / 1024 }' \
    "/proc/$pid/maps" "$work/playing.smaps"

# Per thread: nanoseconds on a CPU (schedstat) and context switches, at the start and the end.
sample() {
    for task in /proc/"$1"/task/*; do
        tid=${task##*/}
        name=$(tr ' ' '_' <"$task/comm")
        ticks=$(awk '{ print $1 }' "$task/schedstat" 2>/dev/null) || continue
        switches=$(awk '/ctxt_switches/ { s += $2 } END { print s }' "$task/status" 2>/dev/null) || continue
        echo "$tid $name $ticks $switches"
    done | sort
}
sample "$pid" >"$work/before"
sleep "$seconds"
sample "$pid" >"$work/after"
plays "$pid" || { echo "the player stopped playing" >&2; exit 1; }
stop "$pid"

echo
echo "## Threads while playing the MP3 ($seconds s)"
echo
echo "| thread | share of the player's CPU | % of a core | wake-ups a second |"
echo "|---|---|---|---|"
join "$work/before" "$work/after" | awk -v s="$seconds" '
    { name[NR] = $2; t[NR] = $6 - $3; w[NR] = $7 - $4; all += t[NR] }
    END { for (i = 1; i <= NR; ++i)
              printf "%s %.1f %.2f %.1f\n", name[i], all ? 100 * t[i] / all : 0,
                     100 * t[i] / 1e9 / s, w[i] / s }' |
    sort -k2,2 -gr | awk '{ printf "| %s | %s %% | %s | %s |\n", $1, $2, $3, $4 }'
