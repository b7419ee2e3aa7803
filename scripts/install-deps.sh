#!/usr/bin/env bash
# Installs every Debian package the game, its tools and its tests need. Safe to run again.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
missing=$(dpkg-query -W -f='${Package} ${Status}\n' $(cat "$here/.ci/packages.txt") 2>/dev/null \
  | awk '$NF != "installed" {print $1}' || true)
# dpkg-query is silent about packages it has never heard of; count what it listed.
listed=$(dpkg-query -W -f='${Package}\n' $(cat "$here/.ci/packages.txt") 2>/dev/null | wc -l || true)
if [ -n "$missing" ] || [ "$listed" -lt "$(wc -l < "$here/.ci/packages.txt")" ]; then
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends $(cat "$here/.ci/packages.txt")
fi
