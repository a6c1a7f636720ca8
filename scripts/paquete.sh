#!/bin/sh
# Builds the Debian package build/tolvanes_<versión>_amd64.deb (CPack) from the build in build/: only the
# programs, the reference database, the help pages and the package's own files are brought up to date.
set -e
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja >/dev/null
nice ninja -C build -j2 paquete-archivos
rm -f build/tolvanes_*.deb
(cd build && cpack -G DEB >/dev/null)
ls build/tolvanes_*.deb
