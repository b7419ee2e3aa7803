#!/usr/bin/env bash
# The idle game's CPU in software OpenGL, in the direct and the pixel-perfect picture, each
# with and without the figure's silhouette, at two picture sizes, against an empty GL area
# redrawn every frame (the floor). A measurement, not a test; everything in one run under its
# own virtual X server:
#   bench/picture-cpu.sh [build-dir] [rounds]      (defaults: build-rel, 2)
# Each figure is the process's user + system CPU over ten seconds, after three to settle, in
# percent of one core (Mesa's software rasteriser may use several threads).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build-rel}" && pwd)
rounds=${2:-2}
scratch=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$scratch"' EXIT

floor="$scratch/empty_glarea"
g++ -O2 -std=c++20 "$here/bench/picture/empty_glarea.cpp" -o "$floor" $(pkg-config --cflags --libs gtk4 epoxy)

exec 3<> "$scratch/display"
Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp 2>/dev/null &
xvfb=$!
until [ -s "$scratch/display" ]; do sleep 0.05; done
export DISPLAY=":$(head -1 "$scratch/display")" GTK_A11Y=none LIBGL_ALWAYS_SOFTWARE=1
# No sound (a sound driver SDL does not have): the figure is the picture's.
export SDL_AUDIODRIVER=none

ticks=$(getconf CLK_TCK)
cpu() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# Starts a program, gives its GL area width x height, prints its CPU percentage.
measure() {
    local width=$1 height=$2 pid id menu
    shift 2
    "$@" 2>>"$scratch/stderr" &
    pid=$!
    # A program that dies before its window shows (no display on a crowded machine) is no figure.
    until id=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1) && [ -n "$id" ]; do
        kill -0 "$pid" 2>/dev/null || { echo "failed"; return; }
        sleep 0.05
    done
    if [ "$1" != "$floor" ]; then
        # The game's window holds the menu bar above its picture.
        sleep 1
        menu=$(( $(xdotool getwindowgeometry "$id" | sed -n 's/.*Geometry: [0-9]*x\([0-9]*\)/\1/p') - 612 ))
        xdotool windowsize "$id" "$width" $((height + menu))
    fi
    sleep 3
    local before after
    before=$(cpu "$pid")
    sleep 10
    after=$(cpu "$pid")
    kill "$pid"; wait "$pid" 2>/dev/null || true
    echo "scale=1; ($after - $before) * 100 / $ticks / 10" | bc
}

declare -A figures
for ((round = 0; round < rounds; round++)); do
    for size in 1080x612 1920x1080; do
        w=${size%x*}; h=${size#*x}
        figures[$size,floor]+="$(measure "$w" "$h" "$floor" "$w" "$h") "
        for mode in false true; do
            for silhouette in false true; do
                config="$scratch/config-$mode-$silhouette"
                mkdir -p "$config/pellmoor"
                printf '[Pellmoor]\npixelPerfect=%s\nfigureSilhouette=%s\n' "$mode" "$silhouette" \
                    > "$config/pellmoor/settings.ini"
                figures[$size,$mode,$silhouette]+="$(XDG_CONFIG_HOME="$config" measure "$w" "$h" "$build/pellmoor") "
            done
        done
    done
done

echo "| picture | empty GL area (floor) | direct | direct, silhouette | pixel-perfect | pixel-perfect, silhouette |"
echo "|---|---|---|---|---|---|"
for size in 1080x612 1920x1080; do
    echo "| ${size/x/ × } | ${figures[$size,floor]}| ${figures[$size,false,false]}| ${figures[$size,false,true]}|" \
         "${figures[$size,true,false]}| ${figures[$size,true,true]}|"
done
echo "(% of one core over 10 s, one figure per round)"
