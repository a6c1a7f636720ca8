#!/bin/sh
# Fuzzes the import's reading pass for a while (default 180 s): builds the core with clang,
# AddressSanitizer and UndefinedBehaviorSanitizer into build-fuzz/, seeds the corpus with
# tests/fuzz/semillas, and keeps what it finds in build-fuzz/hallazgos/.
set -e
cd "$(dirname "$0")/../.."
segundos="${1:-180}"
apt-get install -y -qq --no-install-recommends clang-14 libclang-rt-14-dev >/dev/null
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DTOLVANES_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined" >/dev/null
ninja -C build-fuzz -j2 fuzz_lectura
mkdir -p build-fuzz/corpus build-fuzz/hallazgos
cp tests/fuzz/semillas/* build-fuzz/corpus/
# Absolute paths: the program's start-up moves the current directory to the program's folder.
raiz="$(pwd)/build-fuzz"
"$raiz/bin/fuzz_lectura" "$raiz/corpus" -max_total_time="$segundos" -max_len=4096 -timeout=10 \
    -artifact_prefix="$raiz/hallazgos/" -print_final_stats=1
