#!/usr/bin/env bash
# The tag rewrite on large files against a copy of the same file: wall time and peak
# memory of writeId3 (build/bench/bench_rewrite) and of cp, several runs each.
#
#   bench/rewrite_bench.sh [SIZE_MB...]        (default: 200)
#
# RUNS (default 5) runs of each, alternating; BUILD_DIR (default build/) holds the tool.
# Each file is a real MP3 start (ffmpeg's ID3v2.3 tag with its padding, then MPEG frames)
# whose frames are repeated up to SIZE_MB, ended by an ID3v1 block; it need not play.
# The files go to a folder under TMPDIR (default /tmp) that is removed at the end.
#
# The rewrite makes its new file durable (fsync) before it renames it over the old one;
# plain cp leaves its data in the page cache. So cp is timed twice: alone, and followed
# by `sync FILE` (the same fsync), which is the fair comparison. Both files are in the
# page cache when read (warm runs).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
runs=${RUNS:-5}
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(200)

cmake --build "$build" --target bench_rewrite >/dev/null
tool=$build/bench/bench_rewrite
[ -x /usr/bin/time ] || { echo "GNU time is missing: run tools/install-deps" >&2; exit 1; }

tmp=${TMPDIR:-/tmp}
largest=$(printf '%s\n' "${sizes[@]}" | sort -n | tail -1)
# The source, its copy and the rewrite's temporary file exist at the same time.
needed_kib=$(((largest * 3 + 64) * 1024))
free_kib=$(df -Pk "$tmp" | awk 'NR == 2 { print $4 }')
echo "free space in $tmp: $((free_kib / 1024)) MiB, needed: $((needed_kib / 1024)) MiB"
[ "$free_kib" -gt "$needed_kib" ] || { echo "not enough space in $tmp" >&2; exit 1; }

work=$(mktemp -d "$tmp/zirbel-rewrite.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The frames of a 10 s tone, and the tag area (header, frames, padding) in front of them.
ffmpeg -y -loglevel error -f lavfi -i sine=frequency=440:duration=10:sample_rate=44100 -ac 2 \
    -b:a 128k -id3v2_version 3 -metadata title="Benchmark 基准" -metadata artist=Zirbel \
    "$work/tone.mp3"
tag_end=$(/usr/bin/python3 -c '
import sys
b = open(sys.argv[1], "rb").read(10)
print(10 + (b[6] << 21 | b[7] << 14 | b[8] << 7 | b[9]))' "$work/tone.mp3")
head -c "$tag_end" "$work/tone.mp3" >"$work/head.bin"
tail -c +"$((tag_end + 1))" "$work/tone.mp3" >"$work/frames.bin"
# A block of about 8 MiB: the 10 s of frames repeated whole.
for _ in $(seq 1 $(((8 << 20) / $(stat -c %s "$work/frames.bin")))); do
    cat "$work/frames.bin"
done >"$work/block.bin"
printf 'TAG%-30s%-30s%-30s%-4s%-30s\x0d' "Benchmark" "Zirbel" "Album" "2026" "" >"$work/v1.bin"

# timed KIND COMMAND... appends "KIND seconds peak_rss_kib" to $work/results
timed() {
    local kind=$1
    shift
    local start end
    start=$(date +%s%N)
    /usr/bin/time -f '%M' -o "$work/rss" "$@" >"$work/out"
    end=$(date +%s%N)
    echo "$kind $(((end - start) / 1000000)) $(cat "$work/rss")" >>"$work/results"
}

median() { # median KIND: the median time in ms
    awk -v kind="$1" '$1 == kind { print $2 }' "$work/results" | sort -n |
        awk '{ t[NR] = $1 } END { print (NR % 2) ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2 }'
}

summary() { # summary KIND: median and range of the time, largest peak RSS
    awk -v kind="$1" -v median="$(median "$1")" '
        $1 == kind { if (n++ == 0 || $2 < low) low = $2; if ($2 > high) high = $2; if ($3 > rss) rss = $3 }
        END { printf "%7.0f ms median (%d..%d ms), peak RSS %6.1f MiB", median, low, high, rss / 1024 }
    ' "$work/results"
}

for size in "${sizes[@]}"; do
    file=$work/big.mp3
    {
        cat "$work/head.bin"
        block=$(stat -c %s "$work/block.bin")
        for _ in $(seq 1 $((((size << 20) + block - 1) / block))); do cat "$work/block.bin"; done
        cat "$work/v1.bin"
    } >"$file"
    : >"$work/results"
    echo
    echo "== $(($(stat -c %s "$file") / 1048576)) MiB file, $runs runs each (warm page cache)"
    cp "$file" "$work/copy.mp3" && rm "$work/copy.mp3" # warm-up: the source in the cache
    for run in $(seq 1 "$runs"); do
        timed cp cp "$file" "$work/copy.mp3"
        rm "$work/copy.mp3"
        # shellcheck disable=SC2016 # the inner shell expands its own arguments
        timed cp+sync sh -c 'cp "$1" "$2" && sync "$2"' sh "$file" "$work/copy.mp3"
        rm "$work/copy.mp3"
        timed rewrite "$tool" "$file"
        echo "  run $run: $(cat "$work/out")"
        # The writeId3 call alone, as the tool measures it, without starting the process.
        sed -n 's/.*rewrite_s=\([0-9.]*\) peak_rss_kib=\([0-9]*\).*/call \1 \2/p' "$work/out" |
            awk '{ printf "%s %d %s\n", $1, $2 * 1000, $3 }' >>"$work/results"
    done
    printf '  %-17s %s\n' cp "$(summary cp)" cp+sync "$(summary cp+sync)" \
        "bench_rewrite" "$(summary rewrite)" "  writeId3 call" "$(summary call)"
    awk -v r="$(median rewrite)" -v w="$(median call)" -v c="$(median cp+sync)" \
        -v p="$(median cp)" 'BEGIN {
            printf "  bench_rewrite / (cp+sync) = %.2f, bench_rewrite / cp = %.2f\n", r / c, r / p
            printf "  writeId3 call / (cp+sync) = %.2f, writeId3 call / cp = %.2f\n", w / c, w / p
        }'
    rm -f "$file"
done
