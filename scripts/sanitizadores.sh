#!/bin/sh
# Builds the core and screen tests and the replays of the fuzz corpora with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-san/ and runs them once; any report fails the run. ASan and
# LSan reports, also those of a program a test starts (tolvanes-cli), go to build-san/informes/;
# UBSan always writes to the test's output, which is kept whole in build-san/pruebas.xml and searched.
# Suppressions, for frames of other libraries only: tests/sanitizadores/.
set -e
cd "$(dirname "$0")/.."
raiz="$(pwd)"
banderas="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
. scripts/cache.sh
# shellcheck disable=SC2086
cmake -S . -B build-san -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $lanzador -DCMAKE_CXX_FLAGS="$banderas" >/dev/null
ninja -C build-san -j2 pruebas_core pruebas_ui tolvanes tolvanes-cli tolvanes-cortes tolvanes-cli-cortes \
    repeticion_lectura repeticion_plantilla repeticion_planilla

informes="$raiz/build-san/informes"
rm -rf "$informes" && mkdir -p "$informes"
export ASAN_OPTIONS="log_path=$informes/asan:detect_leaks=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$raiz/tests/sanitizadores/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:suppressions=$raiz/tests/sanitizadores/ubsan.supp"
resultado=0
(cd build-san && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2 \
    --output-junit "$raiz/build-san/pruebas.xml" --test-output-size-passed 1000000) || resultado=1
for informe in "$informes"/*; do
    [ -e "$informe" ] || continue
    echo "=== $informe"
    cat "$informe"
    resultado=1
done
if grep -E -A20 "runtime error:|ERROR: [A-Za-z]+Sanitizer" build-san/pruebas.xml; then
    resultado=1
fi
exit $resultado
