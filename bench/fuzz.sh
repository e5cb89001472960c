#!/usr/bin/env bash
# Builds the fuzz targets of bench/fuzz/ (clang, libFuzzer, AddressSanitizer, UBSan) into a
# build folder of their own and runs each for SECONDS on its corpus, then prints the
# executions and crashes of every target.
#
#   bench/fuzz.sh SECONDS [TARGET...]     targets: id3v2 id3v1 lrc listfile (default: all)
#
# FUZZ_JOBS=2 runs two targets at a time (default 1; each target uses one core).
# FUZZ_BUILD_DIR chooses the build folder (default build-fuzz/). In it:
#   seeds/TARGET/     a few inputs made afresh on every run (ffmpeg-tagged MP3s, LRC, M3U)
#   corpus/TARGET/    the corpus libFuzzer grows; kept between runs
#   crashes/TARGET/STAMP/  what a run found (crash-*, leak-*, timeout-*, oom-*)
#   logs/TARGET-STAMP.log  libFuzzer's output
set -euo pipefail

usage="usage: bench/fuzz.sh SECONDS [id3v2|id3v1|lrc|listfile ...]"
if [ $# -lt 1 ] || ! [[ $1 =~ ^[0-9]+$ ]]; then
    echo "$usage" >&2
    exit 2
fi
seconds=$1
shift
all=(id3v2 id3v1 lrc listfile)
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

for t in "${targets[@]}"; do
    case $t in
    id3v2 | id3v1) seed_id3 "$t" ;;
    lrc) seed_lrc ;;
    listfile) seed_listfile ;;
    esac
done

stamp=$(date +%Y%m%d-%H%M%S)
mkdir -p "$build/logs"
run() {
    local t=$1
    local corpus=$build/corpus/$t artifacts=$build/crashes/$t/$stamp
    mkdir -p "$corpus" "$artifacts"
    # The list target rewrites a file for every input: in memory (/dev/shm) it runs ten
    # times faster than on the disk. A folder of the run's own, removed afterwards, also
    # when the target ended by a crash and could not clean up.
    local base=${TMPDIR:-/tmp}
    [ -d /dev/shm ] && [ -w /dev/shm ] && base=/dev/shm
    local tmp
    tmp=$(mktemp -d "$base/zirbel-fuzz-$t.XXXXXX")
    TMPDIR=$tmp UBSAN_OPTIONS=print_stacktrace=1 "$build/fuzz_$t" -max_total_time="$seconds" \
        -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$artifacts/" \
        "$corpus" "$build/seeds/$t" >"$build/logs/$t-$stamp.log" 2>&1 || true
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

printf '\n%-9s %8s %12s %9s %8s %8s  %s\n' target seconds executions 'exec/s' corpus crashes artifacts
for t in "${targets[@]}"; do
    log=$build/logs/$t-$stamp.log
    artifacts=$build/crashes/$t/$stamp
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
    crashes=$(find "$artifacts" -type f | wc -l)
    corpus=$(find "$build/corpus/$t" -type f | wc -l)
    printf '%-9s %8s %12s %9s %8s %8s  %s\n' "$t" "$seconds" "${execs:-?}" "${rate:-?}" \
        "$corpus" "$crashes" "$artifacts"
    [ "$crashes" -gt 0 ] || rmdir "$artifacts"
done
