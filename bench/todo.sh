#!/bin/sh
# Every speed goal on the big market in one run. Builds the market once (N active operators,
# default 2000: 220,000 records in one declaration), then times each operation with tolvanes-cli
# VECES times (default 5) beside its floor measured in the same run, and prints a table: the
# medians, their ratio, the peak memory and the goal. Needs a build (BIN, default build/bin).
set -e
cd "$(dirname "$0")/.."
operadores="${1:-2000}"
veces="${VECES:-5}"
bin="${BIN:-$(pwd)/build/bin}"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/programa" "$tmp/med"
cp "$bin/Sistema.mdb" "$bin"/*.rpt "$tmp/programa/"
export TOLVANES_CARPETA="$tmp/programa"
cuit=30-71234567-1
agente=30712345671
clave=Hx4Rw9Tb2Lqz
dj="--cuit $cuit --anio 2026 --periodo 11 --tipo 1"
rect="--cuit $cuit --anio 2026 --periodo 11 --tipo 2 --rectificativa 1"
cli="$bin/tolvanes-cli"
carga_inicial="$(cut -d' ' -f1-3 /proc/loadavg)"

# medir NOMBRE comando…: one run, its seconds and peak KB appended to med/NOMBRE.
medir() {
    nombre="$1"
    shift
    /usr/bin/time -f "%e %M" -o "$tmp/med/una" "$@" >/dev/null
    cat "$tmp/med/una" >>"$tmp/med/$nombre"
}
sql() { { printf "PRAGMA key='%s';\nPRAGMA cipher_page_size=16384;\n" "$clave"; cat "$1"; } | sqlcipher "$2" >/dev/null; }
# The floors run the same SQL through the sqlcipher tool (its start-up and key derivation included).
piso() {
    nombre="$1"
    printf "PRAGMA key='%s';\nPRAGMA cipher_page_size=16384;\n" "$clave" >"$tmp/med/piso.sql"
    cat "$2" >>"$tmp/med/piso.sql"
    medir "$nombre" sh -c "sqlcipher '$3' < '$tmp/med/piso.sql'"
}

echo "Armando el mercado grande ($operadores operadores)…"
"$cli" crear-anfitrion --carpeta "$tmp" >/dev/null
"$cli" iniciar "$cuit" >/dev/null
/usr/bin/python3 bench/generar_mercado.py registro "$tmp/registro.sql" "$operadores"
/usr/bin/python3 bench/generar_mercado.py detalle "$tmp/detalle.sql" "$operadores"
sqlcipher "$tmp/programa/Tolvanes.mdb" <"$tmp/registro.sql" >/dev/null
base="$tmp/programa/Tolvanes.mdb"
/usr/bin/python3 bench/generar_vendedores.py 100000 "$tmp/vendedores.txt"
cat >"$tmp/importe.sql" <<SQL
INSERT INTO ddjj (cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, Dj_Periodo, Dj_Generada) VALUES ('$agente', 1, 0, 2026, 10, 'No');
INSERT INTO DatosOperadores (Cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, Dj_Periodo, Ope_Cuit, Ope_RazonSocial, Est_Codigo, Fic_Codigo)
VALUES ('$agente', 1, 0, 2026, 10, '20111111112', 'OPERADOR DE PRUEBA', 1, 1);
SQL
sql "$tmp/importe.sql" "$base"
# The same sellers as a delimited text, and as the XLSX the program exports of them.
/usr/bin/python3 bench/generar_vendedores.py 100000 "$tmp/delimitado.txt" delimitado
"$cli" importar --cuit "$cuit" --registro 4 --archivo "$tmp/vendedores.txt" --anio 2026 --periodo 10 --tipo 1 \
    --operador 20111111112 >/dev/null
"$cli" exportar vendedores --cuit "$cuit" --anio 2026 --periodo 10 --tipo 1 --operador 20111111112 --formato xlsx \
    --salida "$tmp/vendedores.xlsx" >/dev/null
echo "DELETE FROM DatosVendedores WHERE cuit='$agente' AND Dj_Anio=2026 AND Dj_Periodo=10;" >"$tmp/sin_vendedores.sql"
sql "$tmp/sin_vendedores.sql" "$base"

# Statements of the floors.
condicion="cuit='$agente' AND Dj_Anio=2026 AND Dj_Periodo=11"
{
    echo "BEGIN;"
    echo "DELETE FROM DatosOperadores_UbicacionDelPuesto WHERE $condicion AND Dj_TipoDJ=1;"
    echo "DELETE FROM DatosOperadores_Naiib_Sec WHERE $condicion AND Dj_TipoDJ=1;"
    echo "DELETE FROM DatosOperadores WHERE $condicion AND Dj_TipoDJ=1;"
    echo "INSERT INTO DatosOperadores (Cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, Dj_Periodo, Ope_Cuit, Ope_RazonSocial, Ope_TelPref, Ope_TelNro, Ope_Nro_ConvMult, Est_Codigo, Fic_Codigo) SELECT Cuit, 1, 0, 2026, 11, Ope_Cuit, Ope_RazonSocial, Ope_TelPref, Ope_TelNro, Ope_Nro_ConvMult, Est_Codigo, Fic_Codigo FROM PadronOperadores WHERE Cuit='$agente';"
    echo "INSERT INTO DatosOperadores_Naiib_Sec (Cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, Dj_Periodo, Ope_Cuit, codNaiib, Act_Codigo) SELECT Cuit, 1, 0, 2026, 11, Ope_Cuit, codNaiib, Act_Codigo FROM PadronOperadores_Naiib WHERE Cuit='$agente';"
    echo "INSERT INTO DatosOperadores_UbicacionDelPuesto (Cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, Dj_Periodo, Ope_Cuit, Pue_Codigo, Pue_Nave, Pue_Puesto) SELECT Cuit, 1, 0, 2026, 11, Ope_Cuit, Pue_Codigo, Pue_Nave, Pue_Puesto FROM PadronOperadores_UbicacionDelPuesto WHERE Cuit='$agente';"
    echo "COMMIT;"
} >"$tmp/piso_operadores.sql"
{
    echo "BEGIN;"
    for t in ddjj DatosOperadores DatosOperadores_Naiib_Sec DatosOperadores_UbicacionDelPuesto DatosVendedores DatosCompradores DatosMercaderias; do
        echo "CREATE TEMP TABLE c AS SELECT * FROM $t WHERE $condicion AND Dj_TipoDJ=1 AND Dj_NroRectif=0;"
        echo "UPDATE c SET Dj_TipoDJ=2, Dj_NroRectif=1; INSERT INTO $t SELECT * FROM c; DROP TABLE c;"
    done
    echo "COMMIT;"
} >"$tmp/piso_copia.sql"
{
    echo "BEGIN;"
    for t in ddjj DatosOperadores DatosOperadores_Naiib_Sec DatosOperadores_UbicacionDelPuesto DatosVendedores DatosCompradores DatosMercaderias liqMulta; do
        echo "DELETE FROM $t WHERE $condicion AND Dj_TipoDJ=2 AND Dj_NroRectif=1;"
    done
    echo "COMMIT;"
} >"$tmp/piso_eliminacion.sql"
{
    echo "BEGIN;"
    for t in DatosOperadores_Naiib_Sec DatosOperadores_UbicacionDelPuesto DatosVendedores DatosCompradores DatosMercaderias DatosOperadores; do
        echo "DELETE FROM $t WHERE $condicion AND Dj_TipoDJ=2 AND Dj_NroRectif=1;"
    done
    echo "UPDATE ddjj SET Dj_Generada='No' WHERE $condicion AND Dj_TipoDJ=2 AND Dj_NroRectif=1;"
    echo "COMMIT;"
} >"$tmp/piso_rama.sql"
{
    echo "BEGIN;"
    awk -v a="$agente" '{ t = substr($0, 18, 12); sub(",", ".", t); sub("\r", "", t)
           printf "INSERT INTO DatosVendedores VALUES (%c%s%c,1,0,2026,10,%c20111111112%c,%c%s%c,%d,%s);\n",
                  39, a, 39, 39, 39, 39, substr($0, 1, 11), 39, substr($0, 12, 6), t }' "$tmp/vendedores.txt"
    echo "COMMIT;"
} >"$tmp/piso_importe.sql"

echo "Midiendo ($veces veces cada operación)…"
i=0
while [ "$i" -lt "$veces" ]; do
    medir arranque "$cli" iniciar "$cuit"
    medir operadores "$cli" declaracion operadores $dj --todos
    i=$((i + 1))
done
cp "$base" "$tmp/piso.mdb"
i=0
while [ "$i" -lt "$veces" ]; do
    piso piso_operadores "$tmp/piso_operadores.sql" "$tmp/piso.mdb"
    i=$((i + 1))
done
sql "$tmp/detalle.sql" "$base"
"$cli" declaracion operadores $dj --todos >/dev/null
cp "$base" "$tmp/piso.mdb"
cat >"$tmp/piso_generacion.sql" <<SQL
.output $tmp/filas.txt
SELECT * FROM DatosOperadores WHERE $condicion ORDER BY Ope_Cuit;
SELECT * FROM DatosOperadores_Naiib_Sec WHERE $condicion ORDER BY Ope_Cuit;
SELECT * FROM DatosOperadores_UbicacionDelPuesto WHERE $condicion ORDER BY Ope_Cuit, Pue_Codigo;
SELECT * FROM DatosVendedores WHERE $condicion ORDER BY Ope_Cuit, Ven_Cuit;
SELECT * FROM DatosCompradores WHERE $condicion ORDER BY Ope_Cuit, Com_Cuit;
SELECT * FROM DatosMercaderias WHERE $condicion ORDER BY Ope_Cuit, Mer_Codigo;
SQL
i=0
while [ "$i" -lt "$veces" ]; do
    medir operadores_detalle "$cli" declaracion operadores $dj --todos
    # Its exit code says what it found (0, 1 or 3); only a wrong usage (2) is a failure here.
    medir revision sh -c "'$cli' declaracion revisar $dj 2>/dev/null; [ \$? -ne 2 ]"
    # Its floor: the same rows read by sqlcipher, as the generation's floor without the zip.
    piso piso_revision "$tmp/piso_generacion.sql" "$tmp/piso.mdb"
    medir generacion "$cli" generar $dj --destino "$tmp" --sobreescribir
    i=$((i + 1))
done
archivo="$("$cli" generar $dj --destino "$tmp" --sobreescribir)"

# The checklist of the period due and the calendar: the member's address (the agent's data complete,
# so that the agent screen shows the checklist) and every original of the year before filed, so that
# on 10/12/2026 the big declaration (2026/11) is the period due, generated, with its counts.
{
    echo "BEGIN;"
    echo "INSERT INTO Domicilio (Cuit, Int_Cuit, n_TipoDom, t_Calle, n_Numero, n_Localidad, n_Partido, n_CPostal, n_Provincia, n_NroPdo, n_NroPda, T_TModif) VALUES ('$agente', '27201112223', 3, 'CALLE DEL INTEGRANTE', 100, 12, 3, 6000, 2, '001', '000125', '');"
    echo "INSERT INTO ddjj (cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, Dj_Periodo, Dj_Generada, Dj_FechaGenerada, Dj_Hora) VALUES ('$agente', 1, 0, 2025, 12, 'Si', '2026-01-10', '2026-01-10 10:00:00');"
    for m in 1 2 3 4 5 6 7 8 9; do
        dia="$(printf "2026-%02d-28" "$m")"
        echo "INSERT INTO ddjj (cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, Dj_Periodo, Dj_Generada, Dj_FechaGenerada, Dj_Hora) VALUES ('$agente', 1, 0, 2026, $m, 'Si', '$dia', '$dia 10:00:00');"
    done
    echo "UPDATE ddjj SET Dj_Generada = 'Si', Dj_FechaGenerada = '2026-11-10', Dj_Hora = '2026-11-10 10:00:00' WHERE cuit = '$agente' AND Dj_TipoDJ = 1 AND Dj_Anio = 2026 AND Dj_Periodo = 10;"
    echo "COMMIT;"
} >"$tmp/meses.sql"
sql "$tmp/meses.sql" "$base"
i=0
while [ "$i" -lt "$veces" ]; do
    "$bin/bench_periodo" "$cuit" 2026-12-10 >"$tmp/periodo.txt" 2>/dev/null
    kb="$(awk '$1 == "memoria" { print $2 }' "$tmp/periodo.txt")"
    for m in lista_calculo lista_pantalla calendario_pantalla; do
        awk -v m="$m" -v kb="$kb" '$1 == m { print $2, kb }' "$tmp/periodo.txt" >>"$tmp/med/$m"
    done
    medir calendario_cli "$cli" declaracion calendario --cuit "$cuit" --anio 2026
    i=$((i + 1))
done
# The receipt reads the archive where the generation leaves it by default (the CUIT's folder).
"$cli" generar $dj --sobreescribir >/dev/null
d="Dj_Anio=2026 AND Dj_Periodo=11 AND Dj_TipoDJ=1 AND Dj_NroRectif=0 AND cuit='$agente'"
cat >"$tmp/piso_resumen.sql" <<SQL
SELECT o.Ope_Cuit, o.Ope_RazonSocial, v.n, v.t, c.n, c.t, o.Com_TotalVendidoCF, m.n FROM DatosOperadores o
LEFT JOIN (SELECT Ope_Cuit, COUNT(*) n, SUM(ROUND(Ven_TotalComprado * 100)) t FROM DatosVendedores WHERE $d GROUP BY Ope_Cuit) v ON v.Ope_Cuit = o.Ope_Cuit
LEFT JOIN (SELECT Ope_Cuit, COUNT(*) n, SUM(ROUND(Com_TotalVendido * 100)) t FROM DatosCompradores WHERE $d GROUP BY Ope_Cuit) c ON c.Ope_Cuit = o.Ope_Cuit
LEFT JOIN (SELECT Ope_Cuit, COUNT(*) n FROM DatosMercaderias WHERE $d GROUP BY Ope_Cuit) m ON m.Ope_Cuit = o.Ope_Cuit
WHERE o.$d ORDER BY o.Ope_Cuit;
SQL
# The same sheet without the operators' table: its data (every sum over the declaration's records
# and the archive's MD5) against the layout of the table's 2000 rows.
cp "$tmp/programa/resumdj.rpt" "$tmp/resumdj.rpt"
sed '/^\[tabla Operadores\]/,/^$/d' "$tmp/resumdj.rpt" >"$tmp/resumdj-totales.rpt"
i=0
while [ "$i" -lt "$veces" ]; do
    cp "$tmp/resumdj-totales.rpt" "$tmp/programa/resumdj.rpt"
    rm -f "$tmp/resumen.pdf"
    medir resumen_totales "$cli" informe resumen $dj --pdf "$tmp/resumen.pdf"
    cp "$tmp/resumdj.rpt" "$tmp/programa/resumdj.rpt"
    rm -f "$tmp/resumen.pdf"
    medir resumen "$cli" informe resumen $dj --pdf "$tmp/resumen.pdf"
    medir piso_resumen sh -c "{ printf \"PRAGMA key='$clave';\nPRAGMA cipher_page_size=16384;\n\"; cat '$tmp/piso_resumen.sql'; } | sqlcipher '$base' >/dev/null && md5sum '$tmp/programa/$agente/'*.zip >/dev/null"
    i=$((i + 1))
done
unzip -p "$archivo" DJTolvanes.zip >"$tmp/interno.zip"
unzip -p "$tmp/interno.zip" DJTolvanes.xml >"$tmp/documento.xml"
i=0
while [ "$i" -lt "$veces" ]; do
    rm -f "$tmp/piso.zip"
    medir piso_generacion sh -c "{ printf \"PRAGMA key='$clave';\nPRAGMA cipher_page_size=16384;\n\"; cat '$tmp/piso_generacion.sql'; } | sqlcipher '$tmp/piso.mdb' >/dev/null && zip -q -6 '$tmp/piso.zip' '$tmp/documento.xml'"
    piso piso_copia "$tmp/piso_copia.sql" "$tmp/piso.mdb"
    piso piso_eliminacion "$tmp/piso_eliminacion.sql" "$tmp/piso.mdb"
    sql "$tmp/piso_copia.sql" "$tmp/piso.mdb"
    piso piso_rama "$tmp/piso_rama.sql" "$tmp/piso.mdb"
    sql "$tmp/piso_eliminacion.sql" "$tmp/piso.mdb"
    piso piso_importe "$tmp/piso_importe.sql" "$tmp/piso.mdb"
    sql "$tmp/sin_vendedores.sql" "$tmp/piso.mdb"
    medir copia "$cli" declaracion copiar $dj
    medir eliminacion "$cli" declaracion eliminar $rect
    "$cli" declaracion copiar $dj >/dev/null
    medir rama "$cli" declaracion vaciar $rect --rama operadores
    "$cli" declaracion eliminar $rect >/dev/null
    medir importe "$cli" importar --cuit "$cuit" --registro 4 --archivo "$tmp/vendedores.txt" --anio 2026 \
        --periodo 10 --tipo 1 --operador 20111111112
    sql "$tmp/sin_vendedores.sql" "$base"
    medir importe_delimitado "$cli" importar --cuit "$cuit" --registro 4 --archivo "$tmp/delimitado.txt" \
        --delimitador ";" --anio 2026 --periodo 10 --tipo 1 --operador 20111111112
    sql "$tmp/sin_vendedores.sql" "$base"
    medir importe_xlsx "$cli" importar --cuit "$cuit" --registro 4 --archivo "$tmp/vendedores.xlsx" --anio 2026 \
        --periodo 10 --tipo 1 --operador 20111111112
    sql "$tmp/sin_vendedores.sql" "$base"
    i=$((i + 1))
done

# A sheet whose template holds one line of 400 KB without a blank (bench/plantillas.sh times the
# series of lengths).
{
    printf '[informe]\ntitulo = Una línea larga\n[formulas]\nrazonsocial =\n[texto]\nlinea = '
    yes 'palabra' | tr -d '\n' | head -c 409600
    printf '\n'
} >"$tmp/programa/datformd.rpt"
i=0
while [ "$i" -lt "$veces" ]; do
    rm -f "$tmp/linea.pdf"
    medir linea_larga "$cli" informe agente --cuit "$cuit" --pdf "$tmp/linea.pdf"
    i=$((i + 1))
done

# mediana NOMBRE: the median seconds and the largest peak memory (MB) of its runs.
mediana() {
    if [ ! -s "$tmp/med/$1" ]; then
        echo "- -"
        return
    fi
    sort -n "$tmp/med/$1" | awk '{ t[NR] = $1; if ($2 > m) m = $2 }
        END { n = NR; med = (n % 2) ? t[(n + 1) / 2] : (t[n / 2] + t[n / 2 + 1]) / 2; printf "%.3f %d\n", med, m / 1024 }'
}
# fila TEXTO NOMBRE PISO META_S META_RAZON ("-" where there is none)
fila() {
    programa="$(mediana "$2")"
    suelo="$(mediana "$3")"
    awk -v texto="$1" -v t="${programa% *}" -v mem="${programa#* }" -v p="${suelo% *}" -v meta_s="$4" -v meta_r="$5" \
        'BEGIN {
        razon = (p != "-" && p > 0) ? sprintf("%.2f", t / p) : "-"
        ok = (mem + 0 <= 150)
        meta = ""
        if (meta_s != "-") { meta = "≤ " meta_s " s"; ok = ok && (t + 0 <= meta_s + 0) }
        if (meta_r != "-") { meta = meta (meta == "" ? "" : ", ") "≤ " meta_r " × piso"; ok = ok && razon != "-" && (razon + 0 <= meta_r + 0) }
        if (meta == "") meta = "-"
        printf "| %s | %s s | %s | %s | %s MB | %s | %s |\n", texto, t, (p == "-" ? "-" : p " s"), razon, mem, meta,
               (meta == "-" ? "-" : (ok ? "sí" : "no"))
    }'
}

echo
echo "Carga de la máquina: $carga_inicial al empezar, $(cut -d' ' -f1-3 /proc/loadavg) al terminar; mediana de $veces corridas."
echo
echo "| Operación | Programa | Piso | Razón | Memoria máx. | Meta | Cumple |"
echo "|---|---|---|---|---|---|---|"
fila "arranque (tolvanes-cli iniciar)" arranque - 0.3 -
fila "operadores desde el padrón ($operadores, declaración vacía)" operadores piso_operadores 0.3 -
fila "operadores de nuevo, con el detalle cargado" operadores_detalle - - -
fila "revisión de la declaración" revision piso_revision 0.5 -
fila "generación y empaquetado" generacion piso_generacion - 1.25
fila "resumen de la declaración sin la tabla de operadores, a PDF (piso: sus sumas y el MD5 del archivo)" resumen_totales piso_resumen 1.0 -
fila "resumen de la declaración a PDF, con sus 2000 operadores (66 páginas)" resumen - - -
fila "copia en una rectificativa" copia piso_copia 0.5 -
fila "eliminación de la rectificativa" eliminacion piso_eliminacion 0.5 -
fila "vaciado de la rama operadores" rama piso_rama 0.5 -
fila "verificar y cargar 100.000 vendedores" importe piso_importe 1.0 2.5
fila "los mismos de un XLSX (piso: de un texto delimitado)" importe_xlsx importe_delimitado - 2
fila "hoja con una línea de 400 KB a PDF" linea_larga - 2.0 -
fila "lista de control del período: primera lectura" lista_calculo - 0.1 -
fila "lista de control leída y pintada en la pantalla del agente" lista_pantalla - 0.1 -
fila "calendario de presentaciones abierto y pintado" calendario_pantalla - 0.1 -
fila "tolvanes-cli declaracion calendario (con el arranque)" calendario_cli - - -
