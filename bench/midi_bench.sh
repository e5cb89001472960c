#!/usr/bin/env bash
# MIDI playback and the desktop's media controls, measured on the real player in a private
# session (tools/headless-session: Xvfb, a PulseAudio null sink, a session bus):
#
#   1. CPU while playing a MIDI file: the player (fluidsynth rendering into libmpv) against
#      `fluidsynth -a pulseaudio` (fluidsynth's own PulseAudio driver) on the same file, and
#      what the sound server spends on each;
#   2. memory added by the soundfont: the player's resident memory playing the MIDI file against
#      playing a WAV file of the same length (libmpv and the sound stream are in both);
#   3. the media controls while idle: the player without a medium, with and without a session
#      bus, its CPU and its wake-ups (context switches) over the same time.
#
#   bench/midi_bench.sh            SECONDS (default 20) per measurement; BUILD_DIR (default build/)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
seconds=${SECONDS_PER_RUN:-20}
player=$build/zirbel/zirbel
soundfont=/usr/share/sounds/sf2/default-GM.sf2
[ -e "$soundfont" ] || soundfont=/usr/share/sounds/sf2/TimGM6mb.sf2
[ -x "$player" ] || { echo "build the player first (tools/build)" >&2; exit 1; }
command -v fluidsynth >/dev/null || { echo "fluidsynth is missing: run tools/install-deps" >&2; exit 1; }

# shellcheck source=bench/session.sh
. "$root/bench/session.sh"
start_session

# A 90 s song of some density: a piano's chords, a bass, strings and drums, 120 bpm.
python3 - "$work/song.mid" <<'EOF'
import struct, sys
events = []  # (ms, bytes)
def note(ch, key, start, length, vel=90):
    events.append((start, bytes([0x90 | ch, key, vel])))
    events.append((start + length, bytes([0x80 | ch, key, 0])))
for ch, prog in ((0, 0), (1, 33), (2, 48)):
    events.append((0, bytes([0xC0 | ch, prog])))
chords = [(60, 64, 67), (57, 60, 64), (53, 57, 60), (55, 59, 62)]
for bar in range(45):
    start = bar * 2000
    chord = chords[bar % 4]
    for beat in range(4):
        for key in chord:
            note(0, key, start + beat * 500, 450)
        note(9, 36 if beat % 2 == 0 else 38, start + beat * 500, 100, 100)
        note(9, 42, start + beat * 500 + 250, 100, 80)
    note(1, chord[0] - 24, start, 1900)
    for key in chord:
        note(2, key + 12, start, 1950, 60)
events.sort(key=lambda e: e[0])
track, at = b"\x00\xff\x51\x03\x07\xa1\x20", 0
def varlen(v):
    out = [v & 0x7F]
    v >>= 7
    while v:
        out.insert(0, 0x80 | (v & 0x7F))
        v >>= 7
    return bytes(out)
for ms, data in events:
    track += varlen(ms - at) + data
    at = ms
track += varlen(90000 - at) + b"\xff\x2f\x00"
open(sys.argv[1], "wb").write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, 500) + b"MTrk" +
                              struct.pack(">I", len(track)) + track)
EOF
ffmpeg -y -loglevel error -f lavfi -i sine=frequency=440:duration=90:sample_rate=44100 -ac 2 \
    "$work/song.wav"

hz=$(getconf CLK_TCK)
pulse_pid=$(cat "$session/pulse.pid")
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
switches() { awk '/ctxt_switches/ { s += $2 } END { print s }' "/proc/$1/status"; }
rss_kib() { awk '/^VmRSS/ { print $2 }' "/proc/$1/status"; }

# Runs a command for the measurement: warms up 3 s, then reports its CPU (% of one core), the
# sound server's CPU, its context switches per second and its resident memory. With "plays",
# the command must have a running stream on the sound server by then, and still at the end:
# a player that fails to play would measure as a cheap one.
measure() {
    local label=$1 expect=$2
    shift 2
    "$@" >/dev/null 2>&1 &
    local pid=$!
    pids+=("$pid")
    sleep 3
    if [ "$expect" = plays ] && ! plays "$pid"; then
        echo "$label: no stream of its own plays on the sound server" >&2
        exit 1
    fi
    local t0 p0 c0 t1 p1 c1
    t0=$(ticks "$pid"); p0=$(ticks "$pulse_pid"); c0=$(switches "$pid")
    sleep "$seconds"
    t1=$(ticks "$pid"); p1=$(ticks "$pulse_pid"); c1=$(switches "$pid")
    if [ "$expect" = plays ] && ! plays "$pid"; then
        echo "$label: its stream stopped during the measurement" >&2
        exit 1
    fi
    awk -v l="$label" -v t="$((t1 - t0))" -v p="$((p1 - p0))" -v c="$((c1 - c0))" \
        -v r="$(rss_kib "$pid")" -v hz="$hz" -v s="$seconds" 'BEGIN {
        printf "%-44s cpu %5.1f %%  sound server %4.1f %%  wake-ups %6.1f/s  rss %6.1f MiB\n",
            l, t * 100 / hz / s, p * 100 / hz / s, c / s, r / 1024 }'
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    sleep 1
}

folder() {
    local dir=$work/program-$1
    mkdir -p "$dir"
    cp "$player" "$dir/"
    cp -r "$build/zirbel/skins" "$dir/"
    printf '[volume]\r\nbar2=65535\r\n' >"$dir/option.ini"
    echo "$dir/zirbel"
}

echo "each figure over $seconds s after 3 s of warm-up; soundfont $soundfont"
measure "player playing the MIDI file" plays "$(folder midi)" "$work/song.mid"
measure "fluidsynth -a pulseaudio on the same file" plays fluidsynth -a pulseaudio -i -n "$soundfont" "$work/song.mid"
measure "player playing a WAV file of the same length" plays "$(folder wav)" "$work/song.wav"
measure "player idle, media controls on the bus" idle "$(folder idle)"
measure "player idle, no session bus" idle env DBUS_SESSION_BUS_ADDRESS=unix:path=$work/nobus \
    "$(folder nobus)"
