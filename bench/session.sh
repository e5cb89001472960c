# Sourced by the benchmark scripts that run programs in a private session; $root is the
# repository. Gives a temporary folder $work, removed at the exit together with the session
# and the processes listed in $pids; start_session, which starts the private session
# (tools/headless-session: Xvfb, a PulseAudio null sink, a session bus) in it, stopped also
# when the script ends without its exit trap, and exports its environment; and plays PID,
# true when the process has a stream on the sound server that is not corked.
work=$(mktemp -d)
session=$work/session
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    "$root/tools/headless-session" stop "$session" >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT

start_session() {
    local line
    while IFS= read -r line; do export "${line?}"; done < <("$root/tools/headless-session" start "$session" $$)
}

plays() {
    pactl list sink-inputs | awk -v pid="$1" '
        /^Sink Input #/ { corked = "" }
        /Corked:/ { corked = $2 }
        /application.process.id = / { gsub(/"/, "", $3); if ($3 == pid && corked == "no") found = 1 }
        END { exit !found }'
}
