#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ and runs the whole test suite there, GUI tests offscreen. Any
# report of either sanitizer fails its test (UndefinedBehaviorSanitizer halts
# at its first report, except for the few in scripts/ubsan.supp).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
flags="-fsanitize=address,undefined -fno-omit-frame-pointer"
# Line tables only (-g1): enough for the sanitizers' stack traces, and half the size of full debug
# information in each of the hundred test programs.
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" -DTARV_TEST_TIMEOUT=900 >/dev/null
cmake --build build-asan -j"$(nproc)"
cd build-asan
# Leaks are not looked for: Qt's offscreen platform and fontconfig keep
# allocations until the process ends, which LeakSanitizer reports as leaks.
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$PWD/../scripts/ubsan.supp"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)"
