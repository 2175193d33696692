#!/usr/bin/env bash
# Builds a fuzz target (default: the log text one) with clang's libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer: the project configured with TARV_FUZZ in a build
# folder of its own. Not part of the main build or CI. Prints the target's path.
# Usage: fuzz/import/build.sh [OUT_DIR] [TARGET]   (defaults: build-fuzz, fuzz_log_text)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${1:-$root/build-fuzz}
target=${2:-fuzz_log_text}
cmake -S "$root" -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARV_FUZZ=ON \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$out" --target "$target" -j"$(nproc)" >/dev/null
echo "$out/fuzz/$target"
