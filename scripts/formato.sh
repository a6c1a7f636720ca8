#!/bin/sh
# Applies .clang-format to the C++ sources (src, tests, tools, bench).
# --comprobar changes nothing: lists the files that differ and fails if there is any.
set -e
cd "$(dirname "$0")/.."
formateador="${CLANG_FORMAT:-clang-format}"
comprobar=
case "$1" in
    --comprobar) comprobar=1 ;;
    "") ;;
    *) echo "uso: $0 [--comprobar]" >&2; exit 2 ;;
esac
archivos=$(find src tests tools bench -type f \( -name '*.cpp' -o -name '*.h' \) 2>/dev/null | sort)
if [ -z "$comprobar" ]; then
    echo "$archivos" | xargs "$formateador" -i
    exit 0
fi
distintos=0
for f in $archivos; do
    if ! "$formateador" "$f" | cmp -s "$f" -; then
        echo "$f"
        distintos=$((distintos + 1))
    fi
done
if [ "$distintos" -gt 0 ]; then
    echo "$distintos archivo(s) sin el formato de .clang-format: sh scripts/formato.sh los formatea." >&2
    exit 1
fi
