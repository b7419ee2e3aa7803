#!/usr/bin/env bash
# Installs what is needed, builds the game and starts it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/install-deps.sh"
build="$here/build"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DPELLMOOR_BENCHMARKS=OFF
# Only the game and what it loads (its shader and sound files), none of the tests.
cmake --build "$build" -j"$(nproc)" --target pellmoor
exec "$build/pellmoor" "$@"
