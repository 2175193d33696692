#!/usr/bin/env bash
# Cross-builds the Windows program, tarvlog and the tests into build-windows/ with MinGW-w64, packs
# the program folder as build-windows/AufzeichnungHeizung-<version>-win64.zip and makes the setup
# program build-windows/AufzeichnungHeizung-<version>-setup.exe from it (scripts/make-setup.sh).
# Qt for Windows: QT_WIN_PREFIX if given, else ../shared/toolchains/qt6.4.2-mingw64.tar.xz beside the
# checkout, unpacked into build-windows/toolchain; libpq the same way (LIBPQ_WIN_PREFIX, else
# ../shared/toolchains/libpq15-openssl3-mingw64.tar.xz), libxlsxwriter too (XLSXWRITER_WIN_PREFIX, else
# ../shared/toolchains/libxlsxwriter-mingw64.tar.xz). Safe to run twice.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
scripts/install-deps.sh windows

# unpacked NAME: the folder of ../shared/toolchains/NAME.tar.xz beside the checkout, unpacked into
# build-windows/toolchain once (again when the archive is newer).
unpacked() {
    local archive folder
    archive=$(dirname "$repo")/shared/toolchains/$1.tar.xz
    folder=$repo/build-windows/toolchain/$1
    if [ ! -e "$folder/.unpacked" ] || [ "$archive" -nt "$folder/.unpacked" ]; then
        [ -f "$archive" ] || { echo "Missing $archive" >&2; return 1; }
        echo "Unpacking $archive" >&2
        rm -rf "$folder"
        mkdir -p "$(dirname "$folder")"
        tar -C "$(dirname "$folder")" -xJf "$archive"
        touch "$folder/.unpacked"
    fi
    echo "$folder"
}

if [ -n "${QT_WIN_PREFIX:-}" ]; then
    prefix=$(realpath "$QT_WIN_PREFIX")
else
    prefix=$(unpacked qt6.4.2-mingw64) || { echo "No Qt for Windows: set QT_WIN_PREFIX or provide the archive" >&2; exit 1; }
fi
# libpq with OpenSSL for the same compiler: LIBPQ_WIN_PREFIX if given, else the toolchains' archive.
if [ -n "${LIBPQ_WIN_PREFIX:-}" ]; then
    libpq=$(realpath "$LIBPQ_WIN_PREFIX")
else
    libpq=$(unpacked libpq15-openssl3-mingw64) || { echo "No libpq for Windows: set LIBPQ_WIN_PREFIX or provide the archive" >&2; exit 1; }
fi
[ -f "$libpq/lib/libpq.dll.a" ] || { echo "Not a libpq for Windows (no $libpq/lib/libpq.dll.a)" >&2; exit 1; }
# libxlsxwriter, static, for the same compiler; linked with MinGW-w64's static zlib.
if [ -n "${XLSXWRITER_WIN_PREFIX:-}" ]; then
    xlsxwriter=$(realpath "$XLSXWRITER_WIN_PREFIX")
else
    xlsxwriter=$(unpacked libxlsxwriter-mingw64) || { echo "No libxlsxwriter for Windows: set XLSXWRITER_WIN_PREFIX or provide the archive" >&2; exit 1; }
fi
[ -f "$xlsxwriter/lib/libxlsxwriter.a" ] || { echo "Not a libxlsxwriter for Windows (no $xlsxwriter/lib/libxlsxwriter.a)" >&2; exit 1; }
zlib=/usr/x86_64-w64-mingw32/lib/libz.a
toolchain=$prefix/lib/cmake/Qt6/qt.toolchain.cmake
[ -f "$toolchain" ] || { echo "Not a Qt for Windows prefix (no $toolchain)" >&2; exit 1; }

# The build machine makes the delivered database with its own build of make_database.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target make_database

# Without debug information: under Wine nothing reads it, and with Qt linked in statically it made up
# nearly all of each program's size (3 GB for the tests alone, more than some build machines have free).
cmake -S . -B build-windows -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v wine)" \
    -DPostgreSQL_INCLUDE_DIR="$libpq/include" -DPostgreSQL_LIBRARY="$libpq/lib/libpq.dll.a" \
    -DTARV_XLSXWRITER_PREFIX="$xlsxwriter" -DTARV_ZLIB_LIBRARY="$zlib" \
    -DTARV_HOST_MAKE_DATABASE="$repo/build/tools/make_database/make_database" >/dev/null
cmake --build build-windows -j"$(nproc)"
(cd build-windows && cpack --config CPackConfig.cmake >/dev/null)
ls -l build-windows/AufzeichnungHeizung-*-win64.zip
scripts/make-setup.sh
