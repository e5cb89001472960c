#!/usr/bin/env bash
# Builds the fuzz targets of bench/fuzz/ (clang, libFuzzer, AddressSanitizer, UBSan) into a
# build folder of their own and runs each for SECONDS on its corpus, then prints the
# seconds each target really ran (less than asked when a finding stopped it), executions,
# peak memory and crashes of every target.
#
#   bench/fuzz.sh SECONDS [TARGET...]     targets: id3v2 id3v1 lrc listfile ini skinini
#                                          region handoff decoding mimeapps (default: all)
#
# FUZZ_JOBS=2 runs two targets at a time (default 1; each target uses one core).
# FUZZ_BUILD_DIR chooses the build folder (default build-fuzz/). In it:
#   seeds/TARGET/     a few inputs made afresh on every run (ffmpeg-tagged MP3s, LRC, M3U,
#                     INI, region records, hand-off messages, mimeapps.list)
#   corpus/TARGET/    the corpus libFuzzer grows; kept between runs
#   crashes/TARGET/STAMP/  what a run found (crash-*, leak-*, timeout-*, oom-*)
#   logs/TARGET-STAMP.log  libFuzzer's output
set -euo pipefail

usage="usage: bench/fuzz.sh SECONDS [id3v2|id3v1|lrc|listfile|ini|skinini|region|handoff|decoding|mimeapps ...]"
if [ $# -lt 1 ] || ! [[ $1 =~ ^[0-9]+$ ]]; then
    echo "$usage" >&2
    exit 2
fi
seconds=$1
shift
all=(id3v2 id3v1 lrc listfile ini skinini region handoff decoding mimeapps)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${all[@]}")
for t in "${targets[@]}"; do
    [[ " ${all[*]} " == *" $t "* ]] || { echo "unknown target: $t" >&2; echo "$usage" >&2; exit 2; }
done
jobs=${FUZZ_JOBS:-1}

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(mkdir -p "${FUZZ_BUILD_DIR:-$root/build-fuzz}" && cd "${FUZZ_BUILD_DIR:-$root/build-fuzz}" && pwd)

"$root/tools/install-deps" fuzz
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root/bench/fuzz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_COMPILER=clang++ >/dev/null
fi
cmake --build "$build" -j2 --target "${targets[@]/#/fuzz_}"

# Seeds: small real inputs, made here so that none is kept in the repository.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tone() { # tone FILE EXTRA-FFMPEG-ARGUMENTS...
    local out=$1
    shift
    ffmpeg -y -loglevel error -f lavfi -i sine=frequency=440:duration=0.1:sample_rate=8000 \
        -ac 1 -b:a 8k "$@" "$out"
}
seed_id3() {
    local dir=$build/seeds/$1
    rm -rf "$dir" && mkdir -p "$dir"
    tone "$dir/v23-utf16.mp3" -id3v2_version 3 -write_id3v1 1 -metadata title="标题 Title" \
        -metadata artist=Artist -metadata album="专辑" -metadata date=2001 \
        -metadata track=3/9 -metadata genre="(13)Pop" -metadata comment=Comment
    tone "$dir/v24-utf8.mp3" -id3v2_version 4 -metadata title="标题" -metadata artist=Artist \
        -metadata genre=Rock
    tone "$dir/untagged.mp3" -id3v2_version 0
}
seed_lrc() {
    local dir=$build/seeds/lrc
    rm -rf "$dir" && mkdir -p "$dir"
    printf '[ti:Song]\r\n[ar:Singer]\r\n[al:Album]\r\n[offset:0]\r\n[00:01.00]a\r\n[00:05]b\r\n[00:10]x\r\n[00:12]\r\n[00:15][01:30]chorus\r\n[01:02.50]x\r\n[01:02.10]y\r\n[0:1]short\r\n[00:01.000]long\r\n' \
        >"$dir/song.lrc"
    printf '\xef\xbb\xbf[ti:歌名]\n[ar:歌手]\n[00:01.00]第一行\n[00:03.50]第二行 [with] bracket\n' \
        >"$dir/utf8.lrc"
    printf '[ti:歌名]\r\n[00:02.00]第一行\r\n[00:01.00]先\r\n' | iconv -f UTF-8 -t GB18030 \
        >"$dir/gb18030.lrc"
    printf 'text before [00:01]open [ never closed' >"$dir/unclosed.lrc"
}
seed_listfile() {
    local dir=$build/seeds/listfile
    rm -rf "$dir" && mkdir -p "$dir"
    # The fuzz target's folder holds a.mp3, b.MP3, 歌曲.mp3, .hidden.mp3, folder.mp3/,
    # nested.m3u (naming list.m3u, the fuzzed list, back) and self.m3u.
    printf '#EXTM3U\r\na.mp3\r\n\r\nb.MP3\r\nmissing.mp3\r\nfolder.mp3\r\n.hidden.mp3\r\n' \
        >"$dir/plain.m3u"
    printf 'nested.m3u\r\nself.m3u\r\nlist.m3u\r\nNESTED.M3U\r\na.mp3\r\n' >"$dir/nested.m3u"
    printf 'a.mp3\0tail\r\n*.mp3\r\n?.mp3\r\na.mp3\nb.MP3\r\n' >"$dir/nul-wildcard-lf.m3u"
    printf '歌曲.mp3\r\n' | iconv -f UTF-8 -t GB18030 >"$dir/gb18030.m3u"
}

seed_dir() { # seed_dir TARGET: an empty seed folder
    rm -rf "$build/seeds/$1" && mkdir -p "$build/seeds/$1"
    echo "$build/seeds/$1"
}
seed_ini() {
    local dir
    dir=$(seed_dir ini)
    cp "$root/data/option.ini" "$dir/option.ini"
    # CONTENT \x01 SECTION \x01 KEY \x01 VALUE: the section and key the target writes.
    printf '[Window]\r\n Left = 1200 \r\n;top=1\r\nTop="15"\r\n[window]\r\ntop=2\r\n\x01window\x01TOP\x01 3885.5' \
        >"$dir/case-and-blanks.ini"
    printf '[skin]\nlogo=Linen\n\n[list]\nlist=0,1,2\n\x01lyric\x01fontname\x01文泉驿' >"$dir/lf-new-section.ini"
    { printf '[options]\r\ntext='; printf 'a%.0s' $(seq 126); printf '中\r\n[options\r\nkey\r\n=x\r\n'; } \
        | iconv -f UTF-8 -t GB18030 >"$dir/long-value.ini"
    printf '[a]\r\nk=x\0y\r\n[b]\r\nk=""\r\n\x01b\x01k\x01"quoted"' >"$dir/nul-quotes.ini"
}
seed_skinini() {
    local dir
    dir=$(seed_dir skinini)
    cp "$root/skins/Linen/skin.ini" "$dir/linen.ini"
    printf '[label]\r\nlabel0=1e3,-15,16,0,,yes\r\nlabel1=,,15,9.5,Face,1\r\n[bar]\r\nbar0=1,2\r\nbar1=nan,inf,-0,0x10,1 0,,7\r\n[himage]\r\nhimage=150\r\n' \
        >"$dir/odd-fields.ini"
}
seed_region() {
    local dir
    dir=$(seed_dir region)
    # Records (x1 x2 y1 y2, 16-bit little-endian) of a ring 4 pixels wide, then the
    # parameters the target takes from the end: format, inside colour, size, place.
    printf '\x00\x00\x04\x00\x00\x00\x01\x00\x00\x00\x01\x00\x01\x00\x02\x00\x03\x00\x04\x00\x01\x00\x02\x00\x00\x00\x04\x00\x02\x00\x03\x00\x00\x00\x00\x00\x00\xff\x00\x00\x06\x06\x00' \
        >"$dir/ring.rgn"
    # Swapped edges, a record out of the bound, a cut last record.
    printf '\x05\x00\x01\x00\x03\x00\x00\x00\xff\x7f\x00\x80\x00\x80\xff\x7f\x01\x00\x02\x00\x03\x00\x04\x00\x09\x00\x07\x00\x03\x00\x00\xff\xff\x00\x01\x20\x20\x00' \
        >"$dir/odd.rgn"
}
seed_handoff() {
    local dir
    dir=$(seed_dir handoff)
    # MESSAGE, then the cuts (each two bytes), their number and whether a second start sends
    # it, read from the end.
    printf 'show\x00\x00' >"$dir/show"
    printf '/home/user/音乐/歌曲 1.mp3\x00\x01' >"$dir/path-second-start"
    printf '/tmp/a.m3u\x00\x80\x40\x00\x02\x00' >"$dir/path-in-pieces"
    printf 'relative.mp3\x00\x00' >"$dir/relative"
    printf '/bad\xff\xfeutf8\x00\x00' >"$dir/invalid-utf8"
    printf '/a\0b\x00\x00' >"$dir/nul"
    { printf '/'; head -c 4095 /dev/zero | tr '\0' 'a'; printf '\x00\x00'; } >"$dir/limit"
    { printf '/'; head -c 4096 /dev/zero | tr '\0' 'a'; printf '\x00\x00'; } >"$dir/over-limit"
}
seed_decoding() {
    local dir
    dir=$(seed_dir decoding)
    printf '\xef\xbb\xbf/音乐/a.mp3\nb.mp3\r\n' >"$dir/utf8-bom.m3u"
    printf '\xff\xfe/\x00a\x00\r\x00\n\x00' >"$dir/utf16-bom.m3u"
    printf '音乐/歌曲.mp3\r\n../上/a.mp3\r\n' | iconv -f UTF-8 -t GB18030 >"$dir/gb18030.m3u"
    printf '#EXTM3U\nfile:///music/a%%20b.mp3\nfile://host/x.mp3\nhttp://x/y.mp3\n./c.mp3\r\rd.mp3' \
        >"$dir/urls-and-ends.m3u"
    printf 'caf\xc3\xa9.mp3\n\xe9t\xe9.mp3\n' >"$dir/utf8-then-latin1.m3u"
    printf '\xc2\xa1\xc2\xa2.mp3\r\n' >"$dir/gb18030-that-is-utf8.m3u"
}
seed_mimeapps() {
    local dir
    dir=$(seed_dir mimeapps)
    # PROGRAM \ ICON \ MIMEAPPS.LIST (each name ends at a backslash and a letter), then the
    # types claimed and released, the desktop id and whether there is an icon, from the end.
    printf '/opt/zirbel/zirbel\\n/home/u/.local/share/icons/zirbel.png\\n[Added Associations]\naudio/ogg=vlc.desktop;\n\n[Default Applications]\r\naudio/mpeg=zirbel.desktop;vlc.desktop;\r\naudio/ogg = zirbel.desktop\r\nvideo/mpeg=mpv.desktop\r\n\x00\x59\x96\x01' \
        >"$dir/defaults.list"
    printf '/home/u/My "Apps"/$HOME/`x`/100%%/a\\\\b/zirbel\\n\\n[Default Applications]\naudio/flac=zirbel.desktop' \
        >"$dir/odd-program.list"
    printf '/p/zirbel\\n\\n\x01\x55\x55\x00' >"$dir/empty.list"
}

for t in "${targets[@]}"; do
    case $t in
    id3v2 | id3v1) seed_id3 "$t" ;;
    lrc) seed_lrc ;;
    listfile) seed_listfile ;;
    *) "seed_$t" ;;
    esac
done

stamp=$(date +%Y%m%d-%H%M%S)
mkdir -p "$build/logs"
run() {
    local t=$1
    local corpus=$build/corpus/$t artifacts=$build/crashes/$t/$stamp
    mkdir -p "$corpus" "$artifacts"
    # A hand-off message may be up to 4 KiB: longer inputs test the limit.
    local extra=()
    [ "$t" != handoff ] || extra=(-max_len=8192)
    # The list target rewrites a file for every input: in memory (/dev/shm) it runs ten
    # times faster than on the disk. A folder of the run's own, removed afterwards, also
    # when the target ended by a crash and could not clean up.
    local base=${TMPDIR:-/tmp}
    [ -d /dev/shm ] && [ -w /dev/shm ] && base=/dev/shm
    local tmp
    tmp=$(mktemp -d "$base/zirbel-fuzz-$t.XXXXXX")
    # How long the target really ran: a crash or a leak ends it before the time asked for.
    local started ended
    started=$(date +%s)
    TMPDIR=$tmp UBSAN_OPTIONS=print_stacktrace=1 "$build/fuzz_$t" -max_total_time="$seconds" \
        -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$artifacts/" \
        "${extra[@]}" "$corpus" "$build/seeds/$t" >"$build/logs/$t-$stamp.log" 2>&1 || true
    ended=$(date +%s)
    echo $((ended - started)) >"$build/logs/$t-$stamp.seconds"
    rm -rf "$tmp"
}

running=0
for t in "${targets[@]}"; do
    if [ "$running" -ge "$jobs" ]; then
        wait -n
        running=$((running - 1))
    fi
    echo "fuzzing $t for ${seconds} s ($build/logs/$t-$stamp.log)"
    run "$t" &
    running=$((running + 1))
done
wait

printf '\n%-9s %8s %12s %9s %8s %8s %8s  %s\n' target seconds executions 'exec/s' 'peak MB' corpus \
    crashes artifacts
for t in "${targets[@]}"; do
    log=$build/logs/$t-$stamp.log
    artifacts=$build/crashes/$t/$stamp
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
    rss=$(sed -n 's/^stat::peak_rss_mb: *//p' "$log" | tail -1)
    crashes=$(find "$artifacts" -type f | wc -l)
    corpus=$(find "$build/corpus/$t" -type f | wc -l)
    ran=$(cat "$build/logs/$t-$stamp.seconds" 2>/dev/null || echo '?')
    printf '%-9s %8s %12s %9s %8s %8s %8s  %s\n' "$t" "$ran" "${execs:-?}" "${rate:-?}" \
        "${rss:-?}" "$corpus" "$crashes" "$artifacts"
    [ "$crashes" -gt 0 ] || rmdir "$artifacts"
done
