#!/usr/bin/env bash
# The game's sound and frames on a real sound server. A measurement, not a test:
#   bench/sound.sh [build-dir] [seconds]      (defaults: build-rel, 600)
# A private PipeWire server (with its session manager and PulseAudio service) gets two null
# outputs: the game plays to one, a reference tone (a plain player with the game's 23 ms
# buffer) to the other, and both are recorded from their monitors with parec while T is
# pressed every 3 s in the game. Once calm, once under `stress-ng --cpu 2`. Counted:
#   gaps     runs of exact zeros over 20 ms in each recording (bench/sound/gaps.py)
#   frames   the intervals between the frames the window shows, seen from outside on the
#            X server (bench/sound/frame_watch.cpp): median, p99 and the count over 50 ms,
#            for the game and for an empty GL area redrawn every frame (the floor; timed for
#            the same span, at most two minutes)
# Then the start to the first frame, with sound on this server and without, median of 7 runs
# alternated (bench/startup.sh).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build-rel}" && pwd)
seconds=${2:-600}
floorSeconds=$((seconds < 120 ? seconds : 120))

# What this bench needs beyond the game's own packages.
need=()
command -v stress-ng >/dev/null || need+=(stress-ng)
dpkg-query -W -f='${Status}' libxdamage-dev 2>/dev/null | grep -q "ok installed" || need+=(libxdamage-dev)
if [ ${#need[@]} -gt 0 ]; then
    sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${need[@]}"
fi

scratch=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT
started() { pids+=("$1"); }

g++ -O2 -std=c++20 "$here/bench/sound/frame_watch.cpp" -o "$scratch/frame_watch" -lX11 -lXdamage
g++ -O2 -std=c++20 "$here/bench/picture/empty_glarea.cpp" -o "$scratch/empty_glarea" $(pkg-config --cflags --libs gtk4 epoxy)

# The sound server, in a runtime folder and on a session bus of its own.
export XDG_RUNTIME_DIR="$scratch/runtime" XDG_CONFIG_HOME="$scratch/config" XDG_STATE_HOME="$scratch/state"
# The sound service makes its own folder only if it is missing, as a client asking whether it
# is up yet does: made first, they cannot race for it.
mkdir -m 700 "$XDG_RUNTIME_DIR" "$XDG_RUNTIME_DIR/pulse"
dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$scratch/bus" 4>"$scratch/bus.pid"
started "$(cat "$scratch/bus.pid")"
export DBUS_SESSION_BUS_ADDRESS=$(head -1 "$scratch/bus")
pipewire 2>"$scratch/pipewire.log" & started $!
until [ -S "$XDG_RUNTIME_DIR/pipewire-0" ]; do sleep 0.1; done
wireplumber 2>"$scratch/wireplumber.log" & started $!
pipewire-pulse 2>"$scratch/pulse.log" & started $!
until pactl info >/dev/null 2>&1; do sleep 0.1; done
for sink in game reference; do pactl load-module module-null-sink sink_name=$sink >/dev/null; done
pactl set-default-sink game

exec 5<> "$scratch/display"
Xvfb -displayfd 5 -screen 0 1920x1200x24 -nolisten tcp 2>/dev/null & started $!
until [ -s "$scratch/display" ]; do sleep 0.05; done
export DISPLAY=":$(head -1 "$scratch/display")" GTK_A11Y=none

record() { parec -d "$1.monitor" --raw --format=float32le --channels=2 --rate=44100 >"$2" & started $!; }
windowOf() {
    local id=""
    until id=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -1) && [ -n "$id" ]; do sleep 0.05; done
    echo "$id"
}
# A steady 440 Hz tone, as raw stereo float32, for as long as it is read.
tone() {
    python3 -c '
import math, struct, sys
one = b"".join(struct.pack("<ff", s, s) for s in (0.3 * math.sin(2 * math.pi * 440 * i / 44100) for i in range(44100)))
while True:
    sys.stdout.buffer.write(one)' 2>/dev/null
}

# One phase: the game for `seconds` with the tone beside it, then the floor.
phase() {
    local name=$1 game tonePid id watch
    record game "$scratch/$name-game.raw"; local gameRec=$!
    record reference "$scratch/$name-tone.raw"; local toneRec=$!
    tone | pacat -d reference --raw --format=float32le --channels=2 --rate=44100 --latency-msec=23 &
    tonePid=$!; started $tonePid
    "$build/pellmoor" 2>"$scratch/$name-stderr.txt" & game=$!; started $game
    id=$(windowOf "$game")
    "$scratch/frame_watch" "$id" "$seconds" >"$scratch/$name-game.frames" & watch=$!
    for ((t = 0; t < seconds; t += 3)); do
        sleep 3
        xdotool key --window "$id" t 2>/dev/null || true
    done
    wait "$watch"
    kill "$game" "$tonePid" "$gameRec" "$toneRec" 2>/dev/null || true
    wait "$game" "$gameRec" "$toneRec" 2>/dev/null || true

    "$scratch/empty_glarea" & local floor=$!; started $floor
    id=$(windowOf "$floor")
    "$scratch/frame_watch" "$id" "$floorSeconds" >"$scratch/$name-floor.frames"
    kill "$floor"; wait "$floor" 2>/dev/null || true

    read -r heard gaps longest < <(python3 "$here/bench/sound/gaps.py" "$scratch/$name-game.raw")
    echo "| $name | game's sound | ${heard} s | $gaps | $longest |" >>"$scratch/gaps"
    read -r heard gaps longest < <(python3 "$here/bench/sound/gaps.py" "$scratch/$name-tone.raw")
    echo "| $name | reference tone | ${heard} s | $gaps | $longest |" >>"$scratch/gaps"
    for what in game floor; do
        read -r count median p99 over < <(python3 "$here/bench/sound/intervals.py" <"$scratch/$name-$what.frames")
        echo "| $name | $what | $count | $median | $p99 | $over |" >>"$scratch/frames"
    done
}

phase calm
stress-ng --cpu 2 --quiet & stress=$!; started $stress
phase stressed
kill "$stress"; wait "$stress" 2>/dev/null || true

echo "sound on a private PipeWire server, ${seconds} s a phase, T every 3 s"
echo "| load | recording | heard | gaps (zeros > 20 ms) | longest gap (ms) |"
echo "|---|---|---|---|---|"
cat "$scratch/gaps"
echo
echo "frame intervals (the floor: an empty GL area, ${floorSeconds} s)"
echo "| load | window | frames | median (ms) | p99 (ms) | over 50 ms |"
echo "|---|---|---|---|---|---|"
cat "$scratch/frames"
echo
echo "start to first frame, with sound on this server and without"
RUNS=7 "$here/bench/startup.sh" "$build"
