#!/bin/sh
# Times, on the big market (N active operators, default 2000: 220,000 records in one declaration),
# the operators rebuild, the generation and packing, the copy and the deletion with tolvanes-cli,
# each beside a floor measured in the same run. Needs a build (BIN, default build/bin).
set -e
cd "$(dirname "$0")/.."
operadores="${1:-2000}"
bin="${BIN:-$(pwd)/build/bin}"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/programa"
cp "$bin/Sistema.mdb" "$tmp/programa/"
export TOLVANES_CARPETA="$tmp/programa"
cuit=30-71234567-1
dj="--cuit $cuit --anio 2026 --periodo 11 --tipo 1"
medir() { /usr/bin/time -f "  %e s, memoria máxima %M KB" "$@"; }

"$bin/tolvanes-cli" crear-anfitrion --carpeta "$tmp" >/dev/null
"$bin/tolvanes-cli" iniciar "$cuit" >/dev/null
/usr/bin/python3 bench/generar_mercado.py registro "$tmp/registro.sql" "$operadores"
/usr/bin/python3 bench/generar_mercado.py detalle "$tmp/detalle.sql" "$operadores"
sqlcipher "$tmp/programa/Tolvanes.mdb" < "$tmp/registro.sql" >/dev/null

echo "Arranque sin ventanas (tolvanes-cli iniciar), incluido en cada medición siguiente:"
medir "$bin/tolvanes-cli" iniciar "$cuit" >/dev/null

echo "Operadores de la declaración desde el padrón ($operadores, declaración vacía):"
medir "$bin/tolvanes-cli" declaracion operadores $dj --todos >/dev/null
sqlcipher "$tmp/programa/Tolvanes.mdb" < "$tmp/detalle.sql" >/dev/null

echo "Operadores de nuevo, con vendedores, compradores y mercaderías cargados:"
medir "$bin/tolvanes-cli" declaracion operadores $dj --todos >/dev/null

echo "Generación y empaquetado:"
medir "$bin/tolvanes-cli" generar $dj --destino "$tmp" > "$tmp/archivo.txt"
archivo="$(cat "$tmp/archivo.txt")"
# The generation leaves no work copy: the document is read back from the archive.
unzip -p "$archivo" DJTolvanes.zip > "$tmp/interno.zip"
unzip -p "$tmp/interno.zip" DJTolvanes.xml > "$tmp/DJTolvanes.xml"
documento="$tmp/DJTolvanes.xml"
echo "  $(grep -c '<DATOS>' "$documento") registros, documento de $(stat -c %s "$documento") bytes, archivo de $(stat -c %s "$archivo") bytes"

echo "Piso de la generación: leer las mismas filas con sqlcipher a un archivo y comprimir con zip un archivo del tamaño del documento:"
cat > "$tmp/piso.sql" <<SQL
PRAGMA key='Hx4Rw9Tb2Lqz';
PRAGMA cipher_page_size=16384;
.output $tmp/filas.txt
SELECT * FROM DatosOperadores WHERE cuit='30712345671' AND Dj_Anio=2026 ORDER BY Ope_Cuit;
SELECT * FROM DatosOperadores_Naiib_Sec WHERE cuit='30712345671' AND Dj_Anio=2026 ORDER BY Ope_Cuit;
SELECT * FROM DatosOperadores_UbicacionDelPuesto WHERE cuit='30712345671' AND Dj_Anio=2026 ORDER BY Ope_Cuit, Pue_Codigo;
SELECT * FROM DatosVendedores WHERE cuit='30712345671' AND Dj_Anio=2026 ORDER BY Ope_Cuit, Ven_Cuit;
SELECT * FROM DatosCompradores WHERE cuit='30712345671' AND Dj_Anio=2026 ORDER BY Ope_Cuit, Com_Cuit;
SELECT * FROM DatosMercaderias WHERE cuit='30712345671' AND Dj_Anio=2026 ORDER BY Ope_Cuit, Mer_Codigo;
SQL
cp "$documento" "$tmp/copia.xml"
medir sh -c "sqlcipher '$tmp/programa/Tolvanes.mdb' < '$tmp/piso.sql' >/dev/null && zip -q -6 '$tmp/piso.zip' '$tmp/copia.xml'"

cp "$tmp/programa/Tolvanes.mdb" "$tmp/piso.mdb"
echo "Piso de la copia: los mismos INSERT ... SELECT con sqlcipher en una transacción:"
{
    echo "PRAGMA key='Hx4Rw9Tb2Lqz';"; echo "PRAGMA cipher_page_size=16384;"
    echo "BEGIN;"
    for t in ddjj DatosOperadores DatosOperadores_Naiib_Sec DatosOperadores_UbicacionDelPuesto DatosVendedores DatosCompradores DatosMercaderias; do
        echo "CREATE TEMP TABLE c AS SELECT * FROM $t WHERE cuit='30712345671' AND Dj_TipoDJ=1 AND Dj_NroRectif=0 AND Dj_Anio=2026 AND Dj_Periodo=11;"
        echo "UPDATE c SET Dj_TipoDJ=2, Dj_NroRectif=9; INSERT INTO $t SELECT * FROM c; DROP TABLE c;"
    done
    echo "COMMIT;"
} > "$tmp/copia.sql"
medir sqlcipher "$tmp/piso.mdb" < "$tmp/copia.sql" >/dev/null
echo "Piso de la eliminación: los mismos DELETE con sqlcipher en una transacción:"
{
    echo "PRAGMA key='Hx4Rw9Tb2Lqz';"; echo "PRAGMA cipher_page_size=16384;"
    echo "BEGIN;"
    for t in ddjj DatosOperadores DatosOperadores_Naiib_Sec DatosOperadores_UbicacionDelPuesto DatosVendedores DatosCompradores DatosMercaderias liqMulta; do
        echo "DELETE FROM $t WHERE cuit='30712345671' AND Dj_TipoDJ=2 AND Dj_NroRectif=9 AND Dj_Anio=2026 AND Dj_Periodo=11;"
    done
    echo "COMMIT;"
} > "$tmp/borrar.sql"
medir sqlcipher "$tmp/piso.mdb" < "$tmp/borrar.sql" >/dev/null

echo "Copia en una rectificativa:"
medir "$bin/tolvanes-cli" declaracion copiar $dj >/dev/null

echo "Eliminación de la rectificativa:"
medir "$bin/tolvanes-cli" declaracion eliminar --cuit $cuit --anio 2026 --periodo 11 --tipo 2 --rectificativa 1 >/dev/null
