#!/bin/sh
# Configures and builds everything into build/ (programs, Sistema.mdb, help pages, tests).
set -e
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C build -j2
