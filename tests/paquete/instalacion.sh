#!/bin/sh
# Tries the Debian package as an office meets it: lintian, the desktop entry and the AppStream data
# validated; then the package unpacked into a temporary root (dpkg-deb -x) and its programs run with a
# fresh home folder: the first start makes the data folder from the templates without replacing what is
# there, the demo agent starts in the program and through the launcher, and Tolvanes.ini or
# TOLVANES_CARPETA name another folder.
# Uso: sh tests/paquete/instalacion.sh build/tolvanes_<versión>_amd64.deb
set -eu
paquete=$(realpath "$1")
trabajo=$(mktemp -d)
programa=
terminar() {
    [ -n "$programa" ] && kill "$programa" 2>/dev/null || true
    rm -rf "$trabajo"
}
trap terminar EXIT
fallar() {
    echo "FALLA: $*" >&2
    exit 1
}
# Waits up to a minute for a shell condition.
esperar() {
    i=0
    until eval "$1"; do
        i=$((i + 1))
        [ "$i" -le 600 ] || return 1
        sleep 0.1
    done
}

echo "== lintian"
lintian --fail-on error "$paquete" || fallar "lintian informa errores"

raiz="$trabajo/raiz"
dpkg-deb -x "$paquete" "$raiz"
echo "== entrada de escritorio y AppStream"
desktop-file-validate "$raiz/usr/share/applications/ar.gob.valdeluna.tolvanes.desktop" || fallar "entrada de escritorio inválida"
appstreamcli validate --no-net "$raiz/usr/share/metainfo/ar.gob.valdeluna.tolvanes.metainfo.xml" || fallar "AppStream inválido"
for f in usr/bin/tolvanes usr/bin/tolvanes-cli usr/bin/tolvanes-lanzador usr/share/tolvanes/Sistema.mdb \
    usr/share/tolvanes/ayuda/index.html usr/share/tolvanes/r111.rpt usr/share/man/man1/tolvanes-cli.1.gz \
    usr/share/man/man1/tolvanes.1.gz usr/share/man/man1/tolvanes-lanzador.1.gz \
    usr/share/icons/hicolor/48x48/apps/tolvanes.png usr/share/icons/hicolor/scalable/apps/tolvanes.svg; do
    [ -e "$raiz/$f" ] || fallar "el paquete no trae /$f"
done
# The crash points of the tests act only in the tests' own builds of the programs.
for programa in tolvanes tolvanes-cli tolvanes-lanzador; do
    ! grep -qaE 'TOLVANES_(CORTE|PAUSA)' "$raiz/usr/bin/$programa" || fallar "/usr/bin/$programa trae los puntos de corte"
done
zcat "$raiz/usr/share/man/man1/tolvanes-cli.1.gz" | grep -qF 'crear\-anfitrion' || fallar "manual sin los comandos"
zcat "$raiz/usr/share/man/man1/tolvanes-cli.1.gz" | grep -qF 'declaración' || fallar "manual con los acentos perdidos"
# Each command of the help is a paragraph of the page of its own: the tag of a .TP.
etiquetas=$(zcat "$raiz/usr/share/man/man1/tolvanes-cli.1.gz" | sed -n '/^\.TP$/{n;p}' | sed 's/\\-/-/g')
HOME="$trabajo" "$raiz/usr/bin/tolvanes-cli" --help | sed -n '/^Comandos:$/,/^$/s/^  \([a-z][^ ]*\( [a-z<][^ ]*\)*\).*/\1/p' >"$trabajo/comandos"
[ -s "$trabajo/comandos" ] || fallar "la ayuda de tolvanes-cli no lista comandos"
while IFS= read -r comando; do
    echo "$etiquetas" | grep -qxF "$comando" || fallar "el manual no le da un párrafo a $comando"
done <"$trabajo/comandos"

echo "== primer inicio con una carpeta personal nueva"
export HOME="$trabajo/casa"
mkdir -p "$HOME"
unset XDG_DATA_HOME XDG_CONFIG_HOME TOLVANES_CARPETA
# The machine's own configuration stays out.
export XDG_CONFIG_DIRS="$trabajo/sin-configuracion"
export QT_QPA_PLATFORM=offscreen
bin="$raiz/usr/bin"
plantillas="$raiz/usr/share/tolvanes"
datos="$HOME/.local/share/tolvanes"
cuit="30-71234567-1"

"$bin/tolvanes-cli" crear-anfitrion >/dev/null
[ -f "$datos/vexo.mdb" ] || fallar "crear-anfitrion no dejó vexo.mdb en $datos"
# The first command made the data folder from the templates.
for f in Sistema.mdb ayuda/index.html ayuda/tema11.html r111.rpt datformd.rpt; do
    cmp -s "$plantillas/$f" "$datos/Tolvanes/$f" || fallar "$f no se copió de las plantillas"
done
salida=$("$bin/tolvanes-cli" iniciar "$cuit")
echo "$salida"
case "$salida" in
    "Sistema iniciado para MERCADO CONCENTRADOR DE VALDELUNA S.A. (C.U.I.T. $cuit) en $datos/Tolvanes.") ;;
    *) fallar "el agente de demostración no inició en $datos/Tolvanes" ;;
esac
[ -s "$datos/Tolvanes/Tolvanes.mdb" ] || fallar "no se creó Tolvanes.mdb"
# The agent's data is its owner's only.
for f in "$datos/Tolvanes" "$datos/Tolvanes/Tolvanes.mdb" "$datos/Tolvanes/Sistema.mdb"; do
    case "$(stat -c %a "$f")" in
        700 | 600) ;;
        *) fallar "$f lo pueden leer otros ($(stat -c %a "$f"))" ;;
    esac
done

# What the user has is kept; what is missing comes back.
echo "propia" >"$datos/Tolvanes/ayuda/index.html"
rm "$datos/Tolvanes/r111.rpt"
"$bin/tolvanes-cli" iniciar "$cuit" >/dev/null
[ "$(cat "$datos/Tolvanes/ayuda/index.html")" = propia ] || fallar "se reemplazó un archivo que ya estaba"
cmp -s "$plantillas/r111.rpt" "$datos/Tolvanes/r111.rpt" || fallar "no se repuso r111.rpt"

echo "== el programa con ventanas"
bloqueo="$datos/Tolvanes/Tolvanes.lck"
"$bin/tolvanes" "$cuit" &
programa=$!
esperar '[ -s "$bloqueo" ]' || fallar "tolvanes no tomó su carpeta"
# Asked to end, it ends as its user would close it: 0 only after a start that reached the main window.
kill -TERM "$programa"
codigo=0
wait "$programa" || codigo=$?
programa=
[ "$codigo" -eq 0 ] || fallar "tolvanes terminó con $codigo"
[ -f "$datos/Tolvanes/Tolvanes.ico" ] || fallar "tolvanes no dejó su icono"

echo "== el lanzador con un solo agente"
[ ! -e "$bloqueo" ] || fallar "tolvanes dejó su bloqueo"
"$bin/tolvanes-lanzador" || fallar "el lanzador terminó con error"
esperar '[ -s "$bloqueo" ]' || fallar "el lanzador no inició tolvanes"
iniciado=$(head -n 1 "$bloqueo")
kill -TERM "$iniciado"
esperar '! kill -0 "$iniciado" 2>/dev/null' || fallar "tolvanes no terminó"

echo "== otra carpeta: Tolvanes.ini y TOLVANES_CARPETA"
mkdir -p "$HOME/.config/tolvanes"
printf '[Carpetas]\nPrograma=%s\n' "$trabajo/oficina/Tolvanes" >"$HOME/.config/tolvanes/Tolvanes.ini"
"$bin/tolvanes-cli" crear-anfitrion >/dev/null
"$bin/tolvanes-cli" iniciar "$cuit" | grep -qF "en $trabajo/oficina/Tolvanes." || fallar "no se usó la carpeta de Tolvanes.ini"
[ -f "$trabajo/oficina/Tolvanes/Sistema.mdb" ] || fallar "la carpeta de Tolvanes.ini no se completó"
export TOLVANES_CARPETA="$trabajo/otra/Tolvanes"
"$bin/tolvanes-cli" crear-anfitrion >/dev/null
"$bin/tolvanes-cli" iniciar "$cuit" | grep -qF "en $trabajo/otra/Tolvanes." || fallar "no se usó TOLVANES_CARPETA"
echo "Paquete: bien"
