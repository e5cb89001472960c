#!/usr/bin/env bash
# The whole performance table against the peer players in one run: start to the first window
# mapped (empty and with a saved one-entry list), idle memory, CPU and memory while playing,
# a 20,000-entry list and folder, and Play to the first sound reaching the sound server; for
# Zirbel, a bare frameless Qt window (the floor of a start), Audacious with its skinned
# interface, Qmmp and mpv. Every start runs in its own private session (Xvfb, PulseAudio with
# a null sink, session bus, fresh HOME) of the peer benchmarks' lib.sh, with their map
# watcher; Zirbel runs from a fresh copy of the program folder each time.
#
#   bench/peers.sh [OUT.md]
#
# Environment: PEERS_DIR (the peer benchmarks, default ../shared/bench-peers beside the
# checkout), BUILD_DIR (default build/, with zirbel, bench_barewindow and bench_firstsound
# built), RUNS (timed starts, 7), PLAY_RUNS (3), PL_RUNS (3), SOUND_RUNS (7),
# QMMP_PL_RUNS (1: Qmmp reads every file's tags before it is idle, minutes on a busy machine),
# PEERBENCH_WORK (a work folder to reuse media, tree and templates). The peers are installed
# with apt-get by lib.sh. Raw figures are left in $PEERBENCH_WORK/results/.
# STARTS_ONLY=1 runs only the starts of Zirbel (empty and with the saved list) and the bare
# window (no peer installed) and prints their figures; ZIRBEL_OTHER=FOLDER adds the program folder of another build as
# "zirbel-other", started in the same rounds, to compare two builds on a noisy machine.
# PLAYING_ONLY=1 runs only Zirbel's playing CPU and its Play and launch to the first sound
# (no peer installed), with ZIRBEL_OTHER in the same rounds, and prints their figures.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${BUILD_DIR:-$root/build}" && pwd)
PEERS_DIR=${PEERS_DIR:-$root/../shared/bench-peers}
# shellcheck source=/dev/null
source "$PEERS_DIR/lib.sh" || exit 1
RUNS=${RUNS:-7}
PLAY_RUNS=${PLAY_RUNS:-3}
PL_RUNS=${PL_RUNS:-3}
SOUND_RUNS=${SOUND_RUNS:-7}
QMMP_PL_RUNS=${QMMP_PL_RUNS:-1}
OUT=$WORK/results
OUTMD=${1:-$OUT/table.md}
mkdir -p "$OUT"
for tool in zirbel/zirbel bench/bench_barewindow bench/bench_firstsound; do
    [ -x "$build/$tool" ] || { log "build $tool first"; exit 1; }
done
BARE=$build/bench/bench_barewindow
FIRSTSOUND=$build/bench/bench_firstsound

STARTS_ONLY=${STARTS_ONLY:-0}
PLAYING_ONLY=${PLAYING_ONLY:-0}
ZIRBEL_OTHER=${ZIRBEL_OTHER:-}
# Modes that need no peer.
ZIRBEL_ALONE=0
{ [ "$STARTS_ONLY" = 1 ] || [ "$PLAYING_ONLY" = 1 ]; } && ZIRBEL_ALONE=1
base_pkgs
[ "$ZIRBEL_ALONE" = 1 ] || need_pkgs socat audacious audacious-plugins qmmp mpv
build_mapwait
make_media
make_tree

# ---------- Zirbel's program folders ----------------------------------------------------
# empty: the option.ini a build lays beside the program (full volume, the list kept) and no
# list; list: the saved list holds the 60 s MP3, which start-up opens and pauses once the
# window shows. Both are then started and quit once (settle_folder below).
ZB=$WORK/zirbel
rm -rf "$ZB"
mkdir -p "$ZB"
cp -r "$build/zirbel" "$ZB/empty"
cp "$root/data/option.ini" "$ZB/empty/option.ini"
rm -f "$ZB/empty/list.m3u" "$ZB/empty/lyric.rml"
cp -r "$ZB/empty" "$ZB/list"
printf '%s\r\n' "$MP3" >"$ZB/list/list.m3u"
if [ -n "$ZIRBEL_OTHER" ]; then
    cp -r "$ZIRBEL_OTHER" "$ZB/other"
    cp "$root/data/option.ini" "$ZB/other/option.ini"
    rm -f "$ZB/other/list.m3u" "$ZB/other/lyric.rml"
    cp -r "$ZB/other" "$ZB/other-list"
    printf '%s\r\n' "$MP3" >"$ZB/other-list/list.m3u"
fi

# Each folder as a user has it after one start and quit, as the peers' default-settings
# templates are made: the first start and its exit write what a new option.ini lacks (the
# skin, the window's place, the saved state), which every later start finds there.
settle_folder() { # settle_folder DIR
    local pid
    session_up "settle-${1##*/}" "" || return 1
    $MAPWAIT 30 -- "$1/zirbel" >"$SESS/map.out" 2>"$SESS/app.log"
    read -r pid _ <"$SESS/map.out"
    T0=$(now_ms)
    IDLE_WIN=1 wait_idle "$pid" 20 >/dev/null
    kill_pid "$pid" 10
    session_down
}
for folder in "$ZB"/*; do
    settle_folder "$folder"
done

# The program folder of one run, fresh from its template: the exit of the run before writes
# option.ini and list.m3u.
zirbel_copy() { # zirbel_copy empty|list -> sets ZIRBEL_BIN
    rm -rf "$ZB/run"
    cp -r "$ZB/$1" "$ZB/run"
    ZIRBEL_BIN=$ZB/run/zirbel
}

# Peer ids beyond lib.sh's: bare (the floor), zirbel-list, aud-skins-list, qmmp-list (the
# saved one-entry list), mpv-engine (mpv without a window).
cmd_for() { # cmd_for ID [files...] -> sets CMD
    local id=$1
    shift
    case $id in
    bare) CMD=("$BARE") ;;
    zirbel) zirbel_copy empty && CMD=("$ZIRBEL_BIN" "$@") ;;
    zirbel-list) zirbel_copy list && CMD=("$ZIRBEL_BIN" "$@") ;;
    zirbel-other) zirbel_copy other && CMD=("$ZIRBEL_BIN" "$@") ;;
    zirbel-other-list) zirbel_copy other-list && CMD=("$ZIRBEL_BIN" "$@") ;;
    aud-skins-list) peer_cmd aud-skins "$@" ;;
    qmmp-list) peer_cmd qmmp "$@" ;;
    mpv-engine) CMD=(mpv --no-video --ao=pulse --no-terminal "$@") ;;
    *) peer_cmd "$id" "$@" ;;
    esac
}
quit_for() { # quit_for ID PID
    case $1 in
    aud-*) peer_quit aud-skins "$2" ;;
    qmmp*) peer_quit qmmp "$2" ;;
    *) kill_pid "$2" 10 ;;
    esac
}
template_for() {
    case $1 in
    bare | zirbel*) echo "" ;;
    mpv-engine) echo "$TEMPLATES/mpv" ;;
    *) echo "$TEMPLATES/$1" ;;
    esac
}

# A peer's default-settings HOME with the 60 s MP3 as its saved playlist.
make_list_template() { # make_list_template BASE
    local base=$1 out=$TEMPLATES/$1-list pid
    [ -f "$out.done" ] && return 0
    make_template "$base"
    session_up "tmpl-$base-list" "$TEMPLATES/$base" || return 1
    peer_cmd "$base-e" "$MP3"
    $MAPWAIT 30 -- "${CMD[@]}" >"$SESS/map.out" 2>"$SESS/app.log"
    read -r pid _ <"$SESS/map.out"
    T0=$(now_ms)
    IDLE_WIN=1 wait_idle "$pid" 20 >/dev/null
    peer_quit "$base" "$pid"
    rm -rf "$out"
    mkdir -p "$out"
    cp -a "$HOME/." "$out/"
    rm -rf "$out/.config/pulse"
    session_down
    touch "$out.done"
}

# CPU time of all of a process's threads so far, in ms (the scheduler's own count, in ns).
cpu_ms() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s+=$1} END{printf "%.1f", s/1e6}'; }
# The shared libraries a process has mapped.
nlibs() { awk '$6 ~ /\.so/ {print $6}' /proc/"$1"/maps 2>/dev/null | sort -u | wc -l; }

# ---------- start to window, idle memory ----------------------------------------------
# On a machine that other work keeps busy, the wall time to the window is mostly the wait for
# a core; the CPU time the process spent until then is the steadier figure.
one_start() { # one_start ID -> "map_ms settle_ms rss_kb pss_kb threads cpu_ms_at_map libs"
    local id=$1 pid map r cpu
    session_up "start-$id" "$(template_for "$id")" || return 1
    cmd_for "$id"
    $MAPWAIT 30 -- "${CMD[@]}" >"$SESS/map.out" 2>"$SESS/app.log"
    T0=$(now_ms)
    read -r pid map _ <"$SESS/map.out"
    cpu=$(cpu_ms "$pid")
    if [ "$map" = TIMEOUT ] || [ "$map" = EXITED ]; then
        log "$id: no window ($map)"
        kill_pid "$pid"
        session_down
        echo "NA NA NA NA NA NA NA"
        return
    fi
    r=$(IDLE_WIN=1 wait_idle "$pid" 15)
    echo "$map $((${r%% *} + ${map%.*})) $(rss_kb "$pid") $(pss_kb "$pid") $(nthreads "$pid") $cpu $(nlibs "$pid")"
    quit_for "$id" "$pid"
    session_down
}

# ---------- playing -------------------------------------------------------------------
one_play() { # one_play ID -> "cpu_pct rss_kb", or NA when no stream played at both ends
    local id=$1 pid s1 s2 c1 c2 t1 t2
    session_up "play-$id" "$(template_for "$id")" || return 1
    cmd_for "$id" "$MP3"
    if [ "$id" = mpv-engine ]; then
        "${CMD[@]}" >"$SESS/app.log" 2>&1 &
        pid=$!
    else
        $MAPWAIT 30 -- "${CMD[@]}" >"$SESS/map.out" 2>"$SESS/app.log"
        read -r pid _ <"$SESS/map.out"
    fi
    sleep "${LEAD:-5}"
    s1=$(pactl list short sink-inputs | wc -l)
    c1=$(cpu_ticks "$pid")
    t1=$(now_ms)
    sleep "${WIN:-20}"
    s2=$(pactl list short sink-inputs | wc -l)
    c2=$(cpu_ticks "$pid")
    t2=$(now_ms)
    if [ "$s1" -gt 0 ] && [ "$s2" -gt 0 ]; then
        awk -v c=$((c2 - c1)) -v hz="$CLK_TCK" -v ms=$((t2 - t1)) -v r="$(rss_kb "$pid")" \
            'BEGIN{printf "%.2f %d\n", 100*c/hz/(ms/1000), r}'
    else
        log "$id: not playing"
        echo "NA NA"
    fi
    quit_for "$id" "$pid"
    wait "$pid" 2>/dev/null
    session_down
}

# ---------- Play to the first sound ------------------------------------------------------
# launch: the player started with the MP3, to its first sound at the sink.
# play: the player running with the MP3 open and paused (Zirbel: its saved list; mpv:
# started paused), asked to play it from the start: Zirbel by the Space key (the Play
# command: stop, close, open, play), mpv by an IPC message that unpauses and loads the file
# again; to the first sound at the sink.
one_sound() { # one_sound launch|play ID -> "ms"
    local kind=$1 id=$2 pid out wid
    session_up "sound-$id" "$(template_for "$id")" || return 1
    if [ "$kind" = launch ]; then
        cmd_for "$id" "$MP3"
        out=$("$FIRSTSOUND" 20 -- "${CMD[@]}" 2>"$SESS/app.log")
        pid=${out%% *}
        echo "${out##* }"
        sleep 0.5
    elif [ "$id" = mpv-engine ]; then
        cmd_for mpv-engine --idle=yes --pause --input-ipc-server="$SESS/mpv.sock" "$MP3"
        "${CMD[@]}" >"$SESS/app.log" 2>&1 &
        pid=$!
        T0=$(now_ms)
        IDLE_WIN=1 wait_idle "$pid" 15 >/dev/null
        printf '{"command":["set_property","pause",false]}\n{"command":["loadfile","%s"]}\n' \
            "$MP3" >"$SESS/play.json"
        out=$("$FIRSTSOUND" 20 -- socat -u "OPEN:$SESS/play.json" "UNIX-CONNECT:$SESS/mpv.sock")
        echo "${out##* }"
    else
        cmd_for "$id-list"
        $MAPWAIT 30 -- "${CMD[@]}" >"$SESS/map.out" 2>"$SESS/app.log"
        read -r pid _ wid _ <"$SESS/map.out"
        T0=$(now_ms)
        IDLE_WIN=1 wait_idle "$pid" 15 >/dev/null
        xdotool windowfocus --sync "$wid"
        out=$("$FIRSTSOUND" 20 -- xdotool key space)
        echo "${out##* }"
    fi
    quit_for "$id" "$pid"
    wait "$pid" 2>/dev/null
    session_down
}

# ---------- 20,000 entries -----------------------------------------------------------------
N=20000
# m3u: the player started with the list; folder: started with the folder (Zirbel: started
# empty, the folder given to its folder chooser, key x, timed from the Return that takes it).
# -> "t_entries_ms t_idle_ms rss_kb"
one_list() { # one_list m3u|dir ID
    local kind=$1 id=$2 pid src=$M3U te=NA ti rss wid map r dialog name0 t0
    [ "$kind" = dir ] && src=$TREE
    session_up "pl-$id" "$(template_for "$id")" || return 1
    case $id in
    zirbel)
        if [ "$kind" = m3u ]; then
            cmd_for zirbel "$src"
            T0=$(now_ms)
            $MAPWAIT 60 -- "${CMD[@]}" >"$SESS/map.out" 2>"$SESS/app.log"
            read -r pid map wid _ <"$SESS/map.out"
            te=${map%.*} # the list is read, and the count label set, before the window shows
        else
            cmd_for zirbel
            $MAPWAIT 60 -- "${CMD[@]}" >"$SESS/map.out" 2>"$SESS/app.log"
            read -r pid map wid _ <"$SESS/map.out"
            T0=$(now_ms)
            IDLE_WIN=1 wait_idle "$pid" 15 >/dev/null
            xdotool windowfocus --sync "$wid" key x
            dialog=
            for _ in $(seq 100); do
                for w in $(xdotool search --onlyvisible --pid "$pid" '' 2>/dev/null); do
                    xprop -id "$w" WM_WINDOW_ROLE 2>/dev/null | grep -qE '"(fileDialog|CommonDialog1)"' && dialog=$w
                done
                [ -n "$dialog" ] && break
                sleep 0.1
            done
            xdotool windowfocus --sync "$dialog"
            sleep 0.3
            xdotool type --delay 20 "$src"
            sleep 0.3
            name0=$(xdotool getwindowname "$wid")
            t0=$(now_ms)
            xdotool key Return
            # Given up after 60 s: no figure (TIMEOUT is left out of the table's medians).
            te=TIMEOUT
            while [ $(($(now_ms) - t0)) -le 60000 ]; do
                if [ "$(xdotool getwindowname "$wid")" != "$name0" ]; then
                    te=$(($(now_ms) - t0))
                    break
                fi
            done
            # The folder's first entry plays and the player goes on through the 1 s files, so
            # it is never idle: no idle time, the memory at the listing.
            echo "$te NA $(rss_kb "$pid")"
            quit_for "$id" "$pid"
            wait "$pid" 2>/dev/null
            session_down
            return
        fi
        ;;
    *)
        case $id in aud-*) CMD=(audacious -Q -e "$src") ;; qmmp) CMD=(qmmp -e "$src") ;; esac
        T0=$(now_ms)
        $MAPWAIT 60 -- "${CMD[@]}" >"$SESS/map.out" 2>"$SESS/app.log"
        read -r pid _ <"$SESS/map.out"
        case $id in aud-*)
            while :; do
                len=$(timeout 5 audtool playlist-length 2>/dev/null || echo 0)
                if [ "${len:-0}" -ge "$N" ]; then
                    te=$(($(now_ms) - T0))
                    break
                fi
                [ $(($(now_ms) - T0)) -gt 600000 ] && break
                sleep 0.05
            done
            ;;
        esac
        ;;
    esac
    r=$(IDLE_WIN=2 wait_idle "$pid" 900)
    ti=${r%% *}
    rss=$(rss_kb "$pid")
    echo "$te $ti $rss"
    quit_for "$id" "$pid"
    wait "$pid" 2>/dev/null
    session_down
}

# ---------- the run ---------------------------------------------------------------------
START_IDS=(zirbel bare aud-skins qmmp mpv zirbel-list aud-skins-list qmmp-list)
PLAY_IDS=(zirbel aud-skins qmmp mpv-engine)
LAUNCH_SOUND_IDS=(zirbel aud-skins qmmp mpv-engine)
PL_IDS=(zirbel aud-skins qmmp)
if [ "$STARTS_ONLY" = 1 ]; then
    SOUND_RUNS=0 PLAY_RUNS=0 PL_RUNS=0
    START_IDS=(zirbel zirbel-list bare)
    [ -n "$ZIRBEL_OTHER" ] && START_IDS=(zirbel zirbel-list zirbel-other zirbel-other-list bare)
elif [ "$PLAYING_ONLY" = 1 ]; then
    RUNS=0 PL_RUNS=0
    START_IDS=()
    PLAY_IDS=(zirbel)
    [ -n "$ZIRBEL_OTHER" ] && PLAY_IDS=(zirbel zirbel-other)
    LAUNCH_SOUND_IDS=("${PLAY_IDS[@]}")
elif [ -n "$ZIRBEL_OTHER" ]; then
    START_IDS+=(zirbel-other zirbel-other-list)
fi
# Play to the first sound: Zirbel's builds by Space on the saved list, mpv by its IPC.
PLAY_SOUND_IDS=(zirbel mpv-engine)
[ "$PLAYING_ONLY" = 1 ] && PLAY_SOUND_IDS=("${PLAY_IDS[@]}")

[ "$ZIRBEL_ALONE" = 1 ] || for p in aud-skins qmmp mpv; do make_template "$p"; done
[ "$ZIRBEL_ALONE" = 1 ] || make_list_template aud-skins
[ "$ZIRBEL_ALONE" = 1 ] || make_list_template qmmp
load_start=$(cut -d' ' -f1-3 /proc/loadavg)
# Rounds over the players rather than one player's runs in a row: a busy spell of the
# machine then falls on all of them alike.
for id in "${START_IDS[@]}"; do : >"$OUT/start-$id.txt"; done
[ "$RUNS" = 0 ] || for id in "${START_IDS[@]}"; do one_start "$id" >/dev/null; done # warm-up (page cache)
for i in $(seq "$RUNS"); do
    for id in "${START_IDS[@]}"; do one_start "$id" >>"$OUT/start-$id.txt"; done
    log "start round $i done"
done
for id in "${PLAY_SOUND_IDS[@]}"; do : >"$OUT/sound-play-$id.txt"; done
for id in "${LAUNCH_SOUND_IDS[@]}"; do : >"$OUT/sound-launch-$id.txt"; done
for i in $(seq "$SOUND_RUNS"); do
    for id in "${PLAY_SOUND_IDS[@]}"; do one_sound play "$id" >>"$OUT/sound-play-$id.txt"; done
    for id in "${LAUNCH_SOUND_IDS[@]}"; do one_sound launch "$id" >>"$OUT/sound-launch-$id.txt"; done
    log "sound round $i done"
done
load_play=$(cut -d' ' -f1-3 /proc/loadavg)
for id in "${PLAY_IDS[@]}"; do : >"$OUT/play-$id.txt"; done
for i in $(seq "$PLAY_RUNS"); do
    for id in "${PLAY_IDS[@]}"; do one_play "$id" >>"$OUT/play-$id.txt"; done
    log "play round $i done"
done
for id in "${PL_IDS[@]}"; do : >"$OUT/pl-m3u-$id.txt"; : >"$OUT/pl-dir-$id.txt"; done
for i in $(seq "$PL_RUNS"); do
    for id in "${PL_IDS[@]}"; do
        [ "$id" = qmmp ] && [ "$i" -gt "$QMMP_PL_RUNS" ] && continue
        one_list m3u "$id" >>"$OUT/pl-m3u-$id.txt"
        one_list dir "$id" >>"$OUT/pl-dir-$id.txt"
    done
    log "list round $i done"
done
load_end=$(cut -d' ' -f1-3 /proc/loadavg)

# ---------- the table -------------------------------------------------------------------
# med FILE COLUMN [scale]: the median of a column (NA and non-playing runs left out).
med() {
    local v
    v=$(awk -v c="$2" -v s="${3:-1}" '$c!="NA" && $c!="TIMEOUT" {printf "%g ", $c/s}' "$1" 2>/dev/null)
    stats "$v" | cut -d' ' -f2
}
rng() {
    local v
    v=$(awk -v c="$2" -v s="${3:-1}" '$c!="NA" && $c!="TIMEOUT" {printf "%g ", $c/s}' "$1" 2>/dev/null)
    stats "$v" | awk '{printf "%s-%s", $1, $3}'
}
cell() { # cell FILE COLUMN [scale] [digits]
    [ -s "$1" ] || { echo "n/a"; return; }
    local m r
    m=$(med "$@")
    r=$(rng "$@")
    awk -v m="$m" -v r="$r" -v d="${4:-1}" 'BEGIN{if(m=="n/a"){print "n/a"; exit} split(r,a,"-"); printf "%.*f (%.*f-%.*f)", d, m, d, a[1], d, a[2]}'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN{if(a==""||b==""||a=="n/a"||b=="n/a"||b==0){print "n/a"}else{printf "%.2f ×", a/b}}'; }
best() { printf '%s\n' "$@" | grep -v 'n/a' | sort -g | head -1; }

# The table of Zirbel's builds alone, and the end of the run.
alone_table() { # alone_table CAPTION HEADER ROW_FUNCTION IDS...
    local caption=$1 header=$2 row=$3 id
    shift 3
    {
        echo "$caption"
        echo
        echo "$header"
        echo "$header" | sed 's/[^|]\+/---/g'
        for id in "$@"; do "$row" "$id"; done
    } | tee "$OUTMD"
    exit 0
}
start_row() {
    local f=$OUT/start-$1.txt
    echo "| $1 | $(cell "$f" 1) | $(cell "$f" 6) | $(ratio "$(med "$f" 6)" "$(med "$OUT/start-bare.txt" 6)") | $(cell "$f" 3 1024) | $(cell "$f" 4 1024) | $(med "$f" 7) |"
}
play_row() {
    echo "| $1 | $(cell "$OUT/play-$1.txt" 1 1 2) | $(cell "$OUT/play-$1.txt" 2 1024) | $(cell "$OUT/sound-play-$1.txt" 1) | $(cell "$OUT/sound-launch-$1.txt" 1) |"
}
version="Zirbel $(git -C "$root" rev-parse --short HEAD 2>/dev/null)"
[ "$STARTS_ONLY" = 1 ] && alone_table \
    "Starts of $(date -u '+%Y-%m-%d %H:%M UTC'), $version: medians (min-max) of $RUNS starts after a warm-up; load average $load_start at the start, $load_end at the end." \
    "| start | to window mapped, ms | CPU until mapped, ms | ÷ bare window | idle RSS, MiB | idle PSS, MiB | libraries mapped |" \
    start_row "${START_IDS[@]}"
[ "$PLAYING_ONLY" = 1 ] && alone_table \
    "Playing of $(date -u '+%Y-%m-%d %H:%M UTC'), $version: medians (min-max) of $PLAY_RUNS playing runs and $SOUND_RUNS sound runs; load average $load_start at the start, $load_play before the playing runs, $load_end at the end." \
    "| build | CPU while playing the 60 s MP3, % of a core | RSS while playing, MiB | Play (medium open and paused) to the first sound, ms | launch with the MP3 to the first sound, ms |" \
    play_row "${PLAY_IDS[@]}"

S=$OUT
z_map=$(med "$S/start-zirbel.txt" 1)
z_cpu0=$(med "$S/start-zirbel.txt" 6)
z_lcpu0=$(med "$S/start-zirbel-list.txt" 6)
bare_cpu0=$(med "$S/start-bare.txt" 6)
best_cpu0=$(best "$(med "$S/start-aud-skins.txt" 6)" "$(med "$S/start-qmmp.txt" 6)" "$(med "$S/start-mpv.txt" 6)")
best_lcpu0=$(best "$(med "$S/start-aud-skins-list.txt" 6)" "$(med "$S/start-qmmp-list.txt" 6)")
z_lmap=$(med "$S/start-zirbel-list.txt" 1)
z_rss=$(med "$S/start-zirbel.txt" 3 1024)
z_lrss=$(med "$S/start-zirbel-list.txt" 3 1024)
z_cpu=$(med "$S/play-zirbel.txt" 1)
z_prss=$(med "$S/play-zirbel.txt" 2 1024)
bare_map=$(med "$S/start-bare.txt" 1)
bare_rss=$(med "$S/start-bare.txt" 3 1024)
best_map=$(best "$(med "$S/start-aud-skins.txt" 1)" "$(med "$S/start-qmmp.txt" 1)" "$(med "$S/start-mpv.txt" 1)")
best_lmap=$(best "$(med "$S/start-aud-skins-list.txt" 1)" "$(med "$S/start-qmmp-list.txt" 1)")
best_rss=$(best "$(med "$S/start-aud-skins.txt" 3 1024)" "$(med "$S/start-qmmp.txt" 3 1024)" "$(med "$S/start-mpv.txt" 3 1024)")
best_cpu=$(best "$(med "$S/play-aud-skins.txt" 1)" "$(med "$S/play-qmmp.txt" 1)" "$(med "$S/play-mpv-engine.txt" 1)")
best_prss=$(best "$(med "$S/play-aud-skins.txt" 2 1024)" "$(med "$S/play-qmmp.txt" 2 1024)" "$(med "$S/play-mpv-engine.txt" 2 1024)")
best_lsound=$(best "$(med "$S/sound-launch-aud-skins.txt" 1)" "$(med "$S/sound-launch-qmmp.txt" 1)" "$(med "$S/sound-launch-mpv-engine.txt" 1)")
best_m3u=$(best "$(med "$S/pl-m3u-aud-skins.txt" 1)")
best_dir=$(best "$(med "$S/pl-dir-aud-skins.txt" 1)")
{
    echo "Run of $(date -u '+%Y-%m-%d %H:%M UTC'): $(nproc) cores, $(. /etc/os-release && echo "$PRETTY_NAME"), Xvfb, PulseAudio $(pkg_ver pulseaudio) null sink."
    echo "Load average: $load_start at the start, $load_play before the playing runs, $load_end at the end."
    echo "Versions: $(peer_version aud-skins); $(peer_version qmmp); $(peer_version mpv); Zirbel $(git -C "$root" rev-parse --short HEAD 2>/dev/null)."
    echo "Medians (min-max) of $RUNS starts after a warm-up, $PLAY_RUNS playing runs, $PL_RUNS list runs ($QMMP_PL_RUNS for Qmmp), $SOUND_RUNS sound runs."
    echo
    echo "| measure | Zirbel | bare Qt window | Audacious (skinned) | Qmmp | mpv | Zirbel ÷ best peer | Zirbel ÷ bare window |"
    echo "|---|---|---|---|---|---|---|---|"
    echo "| start to window mapped, ms | $(cell "$S/start-zirbel.txt" 1) | $(cell "$S/start-bare.txt" 1) | $(cell "$S/start-aud-skins.txt" 1) | $(cell "$S/start-qmmp.txt" 1) | $(cell "$S/start-mpv.txt" 1) | $(ratio "$z_map" "$best_map") | $(ratio "$z_map" "$bare_map") |"
    echo "| start to window mapped with a saved one-entry list, ms | $(cell "$S/start-zirbel-list.txt" 1) | | $(cell "$S/start-aud-skins-list.txt" 1) | $(cell "$S/start-qmmp-list.txt" 1) | | $(ratio "$z_lmap" "$best_lmap") | $(ratio "$z_lmap" "$bare_map") |"
    echo "| CPU time until the window mapped (all threads), ms | $(cell "$S/start-zirbel.txt" 6) | $(cell "$S/start-bare.txt" 6) | $(cell "$S/start-aud-skins.txt" 6) | $(cell "$S/start-qmmp.txt" 6) | $(cell "$S/start-mpv.txt" 6) | $(ratio "$z_cpu0" "$best_cpu0") | $(ratio "$z_cpu0" "$bare_cpu0") |"
    echo "| the same with the saved list, ms | $(cell "$S/start-zirbel-list.txt" 6) | | $(cell "$S/start-aud-skins-list.txt" 6) | $(cell "$S/start-qmmp-list.txt" 6) | | $(ratio "$z_lcpu0" "$best_lcpu0") | $(ratio "$z_lcpu0" "$bare_cpu0") |"
    echo "| idle RSS, MiB | $(cell "$S/start-zirbel.txt" 3 1024) | $(cell "$S/start-bare.txt" 3 1024) | $(cell "$S/start-aud-skins.txt" 3 1024) | $(cell "$S/start-qmmp.txt" 3 1024) | $(cell "$S/start-mpv.txt" 3 1024) | $(ratio "$z_rss" "$best_rss") | $(ratio "$z_rss" "$bare_rss") |"
    echo "| idle PSS, MiB | $(cell "$S/start-zirbel.txt" 4 1024) | $(cell "$S/start-bare.txt" 4 1024) | $(cell "$S/start-aud-skins.txt" 4 1024) | $(cell "$S/start-qmmp.txt" 4 1024) | $(cell "$S/start-mpv.txt" 4 1024) | | |"
    echo "| idle RSS with the saved list (medium open, paused), MiB | $(cell "$S/start-zirbel-list.txt" 3 1024) | | $(cell "$S/start-aud-skins-list.txt" 3 1024) | $(cell "$S/start-qmmp-list.txt" 3 1024) | | | |"
    echo "| CPU while playing the 60 s MP3, % of a core | $(cell "$S/play-zirbel.txt" 1 1 2) | | $(cell "$S/play-aud-skins.txt" 1 1 2) | $(cell "$S/play-qmmp.txt" 1 1 2) | $(cell "$S/play-mpv-engine.txt" 1 1 2) (no window) | $(ratio "$z_cpu" "$best_cpu") | |"
    echo "| RSS while playing, MiB | $(cell "$S/play-zirbel.txt" 2 1024) | | $(cell "$S/play-aud-skins.txt" 2 1024) | $(cell "$S/play-qmmp.txt" 2 1024) | $(cell "$S/play-mpv-engine.txt" 2 1024) (no window) | $(ratio "$z_prss" "$best_prss") | |"
    echo "| Play (medium open and paused) to the first sound at the sink, ms | $(cell "$S/sound-play-zirbel.txt" 1) | | | | $(cell "$S/sound-play-mpv-engine.txt" 1) | $(ratio "$(med "$S/sound-play-zirbel.txt" 1)" "$(med "$S/sound-play-mpv-engine.txt" 1)") (of mpv) | |"
    echo "| launch with the MP3 to the first sound at the sink, ms | $(cell "$S/sound-launch-zirbel.txt" 1) | | $(cell "$S/sound-launch-aud-skins.txt" 1) | $(cell "$S/sound-launch-qmmp.txt" 1) | $(cell "$S/sound-launch-mpv-engine.txt" 1) (no window) | $(ratio "$(med "$S/sound-launch-zirbel.txt" 1)" "$best_lsound") | |"
    echo "| 20,000-entry M3U: to the entries listed, ms | $(cell "$S/pl-m3u-zirbel.txt" 1) | | $(cell "$S/pl-m3u-aud-skins.txt" 1) | n/a (no query) | | $(ratio "$(med "$S/pl-m3u-zirbel.txt" 1)" "$best_m3u") | |"
    echo "| 20,000-entry M3U: to idle, ms | $(cell "$S/pl-m3u-zirbel.txt" 2) | | $(cell "$S/pl-m3u-aud-skins.txt" 2) | $(cell "$S/pl-m3u-qmmp.txt" 2) | | | |"
    echo "| 20,000-file folder: to the entries listed, ms | $(cell "$S/pl-dir-zirbel.txt" 1) | | $(cell "$S/pl-dir-aud-skins.txt" 1) | n/a (no query) | | $(ratio "$(med "$S/pl-dir-zirbel.txt" 1)" "$best_dir") | |"
    echo "| 20,000-file folder: to idle, ms | n/a (plays on through the 1 s files) | | $(cell "$S/pl-dir-aud-skins.txt" 2) | $(cell "$S/pl-dir-qmmp.txt" 2) | | | |"
    echo "| RSS with the 20,000 entries, MiB | $(cell "$S/pl-m3u-zirbel.txt" 3 1024) | | $(cell "$S/pl-m3u-aud-skins.txt" 3 1024) | $(cell "$S/pl-m3u-qmmp.txt" 3 1024) | | | |"
    echo
    echo "Zirbel's folder times count from the Return that takes the folder in its chooser (key x) to the first entry's name in the window name (the list in place, its first entry opening); the peers' count from their launch with the folder."
} | tee "$OUTMD"
log "table: $OUTMD; raw figures: $OUT/"
