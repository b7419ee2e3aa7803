#!/usr/bin/env bash
# Builds the sound, pad and game tests with ThreadSanitizer, in a folder of their own, and runs
# them: the sound's output, decoder and game threads share the mixer, and the pads share SDL
# with the sound. Only those test programs are built, to keep the run short.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/build-tsan"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DPELLMOOR_TSAN=ON -DPELLMOOR_BENCHMARKS=OFF
cmake --build "$build" -j"$(nproc)" --target test_audio test_app test_platform
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
export PELLMOOR_BUILD_DIR="$build"
cd "$build"
for program in test_audio test_platform test_app; do
    echo "== $program under ThreadSanitizer"
    "./$program" --gtest_brief=1
done
