#!/usr/bin/env bash
# Builds for Windows (scripts/build-windows.sh), runs every test under Wine with German regional
# settings, then tries the zip as a clean Windows PC would: unpacked into a fresh folder, logs
# imported, a PDF protocol written, the programs exported, the window program started and closed.
# Wine runs in a private prefix, build-windows/wine, made afresh on every run. Last the setup
# program: installed, updated and removed (scripts/test-windows-setup.sh, in a prefix of its own).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-windows.sh
root=$PWD
out=$root/build-windows
prefix=$(realpath "$(sed -n 's/^Qt6_DIR:PATH=//p' "$out/CMakeCache.txt")/../../..")
libpq=$(dirname "$(sed -n 's/^PostgreSQL_INCLUDE_DIR:[A-Z]*=//p' "$out/CMakeCache.txt")")

trap 'wineserver -k 2>/dev/null || true' EXIT
. scripts/wine-prefix.sh
fresh_wine_prefix "$out/wine"

# The offscreen platform plugin that the tests use reads fonts from one folder only: the
# toolchain's DejaVu, and the same Tahoma and Liberation Sans as the windows plugin finds.
fonts=$out/test-fonts
mkdir -p "$fonts"
ln -sf "$prefix"/lib/fonts/*.ttf /usr/share/wine/fonts/tahoma*.ttf \
    /usr/share/fonts/truetype/liberation2/LiberationSans-*.ttf "$fonts"/
export WINEQT_QPA_FONTDIR
WINEQT_QPA_FONTDIR=$(winepath -w "$fonts")

echo "== ctest under Wine"
# Qt's and libpq's DLLs, and the build machine's poppler and chattr as the tests call them. The tests
# against a PostgreSQL server reach the one ctest's fixture starts here over 127.0.0.1.
# Wine at times does not let a finished program end, and under load at times fails to start one
# ("failed to map the shared user data"): a test that fails or runs into its time limit runs once
# more, so that only a test that fails twice fails.
(cd "$out" && WINEPATH="$(winepath -w "$prefix/bin");$(winepath -w "$libpq/bin");$(winepath -w "$out/tests/host-tools")" \
    ctest --output-on-failure -j"$(nproc)" --repeat until-pass:2)

echo "== the zip on a clean PC"
smoke=$out/smoke
rm -rf "$smoke"
mkdir -p "$smoke"
zip=$(ls "$out"/AufzeichnungHeizung-*-win64.zip)
(cd "$smoke" && cmake -E tar xf "$zip")
program=$(ls -d "$smoke"/AufzeichnungHeizung-*-win64)
for file in libpq.dll libssl-3-x64.dll libcrypto-3-x64.dll licenses/libpq-COPYRIGHT.txt licenses/OpenSSL-LICENSE.txt; do
    [ -f "$program/$file" ] || { echo "smoke test: the zip lacks $file" >&2; exit 1; }
done
unset WINEQT_QPA_FONTDIR   # the windows platform plugin from the zip, with Wine's fonts, no display
tarvlog() { wine "$program/tarvlog.exe" "$@"; }
fail() { echo "smoke test: $*" >&2; exit 1; }

tarvlog --version | tee "$smoke/version.txt"
grep -qx "$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$out/CMakeCache.txt")" <(tr -d '\r' <"$smoke/version.txt") \
    || fail "tarvlog.exe --version does not print the build's version"
tarvlog import "$(winepath -w "$root/tests/import/data/stick")" || fail "import"
site=$(tarvlog list | tr -d '\r' | awk 'NR == 1 { print $1 }')
[ -n "$site" ] || fail "no log listed after the import"
tarvlog pdf "$site" "$(winepath -w "$smoke/protocol.pdf")" || fail "pdf"
pdfinfo -meta "$smoke/protocol.pdf" | grep -q 'pdfaid:part' || fail "the PDF is not PDF/A"
pdffonts "$smoke/protocol.pdf" | awk 'NR > 2 && $(NF-4) != "yes" { bad = 1 } END { exit bad }' \
    || fail "a font of the PDF is not embedded"
tarvlog export-programs --to "$(winepath -w "$smoke/TARVENIK.PRG")" || fail "export-programs"
grep -q '^\[ProgramMode\]' "$smoke/TARVENIK.PRG" || fail "the program file has no [ProgramMode] section"

# The window program with the zip's own windows platform plugin on a virtual display; it must
# show its main window and end with code 0 when the window is closed. Wine's desktop process,
# started above without a display, goes first: the next one starts on the virtual display.
wineserver -k 2>/dev/null || true
xvfb-run -a -s '-screen 0 1600x900x24' bash -c '
    wine "$1" & program=$!
    for _ in $(seq 60); do
        xwininfo -root -tree | grep -q "\"Aufzeichnung Heizung\"" && break
        sleep 1
    done
    xwininfo -root -tree | grep -q "\"Aufzeichnung Heizung\"" || { echo "no main window" >&2; kill $program; exit 1; }
    sleep 2
    import -window root "$2" || { echo "no screenshot" >&2; kill $program; exit 1; }
    wine taskkill /im AufzeichnungHeizung.exe >/dev/null
    wait $program
' _ "$program/AufzeichnungHeizung.exe" "$smoke/window.png" || fail "the window program did not start and end"
# Every window again with the windows platform plugin and Wine's Tahoma on a virtual display, looked
# over for captions and labels that their controls cut; the pictures stay in smoke/windows.
mkdir -p "$smoke/windows"
# winepath starts a Wine session without a display: its desktop process would serve the
# program under Xvfb too, and every window would fail ("CreateWindowEx failed"). So the
# paths are made first and that session ended before the program starts on the display.
picture_path="$(winepath -w "$prefix/bin");$(winepath -w "$libpq/bin")"
picture_folder=$(winepath -w "$smoke/windows")
picture_result=$(winepath -w "$smoke/windows/result.txt")
wineserver -k 2>/dev/null || true
wineserver -w
WINEPATH=$picture_path TARV_PICTURES=$picture_folder \
    xvfb-run -a -s '-screen 0 1600x900x24' wine "$out/tests/test_dialog_pictures.exe" -platform windows \
    -o "$picture_result,txt" >/dev/null 2>&1 || fail "a window cuts a text (see $smoke/windows/result.txt)"
echo "Windows tests and smoke test passed; the window as shown: $smoke/window.png, every window: $smoke/windows"

echo "== the setup program"
wineserver -k 2>/dev/null || true
scripts/test-windows-setup.sh
