#!/bin/sh
# Long fuzzing runs: builds the fuzz targets (the import's reading pass, the spreadsheet readers and
# the report templates)
# with clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer into build-fuzz/, and runs
# them side by side, niced, for MINUTOS minutes each (default 20). Each starts from its corpus in
# tests/fuzz/semillas/<objetivo>; what it learns stays in build-fuzz/corpus/<objetivo> and any
# crash or hang in build-fuzz/hallazgos/<objetivo>/. A crash found is fixed and its input added to
# tests/fuzz/semillas/<objetivo>, which every build replays (tests/CMakeLists.txt).
#   sh scripts/fuzz.sh [MINUTOS] [lectura|planilla|plantilla]
set -e
cd "$(dirname "$0")/.."
minutos="${1:-20}"
objetivos="${2:-lectura planilla plantilla}"
if ! command -v clang++-14 >/dev/null; then
    echo "Falta clang-14 con libFuzzer: sh scripts/install-deps.sh" >&2
    exit 1
fi
. scripts/cache.sh
# shellcheck disable=SC2086
CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -G Ninja -DTOLVANES_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    $lanzador -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined" \
    >/dev/null
for objetivo in $objetivos; do
    nice -n 19 ninja -C build-fuzz -j2 "fuzz_$objetivo"
done

# Absolute paths: the program's start-up moves the current directory to the program's folder.
# A unit may take seconds under the sanitizers on a busy machine at the lowest priority: only a
# minute counts as a hang.
raiz="$(pwd)/build-fuzz"
procesos=""
export LSAN_OPTIONS="suppressions=$(pwd)/tests/sanitizadores/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:suppressions=$(pwd)/tests/sanitizadores/ubsan.supp"
for objetivo in $objetivos; do
    mkdir -p "$raiz/corpus/$objetivo" "$raiz/hallazgos/$objetivo"
    cp tests/fuzz/semillas/"$objetivo"/* "$raiz/corpus/$objetivo/"
    largo=4096
    [ "$objetivo" = plantilla ] && largo=8192
    nice -n 19 "$raiz/bin/fuzz_$objetivo" "$raiz/corpus/$objetivo" -max_total_time=$((minutos * 60)) \
        -max_len=$largo -timeout=60 -artifact_prefix="$raiz/hallazgos/$objetivo/" -print_final_stats=1 \
        >"$raiz/$objetivo.log" 2>&1 &
    procesos="$procesos $!"
done
resultado=0
for proceso in $procesos; do
    wait "$proceso" || resultado=1
done
for objetivo in $objetivos; do
    echo "=== $objetivo ($raiz/$objetivo.log)"
    tail -n 12 "$raiz/$objetivo.log"
    ls "$raiz/hallazgos/$objetivo"
done
exit $resultado
