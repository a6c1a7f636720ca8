#!/bin/sh
# Times the declaration's screens on the big market: the declared operators screen over N
# operators (default 2000) and the sellers screen of one operator with M sellers (default 20000),
# each opened headless, moved to its last row and back. Needs a build (BIN, default build/bin).
set -e
cd "$(dirname "$0")/.."
operadores="${1:-2000}"
vendedores="${2:-20000}"
bin="${BIN:-$(pwd)/build/bin}"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/programa"
cp "$bin/Sistema.mdb" "$tmp/programa/"
export TOLVANES_CARPETA="$tmp/programa"
cuit=30-71234567-1
dj="--cuit $cuit --anio 2026 --periodo 11 --tipo 1"
"$bin/tolvanes-cli" crear-anfitrion --carpeta "$tmp" >/dev/null
"$bin/tolvanes-cli" iniciar "$cuit" >/dev/null
/usr/bin/python3 bench/generar_mercado.py registro "$tmp/registro.sql" "$operadores"
sqlcipher "$tmp/programa/Tolvanes.mdb" < "$tmp/registro.sql" >/dev/null
"$bin/tolvanes-cli" declaracion operadores $dj --todos >/dev/null
operador=$(printf "PRAGMA key='Hx4Rw9Tb2Lqz';\nPRAGMA cipher_page_size=16384;\nSELECT Ope_Cuit FROM DatosOperadores ORDER BY Ope_Cuit LIMIT 1;\n" |
    sqlcipher -batch "$tmp/programa/Tolvanes.mdb" | tail -1)
/usr/bin/python3 bench/generar_vendedores.py "$vendedores" "$tmp/vendedores.txt"
"$bin/tolvanes-cli" importar $dj --registro 4 --archivo "$tmp/vendedores.txt" --operador "$operador" >/dev/null

/usr/bin/time -f "Todo el programa: %e s, memoria máxima %M KB" \
    "$bin/bench_pantallas" 30-71234567-1 2026 11 1 0 "$operador"
