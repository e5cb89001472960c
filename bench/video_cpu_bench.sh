#!/usr/bin/env bash
# CPU of one core while a 1080p30 H.264 video with sound plays: Zirbel in its video window
# (960x540) and full screen, against mpv alone asked for the same output and decoding
# (--vo=x11 --hwdec=auto-safe). Runs in a private headless session (tools/headless-session)
# and prints a markdown table; the output each player chose comes from its own log.
# mpv itself comes with "tools/install-deps bench".
#
#   bench/video_cpu_bench.sh [build-dir]      (default: build)
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
"$here/tools/install-deps" bench
win=${WIN:-15}   # seconds sampled
lead=${LEAD:-4}  # seconds before sampling starts
root=$here
# shellcheck source=bench/session.sh
. "$root/bench/session.sh"
start_session

clip=$work/clip1080.mp4
ffmpeg -loglevel error -y -f lavfi -i "testsrc2=size=1920x1080:rate=30" -f lavfi \
    -i "sine=frequency=440:sample_rate=44100" -t $((lead + win + 20)) -c:v libx264 -preset veryfast \
    -pix_fmt yuv420p -c:a aac "$clip"

tck=$(getconf CLK_TCK)
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# CPU % of one core used by a process over the sampling window.
sample() {
    local pid=$1 a b
    a=$(ticks "$pid")
    sleep "$win"
    b=$(ticks "$pid")
    awk -v d=$((b - a)) -v t="$tck" -v w="$win" 'BEGIN { printf "%.1f", d * 100 / (t * w) }'
}
window_of() { # the visible window with that role of a process
    local pid=$1 role=$2 id
    for _ in $(seq 100); do
        for id in $(xdotool search --onlyvisible --pid "$pid" "" 2>/dev/null); do
            xprop -id "$id" WM_WINDOW_ROLE 2>/dev/null | grep -q "\"$role\"" && { echo "$id"; return; }
        done
        sleep 0.1
    done
    return 1
}

# Zirbel, from a copy of its program folder.
cp -r "$build/zirbel" "$work/zirbel"
rm -f "$work/zirbel/option.ini" "$work/zirbel/list.m3u"
printf '[check]\r\nCheck6=1\r\n[volume]\r\nbar2=65535\r\n' >"$work/zirbel/option.ini"
"$work/zirbel/zirbel" "$clip" 2>"$work/zirbel.log" &
zpid=$!
pids+=("$zpid")
video=$(window_of "$zpid" videoWindow)
xdotool windowsize "$video" 960 540
sleep "$lead"
z_window=$(sample "$zpid")
xdotool windowfocus --sync "$video" key Escape
sleep "$lead"
z_full=$(sample "$zpid")
kill "$zpid"; wait "$zpid" 2>/dev/null || true
z_vo=$(grep -o 'video output: [a-z0-9]* hardware decoding: [a-z0-9-]*' "$work/zirbel.log" | tail -1)

# mpv alone, the same outputs, a window of the same size and then full screen.
mpv_run() {
    mpv --no-config --vo=x11 --hwdec=auto-safe --ao=pulse "$@" "$clip" >"$work/mpv.log" 2>&1 &
    mpid=$!
    pids+=("$mpid")
    sleep "$lead"
    sample "$mpid"
    kill "$mpid"; wait "$mpid" 2>/dev/null || true
}
m_window=$(mpv_run --geometry=960x540+0+0)
m_vo=$(grep -o 'VO: \[[a-z0-9]*\]' "$work/mpv.log" | head -1)
m_full=$(mpv_run --fs)

echo "| 1080p30 H.264 with sound | Zirbel | mpv alone |"
echo "|---|---|---|"
echo "| in a 960x540 window | $z_window % | $m_window % |"
echo "| full screen ($(xdpyinfo 2>/dev/null | awk '/dimensions/ {print $2}')) | $z_full % | $m_full % |"
echo "| output chosen | ${z_vo:-?} | ${m_vo:-?} |"
