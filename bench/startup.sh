#!/usr/bin/env bash
# Start to first frame, with and without a sound device, and the sound's resident memory.
# A measurement, not a test. Runs a Release build's game under its own virtual X server:
#   [RUNS=n] bench/startup.sh [build-dir]        (defaults: 5 runs, build-rel)
# "With sound" plays to the session's sound server (run it inside a desktop session, or give
# it one: XDG_RUNTIME_DIR naming a running PipeWire with its PulseAudio service); "without"
# names a sound driver SDL does not have, so no output opens. The first frame is seen
# from outside: the moment a pixel of the world (not black, not the backdrop) shows in the
# window, polled as fast as a screenshot of one pixel can be taken (a few milliseconds).
# Resident memory is read five seconds after the first frame.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build-rel}" && pwd)
game="$build/pellmoor"
runs=${RUNS:-5}
scratch=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$scratch"' EXIT

exec 3<> "$scratch/display"
Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp 2>/dev/null &
xvfb=$!
until [ -s "$scratch/display" ]; do sleep 0.05; done
export DISPLAY=":$(head -1 "$scratch/display")" GTK_A11Y=none XDG_CONFIG_HOME="$scratch/config"

now() { date +%s.%N; }
# One pixel of the picture, as "r,g,b".
pixel() { import -window "$1" -crop 1x1+300+420 -depth 8 txt:- 2>/dev/null | sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p' | head -1; }

# Prints "<seconds to first frame> <resident kB after five seconds>".
measure() {
    local driver=$1 start id colour rss pid
    start=$(now)
    env ${driver:+SDL_AUDIODRIVER=$driver} "$game" 2>>"$scratch/stderr" &
    pid=$!
    until id=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1) && [ -n "$id" ]; do sleep 0.005; done
    while :; do
        colour=$(pixel "$id")
        case "$colour" in ""|0,0,0|26,31,38|255,255,255) ;; *) break ;; esac
    done
    echo -n "$(echo "$(now) - $start" | bc) "
    sleep 5
    rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")
    kill "$pid"; wait "$pid" 2>/dev/null || true
    echo "$rss"
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

# Alternating, so that a change in the machine's load falls on both alike.
: > "$scratch/with"; : > "$scratch/without"
for ((i = 0; i < runs; i++)); do
    measure "" >> "$scratch/with"
    measure none >> "$scratch/without"
done
[ "$(grep -c "audio unavailable" "$scratch/stderr")" = "$runs" ] ||
    echo "warning: the runs with sound did not all have it, or those without had it" >&2

echo "| sound device | first frame, median of $runs (s) | all runs (s) | resident (MB, median) |"
echo "|---|---|---|---|"
for device in with without; do
    frame=$(cut -d' ' -f1 "$scratch/$device" | median)
    all=$(cut -d' ' -f1 "$scratch/$device" | xargs printf '%.3f ')
    rss=$(cut -d' ' -f2 "$scratch/$device" | median)
    printf '| %s | %.3f | %s| %.1f |\n' "$device" "$frame" "$all" "$(echo "$rss / 1024" | bc -l)"
done
with=$(cut -d' ' -f2 "$scratch/with" | median); without=$(cut -d' ' -f2 "$scratch/without" | median)
printf 'sound resident memory (with - without): %.1f MB\n' "$(echo "($with - $without) / 1024" | bc -l)"
