#!/bin/sh
# Configures and builds everything into build/ (programs, Sistema.mdb, help pages, tests).
set -e
cd "$(dirname "$0")/.."
. scripts/cache.sh
# shellcheck disable=SC2086
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $lanzador >/dev/null
ninja -C build -j2
