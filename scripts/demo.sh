#!/bin/sh
# Installs, builds, makes a demo installation in demo/ and starts the program on it.
# demo/ holds the host's database (vexo.mdb); demo/Tolvanes is the program's folder.
# Without a display the program runs under a virtual one (xvfb-run).
set -e
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
raiz="$(pwd)/demo"
programa="$raiz/Tolvanes"
mkdir -p "$programa"
[ -f "$programa/Sistema.mdb" ] || cp build/bin/Sistema.mdb "$programa/"
rm -rf "$programa/ayuda" && cp -r build/bin/ayuda "$programa/ayuda"
# The printed sheets' templates live beside the program.
cp build/bin/*.rpt "$programa/"
export TOLVANES_CARPETA="$programa"
[ -f "$raiz/vexo.mdb" ] || build/bin/tolvanes-cli crear-anfitrion --carpeta "$raiz"
cuit="30-71234567-1"
if [ -n "$DISPLAY" ] || [ -n "$WAYLAND_DISPLAY" ] || [ -n "$QT_QPA_PLATFORM" ]; then
    exec build/bin/tolvanes "$cuit"
else
    echo "Sin pantalla: se inicia bajo xvfb-run (la ventana no se ve; use QT_QPA_PLATFORM=vnc para verla)."
    exec xvfb-run -a build/bin/tolvanes "$cuit"
fi
