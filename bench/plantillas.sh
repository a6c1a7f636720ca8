#!/bin/sh
# Times a sheet whose template holds one long line, written to PDF with tolvanes-cli (start-up
# included), for growing lengths in KB (default 50 100 200 400), R runs each (default 3): a
# paragraph of words, the same length as a single word with no blank, and a title of words. The
# time must grow with the length, not with its square: each row prints its ratio to the row
# before (about 2 when the length doubles). Needs a build (BIN, default build/bin).
#   bench/plantillas.sh [KB ...]
set -e
cd "$(dirname "$0")/.."
bin="${BIN:-$(pwd)/build/bin}"
corridas="${R:-3}"
tamanios="${*:-50 100 200 400}"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/programa"
cp "$bin/Sistema.mdb" "$tmp/programa/"
export TOLVANES_CARPETA="$tmp/programa"
cuit=30-71234567-1
"$bin/tolvanes-cli" crear-anfitrion --carpeta "$tmp" >/dev/null
"$bin/tolvanes-cli" iniciar "$cuit" >/dev/null

# plantilla KB FORMA: the agent's sheet replaced by a template with a line of KB kilobytes.
plantilla() {
    {
        case "$2" in
            palabras)
                printf '[informe]\ntitulo = Una línea larga\n[formulas]\nrazonsocial =\n[texto]\nlinea = '
                yes 'palabra' | tr '\n' ' ' | head -c "$(($1 * 1024))"
                ;;
            seguido)
                printf '[informe]\ntitulo = Una línea larga\n[formulas]\nrazonsocial =\n[texto]\nlinea = '
                yes 'palabra' | tr -d '\n' | head -c "$(($1 * 1024))"
                ;;
            titulo)
                printf '[formulas]\nrazonsocial =\n[informe]\ntitulo = '
                yes 'palabra' | tr '\n' ' ' | head -c "$(($1 * 1024))"
                ;;
        esac
        printf '\n'
    } >"$tmp/programa/datformd.rpt"
}
# medir: the median seconds and the largest peak memory (MB) of R runs of the sheet.
medir() {
    : >"$tmp/tiempos"
    i=0
    while [ "$i" -lt "$corridas" ]; do
        rm -f "$tmp/hoja.pdf"
        /usr/bin/time -f "%e %M" -o "$tmp/una" "$bin/tolvanes-cli" informe agente --cuit "$cuit" --pdf "$tmp/hoja.pdf" \
            >/dev/null
        cat "$tmp/una" >>"$tmp/tiempos"
        i=$((i + 1))
    done
    sort -n "$tmp/tiempos" | awk '{ t[NR] = $1; if ($2 > m) m = $2 }
        END { n = NR; med = (n % 2) ? t[(n + 1) / 2] : (t[n / 2] + t[n / 2 + 1]) / 2; printf "%.2f %d\n", med, m / 1024 }'
}

echo "Carga de la máquina al empezar: $(cut -d' ' -f1-3 /proc/loadavg); mediana de $corridas corridas."
echo
echo "| Línea | Forma | Tiempo | Razón con la anterior | Memoria máx. | Páginas |"
echo "|---|---|---|---|---|---|"
for forma in palabras seguido titulo; do
    anterior=""
    for kb in $tamanios; do
        plantilla "$kb" "$forma"
        resultado="$(medir)"
        t="${resultado% *}"
        paginas="$(pdfinfo "$tmp/hoja.pdf" 2>/dev/null | awk '/^Pages:/ { print $2 }')"
        razon="-"
        [ -n "$anterior" ] && razon="$(awk -v a="$anterior" -v b="$t" 'BEGIN { printf "%.2f", (a > 0) ? b / a : 0 }')"
        echo "| $kb KB | $forma | $t s | $razon | ${resultado#* } MB | ${paginas:--} |"
        anterior="$t"
    done
done
echo
echo "Carga de la máquina al terminar: $(cut -d' ' -f1-3 /proc/loadavg)."
