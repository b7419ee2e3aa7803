#!/usr/bin/env bash
# Installs what is needed, builds what the package holds (optimised, no sanitizers) and makes
# the Debian package build-deb/pellmoor_<version>_amd64.deb.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/install-deps.sh"
build="$here/build-deb"
# Only the installed programs and files are built: the tests are not part of the package.
# The game goes to /usr/games, as Debian keeps its games.
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DPELLMOOR_BENCHMARKS=OFF \
  -DPELLMOOR_GAME_BINDIR=games -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON
cmake --build "$build" -j"$(nproc)" --target pellmoor pellmoor-render pellmoor_icons
rm -f "$build"/pellmoor_*.deb
cd "$build" && cpack -G DEB
