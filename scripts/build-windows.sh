#!/usr/bin/env bash
# Cross-builds the Windows program, tarvlog and the tests into build-windows/ with MinGW-w64 and
# packs the program folder as build-windows/AufzeichnungHeizung-<version>-win64.zip.
# Qt for Windows: QT_WIN_PREFIX if given, else ../shared/toolchains/qt6.4.2-mingw64.tar.xz beside the
# checkout, unpacked into build-windows/toolchain. Safe to run twice.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
scripts/install-deps.sh windows

if [ -n "${QT_WIN_PREFIX:-}" ]; then
    prefix=$(realpath "$QT_WIN_PREFIX")
else
    archive=$(dirname "$repo")/shared/toolchains/qt6.4.2-mingw64.tar.xz
    prefix=$repo/build-windows/toolchain/qt6.4.2-mingw64
    if [ ! -e "$prefix/.unpacked" ] || [ "$archive" -nt "$prefix/.unpacked" ]; then
        [ -f "$archive" ] || { echo "No Qt for Windows: set QT_WIN_PREFIX or provide $archive" >&2; exit 1; }
        echo "Unpacking $archive"
        rm -rf "$prefix"
        mkdir -p "$(dirname "$prefix")"
        tar -C "$(dirname "$prefix")" -xJf "$archive"
        touch "$prefix/.unpacked"
    fi
fi
toolchain=$prefix/lib/cmake/Qt6/qt.toolchain.cmake
[ -f "$toolchain" ] || { echo "Not a Qt for Windows prefix (no $toolchain)" >&2; exit 1; }

# The build machine makes the delivered database with its own build of make_database.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target make_database

cmake -S . -B build-windows -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v wine)" \
    -DTARV_HOST_MAKE_DATABASE="$repo/build/tools/make_database/make_database" >/dev/null
cmake --build build-windows -j"$(nproc)"
(cd build-windows && cpack --config CPackConfig.cmake >/dev/null)
ls -l build-windows/AufzeichnungHeizung-*-win64.zip
