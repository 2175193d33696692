#!/usr/bin/env bash
# Builds the log text fuzz target with clang's libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer. Not part of the main build or CI.
# Usage: fuzz/import/build.sh [OUT_DIR]   (default: build-fuzz)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${1:-$root/build-fuzz}
mkdir -p "$out"
clang++ -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$root" $(pkg-config --cflags Qt6Core) \
    "$here/fuzz_log_text.cpp" \
    "$root/core/import/log_text.cpp" \
    "$root/core/common/conversions.cpp" \
    "$root/platform/code_pages.cpp" \
    "$root/platform/regional_settings.cpp" \
    $(pkg-config --libs Qt6Core) \
    -o "$out/fuzz_log_text"
echo "$out/fuzz_log_text"
