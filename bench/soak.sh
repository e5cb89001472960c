#!/usr/bin/env bash
# A soak run: the real player, in random play mode over a list of very short files, changes
# track at the end of each file until it has done CHANGES track changes; its memory (RSS),
# open file descriptors and threads are taken after a warm-up and at the end, and every
# STEP changes in between. Runs in a private session (tools/headless-session). Not part of
# ./test: it takes a quarter of an hour or more.
#
#   bench/soak.sh        CHANGES (default 1000), WARMUP (default 50), STEP (default 100),
#                        FILES (default 40), BUILD_DIR (default build/); SMAPS (a
#                        folder) keeps the player's /proc/PID/smaps at each point
#
# Track changes are counted from the desktop's media controls (the track id, which is the
# list index, as playerctl follows it): a random pick of the track that just ended is no
# change there, so the count is a lower bound of the player's changes.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
changes=${CHANGES:-1000}
warmup=${WARMUP:-50}
step=${STEP:-100}
files=${FILES:-40}
[ -x "$build/zirbel/zirbel" ] || { echo "build the player first (tools/build)" >&2; exit 1; }

work=$(mktemp -d)
session=$work/session
player=
follower=
cleanup() {
    [ -n "$follower" ] && kill "$follower" 2>/dev/null || true
    [ -n "$player" ] && kill -9 "$player" 2>/dev/null || true
    "$root/tools/headless-session" stop "$session" >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT
while IFS= read -r line; do export "${line?}"; done < <("$root/tools/headless-session" start "$session" $$)

# Short files in the formats people play, 0.2 s to 0.6 s long; a few are videos, which
# open and close the video window on every change.
media=$work/media
mkdir -p "$media"
formats=(mp3 ogg wav flac m4a mp3 ogg mp4)
for i in $(seq 0 $((files - 1))); do
    ext=${formats[$((i % ${#formats[@]}))]}
    length=0.$((2 + i % 5))
    out=$(printf '%s/%02d.%s' "$media" "$i" "$ext")
    if [ "$ext" = mp4 ]; then
        ffmpeg -nostdin -hide_banner -loglevel error \
            -f lavfi -i "testsrc=duration=$length:size=160x120:rate=25" \
            -f lavfi -i "sine=frequency=$((300 + 20 * i)):duration=$length" \
            -pix_fmt yuv420p -shortest "$out"
    else
        ffmpeg -nostdin -hide_banner -loglevel error \
            -f lavfi -i "sine=frequency=$((300 + 20 * i)):duration=$length:sample_rate=44100" \
            -ac 2 "$out"
    fi
    echo "$out"
done >"$media/soak.m3u"

prog=$work/prog
cp -r "$build/zirbel" "$prog"
rm -f "$prog/option.ini" "$prog/list.m3u" "$prog/lyric.rml"
# Random play mode, the volume low.
printf '[volume]\r\nbar2=6000\r\n[round]\r\nimage1(12)=3\r\n' >"$prog/option.ini"

"$prog/zirbel" "$media/soak.m3u" >"$work/player.log" 2>&1 &
player=$!

# The player's track ids, one line per change.
ids=$work/ids
for _ in $(seq 100); do
    playerctl --player=zirbel status >/dev/null 2>&1 && break
    sleep 0.1
done
playerctl --player=zirbel --follow metadata mpris:trackid >"$ids" 2>/dev/null &
follower=$!

counted() {
    local n
    n=$(grep -c . "$ids" 2>/dev/null) || true
    echo "${n:-0}"
}
alive() { kill -0 "$player" 2>/dev/null || { echo "the player ended" >&2; cat "$work/player.log" >&2; exit 1; }; }
rss_kib() { awk '/^VmRSS:/{print $2}' "/proc/$player/status"; }
fds() { find "/proc/$player/fd" -mindepth 1 -maxdepth 1 | wc -l; }
threads() { find "/proc/$player/task" -mindepth 1 -maxdepth 1 | wc -l; }
wait_for() {  # wait_for N: until N changes are counted; fails when none comes for 30 s
    local last quiet=0
    last=$(counted)
    while [ "$(counted)" -lt "$1" ]; do
        alive
        sleep 1
        if [ "$(counted)" = "$last" ]; then
            quiet=$((quiet + 1))
            [ $quiet -lt 30 ] || { echo "no track change for 30 s at $last" >&2; exit 1; }
        else
            quiet=0
            last=$(counted)
        fi
    done
}

# The figures move with what plays at the moment (a video holds its window's output and
# threads, a file being opened holds its descriptor), so each point is five samples a
# second apart, over several tracks: the smallest and the largest of them.
sample() {  # sample -> "rss_min rss_max fds_min fds_max threads_min threads_max"
    local r f t i
    r=() f=() t=()
    for i in 1 2 3 4 5; do
        alive
        r+=("$(rss_kib)") f+=("$(fds)") t+=("$(threads)")
        [ "$i" = 5 ] || sleep 1
    done
    range() { printf '%s\n' "$@" | sort -n | sed -n '1p;$p' | paste -sd' '; }
    echo "$(range "${r[@]}") $(range "${f[@]}") $(range "${t[@]}")"
}
row() {  # row CHANGES SAMPLE
    local s
    read -ra s <<<"$2"
    printf '%8s %9s-%-9s %3s-%-3s %3s-%-3s %8s\n' "$1" "${s[0]}" "${s[1]}" "${s[2]}" "${s[3]}" \
        "${s[4]}" "${s[5]}" $(($(date +%s) - start))
}

echo "player pid: $player"
start=$(date +%s)
wait_for "$warmup"
printf 'load at start: %s\n' "$(uptime | sed 's/.*load average: //')"
printf '%8s %19s %7s %7s %8s\n' changes 'rss KiB (min-max)' fds threads seconds
at=$(counted)
first=$(sample)
row "$at" "$first"
[ -z "${SMAPS:-}" ] || { mkdir -p "$SMAPS"; cp "/proc/$player/smaps" "$SMAPS/smaps-$at"; }
next=$((warmup + step))
last=$first
while [ "$next" -le $((warmup + changes)) ]; do
    wait_for "$next"
    at=$(counted)
    last=$(sample)
    row "$at" "$last"
    [ -z "${SMAPS:-}" ] || cp "/proc/$player/smaps" "$SMAPS/smaps-$at"
    next=$((next + step))
done
printf 'load at end: %s\n' "$(uptime | sed 's/.*load average: //')"
read -ra a <<<"$first"
read -ra b <<<"$last"
printf 'changes after the warm-up: %s (at least); RSS growth: %s KiB (smallest samples), %s KiB (largest)\n' \
    $((at - warmup)) $((b[0] - a[0])) $((b[1] - a[1]))
printf 'fds: %s-%s -> %s-%s; threads: %s-%s -> %s-%s\n' "${a[2]}" "${a[3]}" "${b[2]}" "${b[3]}" \
    "${a[4]}" "${a[5]}" "${b[4]}" "${b[5]}"

kill -TERM "$player"
for _ in $(seq 100); do kill -0 "$player" 2>/dev/null || break; sleep 0.1; done
wait "$player" && status=0 || status=$?
player=
echo "player's exit status: $status"
