#!/usr/bin/env bash
# Makes the Windows setup program from the packed program folder (scripts/build-windows.sh runs it):
#   scripts/make-setup.sh [VERSION [OUTFILE]]
# VERSION (four numbers) defaults to the build's; OUTFILE to build-windows/AufzeichnungHeizung-<VERSION>-setup.exe.
# The program folder comes from build-windows/AufzeichnungHeizung-<build version>-win64.zip: another
# VERSION gives a setup of the same programs that says it is that version.
# SETUP_COMPRESSOR=zlib packs faster and bigger than the delivered setup's solid LZMA (for tests).
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
out=$repo/build-windows
built=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$out/CMakeCache.txt")
version=${1:-$built}
setup=${2:-$out/AufzeichnungHeizung-$version-setup.exe}
[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+\.[0-9]+$ ]] || { echo "Not a version of four numbers: $version" >&2; exit 1; }
zip=$out/AufzeichnungHeizung-$built-win64.zip
[ -f "$zip" ] || { echo "Missing $zip: run scripts/build-windows.sh" >&2; exit 1; }

work=$out/setup
rm -rf "$work"
mkdir -p "$work"
(cd "$work" && cmake -E tar xf "$zip")
stage=$work/AufzeichnungHeizung-$built-win64
[ -f "$stage/TarvLogs.db" ] && [ -f "$stage/licenses/Lizenzen.txt" ] \
    || { echo "The zip lacks TarvLogs.db or licenses/Lizenzen.txt" >&2; exit 1; }

# The uninstaller removes exactly the files the setup brings, the database excepted, then the folders
# that are empty then; whatever else the user keeps in the folder stays.
windows() { sed 's|^\./||; s|/|\\|g'; }
{
    (cd "$stage" && find . -type f ! -name TarvLogs.db | sort | windows | sed 's|.*|Delete "$INSTDIR\\&"|')
    (cd "$stage" && find . -mindepth 1 -type d | sort -r | windows | sed 's|.*|RMDir "$INSTDIR\\&"|')
} >"$work/files.nsh"

publisher=$(sed -n 's/.*\.companyName = QStringLiteral("\(.*\)").*/\1/p' about/maker_info.h)
[ -n "$publisher" ] || { echo "No company name in about/maker_info.h" >&2; exit 1; }
compressor=()
[ -z "${SETUP_COMPRESSOR:-}" ] || compressor=("-XSetCompressor /FINAL $SETUP_COMPRESSOR")
makensis -V2 -INPUTCHARSET UTF8 "${compressor[@]}" -DVERSION="$version" -DPUBLISHER="$publisher" \
    -DSTAGE="$stage" -DFILES="$work/files.nsh" -DOUTFILE="$setup" packaging/windows/setup.nsi
ls -l "$setup"
