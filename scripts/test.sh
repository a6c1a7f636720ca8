#!/bin/sh
# Installs what is needed, builds, and runs every test (screens headless); then builds the Debian
# package from the same build and tries it unpacked with a fresh home folder.
set -e
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2)
sh scripts/paquete.sh
sh tests/paquete/instalacion.sh build/tolvanes_*_amd64.deb
