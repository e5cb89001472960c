#!/usr/bin/env bash
# Start-up with a list: launch to the main window mapped, and the memory 1.5 s later, for a
# list of 20,000 entries with Chinese names (hard links of one 1 s MP3 in 200 folders) and
# for a list of one entry; each list given on the command line, written as Linux tools write
# lists (UTF-8, LF line ends, #EXTINF lines, paths relative to the list's folder), and as the
# saved list.m3u the player wrote at its last exit (GB18030, CR LF, full paths), which a
# start with Check8=1 opens and pauses before the window shows. Each start gets a fresh copy
# of the program folder, in a private session (tools/headless-session).
#
#   bench/startup_list_bench.sh     RUNS (default 5) per list; BUILD_DIR (default build/);
#                                   MAPWAIT (a built map watcher) or PEERS_DIR (the peer
#                                   benchmarks' folder, whose mapwait.c is built)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
runs=${RUNS:-5}
peers=${PEERS_DIR:-$root/../shared/bench-peers}
[ -x "$build/zirbel/zirbel" ] || { echo "build the player first (tools/build)" >&2; exit 1; }

# shellcheck source=bench/session.sh
. "$root/bench/session.sh"

mapwait=${MAPWAIT:-}
if [ -z "$mapwait" ]; then
    [ -f "$peers/mapwait.c" ] || { echo "set MAPWAIT or PEERS_DIR (mapwait.c)" >&2; exit 1; }
    mapwait=$work/mapwait
    gcc -O2 -o "$mapwait" "$peers/mapwait.c" -lX11
fi
start_session

media=$work/media
mkdir -p "$media"
ffmpeg -nostdin -hide_banner -loglevel error -f lavfi -i "sine=frequency=660:duration=1" \
    -ac 2 -c:a libmp3lame -b:a 128k "$media/seed.mp3"
# A shell loop spends minutes on 20,000 links on a busy machine; Python takes a second.
python3 - "$media" <<'EOF'
import os, sys
media = sys.argv[1]
with open(os.path.join(media, "all.m3u"), "w", encoding="utf-8", newline="\n") as out:
    out.write("#EXTM3U\n")
    for d in range(200):
        folder = f"专辑 {d:03d}"
        os.makedirs(os.path.join(media, folder), exist_ok=True)
        for f in range(100):
            name = f"{f:02d} - 歌曲 标题 {d:03d}{f:02d}.mp3"
            os.link(os.path.join(media, "seed.mp3"), os.path.join(media, folder, name))
            out.write(f"#EXTINF:1,歌曲 {d:03d}{f:02d}\n{folder}/{name}\n")
# The same lists as the player saves them.
for kind, count in (("all", 20000), ("one", 1)):
    with open(os.path.join(media, f"saved-{kind}.m3u"), "wb") as out:
        for i in range(count):
            d, f = divmod(i, 100)
            path = os.path.join(media, f"专辑 {d:03d}", f"{f:02d} - 歌曲 标题 {d:03d}{f:02d}.mp3")
            out.write(path.encode("gb18030") + b"\r\n")
EOF
printf '#EXTM3U\n#EXTINF:1,歌曲\n专辑 000/00 - 歌曲 标题 00000.mp3\n' > "$media/one.m3u"

rss_kb() { awk '/^VmRSS:/{print $2}' "/proc/$1/status"; }

measure() {  # measure start|saved LIST -> one line per run: "ms rss_kib"
    local how=$1 list=$2 i prog out pid ms
    for i in $(seq "$runs"); do
        prog=$work/prog-$i
        rm -rf "$prog"
        cp -r "$build/zirbel" "$prog"
        rm -f "$prog/option.ini" "$prog/list.m3u" "$prog/lyric.rml"
        local start=("$prog/zirbel" "$list")
        if [ "$how" = saved ]; then
            printf '[volume]\r\nbar2=0\r\n[check]\r\nCheck8=1\r\n' > "$prog/option.ini"
            cp "$list" "$prog/list.m3u"
            start=("$prog/zirbel")
        else
            printf '[volume]\r\nbar2=0\r\n' > "$prog/option.ini"
        fi
        out=$("$mapwait" 30 -- "${start[@]}" 2>/dev/null)
        pid=${out%% *}
        pids+=("$pid")
        ms=$(echo "$out" | awk '{print $2}')
        sleep 1.5
        echo "$ms $(rss_kb "$pid")"
        kill -TERM "$pid"
        while kill -0 "$pid" 2>/dev/null; do sleep 0.1; done
        local saved
        saved=$(grep -c . "$prog/list.m3u" || true)
        echo "  (list.m3u written at exit: $saved entries)" >&2
    done
}

median() { sort -n | awk '{a[NR]=$1} END{print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }

# One warm-up start, unmeasured: the file cache holds the libraries afterwards.
measure start "$media/one.m3u" >/dev/null 2>&1 || true

printf '| list | launch to main window mapped, median (min-max) | RSS 1.5 s after map |\n'
printf '|---|---|---|\n'
for row in "start all" "start one" "saved all" "saved one"; do
    read -r how kind <<<"$row"
    list=$media/$kind.m3u
    [ "$how" = saved ] && list=$media/saved-$kind.m3u
    rows=$(measure "$how" "$list")
    ms=$(echo "$rows" | awk '{print $1}' | median)
    lo=$(echo "$rows" | awk '{print $1}' | sort -n | head -1)
    hi=$(echo "$rows" | awk '{print $1}' | sort -n | tail -1)
    rss=$(echo "$rows" | awk '{print $2}' | median)
    case $row in
    "start all") label="20,000 entries on the command line (UTF-8, LF, relative)" ;;
    "start one") label="one entry on the command line (UTF-8, LF, relative)" ;;
    "saved all") label="20,000 entries, the saved list.m3u (Check8=1)" ;;
    "saved one") label="one entry, the saved list.m3u (Check8=1)" ;;
    esac
    printf '| %s | %s ms (%s-%s) | %.1f MiB |\n' "$label" "$ms" "$lo" "$hi" "$(awk -v k="$rss" 'BEGIN{print k / 1024}')"
done
