#!/usr/bin/env bash
# Fuzzes the package import for a bounded time: builds the program's libraries and the
# fuzz targets with clang and libFuzzer (installing clang when it is missing), seeds the
# corpus with the example package and small package files, and runs each target in fork
# mode, which goes on past a finding and keeps every input that broke a child.
#   fuzz/exchange/run.sh [SECONDS] [TARGET...]   (default 600 seconds; package exchange)
#   FUZZ_JOBS=N sets the children run at once (default 2).
# Findings land in build-fuzz-exchange/findings/<target>: the inputs that broke a child
# (crash-*, timeout-*, oom-*), and the report of every undefined behaviour any child met
# (ubsan.<pid>), which fork mode would otherwise lose with the child's output. Not part of
# ./test or CI.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
seconds=${1:-600}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(package exchange)
jobs=${FUZZ_JOBS:-2}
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
cmake --build "$build" --target "${targets[@]/#/fuzz_}" example_packages snedara_packfolder \
    -j "$(nproc)"

# The first byte chooses: with its high bit an archive, otherwise one XML file. The seed
# files also go in as small archives of their own.
seeds=$build/seeds
rm -rf "$seeds"
mkdir -p "$seeds"
for package in "$build"/resources/Примеры/*.zip; do
    { printf '\x80'; cat "$package"; } > "$seeds/example-package"
done
for seed in "$here"/seeds/*.xml "$root"/resources/examples/school/*.xml; do
    name=$(basename "$seed" .xml)
    { printf '\x00'; cat "$seed"; } > "$seeds/$name-file"
    "$build/src/exchange/snedara_packfolder" "$seeds/$name.zip" "$seed"
    { printf '\x80'; cat "$seeds/$name.zip"; } > "$seeds/$name-archive"
    rm "$seeds/$name.zip"
done
# Archives no packer of ours makes (an entry that is a link) go in as they are.
for archive in "$here"/seeds/*.zip; do
    { printf '\x80'; cat "$archive"; } > "$seeds/$(basename "$archive" .zip)-archive"
done

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=0:allocator_may_return_null=1
for t in "${targets[@]}"; do
    corpus=$build/corpus/$t
    findings=$build/findings/$t
    mkdir -p "$corpus" "$findings"
    # Each child writes its undefined-behaviour report to a file of its own.
    export UBSAN_OPTIONS="print_stacktrace=1:log_path=$findings/ubsan"
    echo "== fuzz_$t for ${seconds}s, $jobs children at a time"
    (cd "$findings" &&
        "$build/fuzz/exchange/fuzz_$t" -fork="$jobs" -ignore_crashes=1 -ignore_timeouts=1 \
            -ignore_ooms=1 -max_total_time="$seconds" -timeout=60 -rss_limit_mb=4096 \
            -max_len=1048576 -artifact_prefix="$findings/" "$corpus" "$seeds") ||
        echo "fuzz_$t stopped: see $findings"
    echo "findings of fuzz_$t: $(find "$findings" -maxdepth 1 -name 'crash-*' -o -maxdepth 1 \
        -name 'timeout-*' -o -maxdepth 1 -name 'oom-*' | wc -l) inputs," \
        "$(find "$findings" -maxdepth 1 -name 'ubsan*' | wc -l) undefined-behaviour reports"
done
