#!/usr/bin/env bash
# Fuzzes the package import for a bounded time: builds the program's libraries and the
# fuzz target with clang and libFuzzer (installing clang when it is missing), seeds the
# corpus with the example package and small package files, and runs.
#   fuzz/exchange/run.sh [SECONDS]      (default 600)
# Findings land in build-fuzz-exchange/findings. Not part of ./test or CI.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
seconds=${1:-600}
build=$root/build-fuzz-exchange

sudo_if_needed() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

fuzzer_works() {
    local probe
    probe=$(mktemp -d)
    printf '#include <cstddef>\n#include <cstdint>\nextern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }\n' \
        > "$probe/probe.cpp"
    clang++ -fsanitize=fuzzer,address "$probe/probe.cpp" -o "$probe/probe" >/dev/null 2>&1
    local ok=$?
    rm -rf "$probe"
    return $ok
}

if ! command -v clang++ >/dev/null 2>&1 || ! fuzzer_works; then
    sudo_if_needed apt-get update
    sudo_if_needed apt-get install -y clang
    if ! fuzzer_works; then
        major=$(clang++ --version | sed -n 's/.*clang version \([0-9]*\).*/\1/p' | head -n1)
        sudo_if_needed apt-get install -y "libclang-rt-${major}-dev"
    fi
fi

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DCMAKE_PROJECT_INCLUDE="$here/fuzz.cmake"
cmake --build "$build" --target fuzz_exchange example_packages -j "$(nproc)"

corpus=$build/corpus
findings=$build/findings
mkdir -p "$corpus" "$findings"
# The first byte chooses: with its high bit an archive, otherwise one XML file.
for package in "$build"/resources/Примеры/*.zip; do
    { printf '\x80'; cat "$package"; } > "$corpus/example-package"
done
for seed in "$here"/seeds/*.xml "$root"/resources/examples/school/*.xml; do
    { printf '\x00'; cat "$seed"; } > "$corpus/$(basename "$seed" .xml)-file"
done

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=0:allocator_may_return_null=1
cd "$findings"
"$build/fuzz/exchange/fuzz_exchange" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=4096 \
    -max_len=1048576 "$corpus"
