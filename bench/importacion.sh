#!/bin/sh
# Times verifying and loading a sellers file of N lines (default 100000) for one declared
# operator with tolvanes-cli, beside the floor of inserting the same rows with the sqlcipher
# command line in one transaction; exporting them again to CSV and XLSX; importing the same rows
# from a delimited text, from that XLSX and from that CSV, each into a declared operator of its own
# (goal: the XLSX within 2 × the delimited text, under 150 MB); then verifying a file of B blank
# lines (default 400000), every one of them bad, whose report must stay small. Needs a build
# (scripts/build.sh).
set -e
cd "$(dirname "$0")/.."
lineas="${1:-100000}"
blancas="${2:-400000}"
bin="${BIN:-$(pwd)/build/bin}"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/programa"
cp "$bin/Sistema.mdb" "$tmp/programa/"
export TOLVANES_CARPETA="$tmp/programa"
"$bin/tolvanes-cli" crear-anfitrion --carpeta "$tmp" >/dev/null
"$bin/tolvanes-cli" iniciar 30-71234567-1 >/dev/null
clave="Hx4Rw9Tb2Lqz"
sqlcipher "$tmp/programa/Tolvanes.mdb" >/dev/null <<SQL
PRAGMA key='$clave';
PRAGMA cipher_page_size=16384;
INSERT INTO ddjj (cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, Dj_Periodo, Dj_Generada) VALUES ('30712345671', 1, 0, 2026, 11, 'No');
INSERT INTO DatosOperadores (Cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, Dj_Periodo, Ope_Cuit, Ope_RazonSocial, Est_Codigo, Fic_Codigo)
VALUES ('30712345671', 1, 0, 2026, 11, '20111111112', 'OPERADOR DE PRUEBA', 1, 1),
       ('30712345671', 1, 0, 2026, 11, '20333333334', 'OPERADOR DELIMITADO', 1, 1),
       ('30712345671', 1, 0, 2026, 11, '20444444445', 'OPERADOR XLSX', 1, 1),
       ('30712345671', 1, 0, 2026, 11, '27333333339', 'OPERADOR CSV', 1, 1);
SQL
/usr/bin/python3 bench/generar_vendedores.py "$lineas" "$tmp/vendedores.txt"
cp "$tmp/programa/Tolvanes.mdb" "$tmp/piso.mdb"

echo "Importación de $lineas vendedores (verificar y cargar), tolvanes-cli:"
/usr/bin/time -f "  %e s, memoria máxima %M KB" "$bin/tolvanes-cli" importar --cuit 30-71234567-1 --registro 4 \
    --archivo "$tmp/vendedores.txt" --anio 2026 --periodo 11 --tipo 1 --operador 20111111112 | tail -4

# The same rows out again, to both kinds of file (goals: 100,000 rows, CSV within 1 s, XLSX within 2 s,
# under 150 MB).
for formato in csv xlsx; do
    echo "Exportación de los $lineas vendedores a $formato, tolvanes-cli:"
    /usr/bin/time -f "  %e s, memoria máxima %M KB" "$bin/tolvanes-cli" exportar vendedores --cuit 30-71234567-1 \
        --anio 2026 --periodo 11 --tipo 1 --formato "$formato" --salida "$tmp/vendedores.$formato" | tail -1
done

# The same rows from a delimited text, and from the spreadsheets just exported (their columns found
# by their headings), each into its own operator.
/usr/bin/python3 bench/generar_vendedores.py "$lineas" "$tmp/delimitado.txt" delimitado
echo "Importación de los $lineas vendedores de un texto delimitado, tolvanes-cli:"
/usr/bin/time -f "  %e s, memoria máxima %M KB" "$bin/tolvanes-cli" importar --cuit 30-71234567-1 --registro 4 \
    --archivo "$tmp/delimitado.txt" --delimitador ";" --anio 2026 --periodo 11 --tipo 1 --operador 20333333334 | tail -4 | head -2
for formato in xlsx csv; do
    operador=20444444445
    [ "$formato" = csv ] && operador=27333333339
    echo "Importación de los $lineas vendedores de la planilla $formato exportada, tolvanes-cli:"
    /usr/bin/time -f "  %e s, memoria máxima %M KB" "$bin/tolvanes-cli" importar --cuit 30-71234567-1 --registro 4 \
        --archivo "$tmp/vendedores.$formato" --anio 2026 --periodo 11 --tipo 1 --operador "$operador" | tail -4 | head -2
done

echo "Piso: los mismos $lineas registros insertados con sqlcipher en una transacción:"
{
    echo "PRAGMA key='$clave';"; echo "PRAGMA cipher_page_size=16384;"
    echo "BEGIN;"
    awk '{ t = substr($0, 18, 12); sub(",", ".", t); sub("\r", "", t)
           printf "INSERT INTO DatosVendedores VALUES (%c30712345671%c,1,0,2026,11,%c20111111112%c,%c%s%c,%d,%s);\n",
                  39, 39, 39, 39, 39, substr($0, 1, 11), 39, substr($0, 12, 6), t }' "$tmp/vendedores.txt"
    echo "COMMIT;"
} > "$tmp/piso.sql"
/usr/bin/time -f "  %e s, memoria máxima %M KB" sqlcipher "$tmp/piso.mdb" < "$tmp/piso.sql" >/dev/null

echo "Verificación de $blancas líneas en blanco (todas con errores), tolvanes-cli:"
awk -v n="$blancas" 'BEGIN { for (i = 0; i < n; i++) printf "\r\n" }' > "$tmp/blancas.txt"
/usr/bin/time -f "  %e s, memoria máxima %M KB" "$bin/tolvanes-cli" importar --cuit 30-71234567-1 --registro 4 \
    --archivo "$tmp/blancas.txt" --anio 2026 --periodo 11 --tipo 1 --operador 20111111112 --solo-verificar \
    --informe "$tmp/informe.txt" | tail -3 || true
echo "  informe: $(wc -c < "$tmp/informe.txt") bytes, $(wc -l < "$tmp/informe.txt") líneas"
