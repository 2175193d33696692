#!/usr/bin/env bash
# Tries the setup program (build-windows/AufzeichnungHeizung-<version>-setup.exe, made by
# scripts/build-windows.sh) as a user would, under Wine in a fresh prefix (build-windows/wine-setup)
# on a virtual display: a silent install into a fresh folder, tarvlog and an import there, the window
# program started, a newer setup handed over to as the running program's update does (" -gm1 -y"),
# a silent uninstall. scripts/test-windows.sh runs it last.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -n "${DISPLAY_OF_SETUP_TEST:-}" ] \
    || exec xvfb-run -a -s '-screen 0 1600x900x24' env DISPLAY_OF_SETUP_TEST=1 "$PWD/scripts/test-windows-setup.sh"
root=$PWD
out=$root/build-windows
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$out/CMakeCache.txt")
setup=$out/AufzeichnungHeizung-$version-setup.exe
[ -f "$setup" ] || { echo "Missing $setup: run scripts/build-windows.sh" >&2; exit 1; }
fail() { echo "setup test: $*" >&2; exit 1; }
work=$out/setup-test
rm -rf "$work"
mkdir -p "$work"

# The same programs as a newer version: only the setup's own version differs (the programs'
# version is compiled in), so the uninstall entry's DisplayVersion tells which setup ran last.
newer=${version%.*}.$((${version##*.} + 1))
SETUP_COMPRESSOR=zlib scripts/make-setup.sh "$newer" "$work/AufzeichnungHeizung-$newer-setup.exe" >/dev/null

trap 'wineserver -k 2>/dev/null || true' EXIT
. scripts/wine-prefix.sh
fresh_wine_prefix "$out/wine-setup"

key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\AufzeichnungHeizung'
# registry NAME: a value of the uninstall entry, empty when there is none.
registry() { wine reg query "$key" /v "$1" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$1 *REG_[A-Z]* *//p"; }
# unix_path TEXT: the folder a Windows path with variables names (Wine's echo quotes it: blanks).
unix_path() { winepath -u "$(wine cmd /c echo "$1" | tr -d '\r"')" | sed 's|/$||'; }
# wait_until SECONDS COMMAND...: true as soon as the command succeeds, false when the time is up.
wait_until() {
    local seconds=$1
    shift
    for _ in $(seq "$seconds"); do "$@" && return 0; sleep 1; done
    "$@"
}
main_window() { xwininfo -root -tree | grep -q '"Aufzeichnung Heizung"'; }
no_main_window() { ! main_window; }

echo "== silent install"
wine "$setup" /S || fail "the silent install ended with code $?"
folder=$(unix_path '%LOCALAPPDATA%\Programs\Aufzeichnung Heizung')
for file in AufzeichnungHeizung.exe tarvlog.exe TarvLogs.db Qt6Core.dll libpq.dll platforms/qwindows.dll \
    licenses/Lizenzen.txt licenses/LGPL-3.txt Uninstall.exe; do
    [ -f "$folder/$file" ] || fail "no $file in the default folder $folder"
done
[ "$(registry InstallLocation)" = "$(winepath -w "$folder")" ] || fail "the uninstall entry names another folder: $(registry InstallLocation)"
[ "$(registry DisplayName)" = "Aufzeichnung Heizung" ] || fail "the uninstall entry's name is '$(registry DisplayName)'"
[ "$(registry DisplayVersion)" = "$version" ] || fail "the uninstall entry's version is '$(registry DisplayVersion)', not $version"
[ -n "$(registry Publisher)" ] && [ -n "$(registry UninstallString)" ] || fail "the uninstall entry lacks Publisher or UninstallString"
(($(registry EstimatedSize))) || fail "the uninstall entry has no size"
shortcut="$(unix_path '%APPDATA%')/Microsoft/Windows/Start Menu/Programs/Aufzeichnung Heizung.lnk"
[ -f "$shortcut" ] || fail "no Start menu entry $shortcut"

echo "== tarvlog and an import in the installed folder"
tarvlog() { wine "$folder/tarvlog.exe" "$@"; }
tarvlog --version | tr -d '\r' | grep -qx "$version" || fail "tarvlog.exe --version does not print $version"
tarvlog import "$(winepath -w "$root/tests/import/data/stick")" >/dev/null || fail "the import"
tarvlog list | tr -d '\r' >"$work/logs.txt"
[ -s "$work/logs.txt" ] || fail "no log listed after the import"

echo "== the window program, and the hand-over to a newer setup while it runs"
wine "$folder/AufzeichnungHeizung.exe" & program=$!
wait_until 60 main_window || fail "the window program shows no main window"
sleep 2
import -window root "$work/window.png" || fail "no screenshot of the window program"
# What the running program does when the user chooses the update: the package saved in the program
# folder, its own file moved to the ".old" name, the package started with " -gm1 -y".
cp "$work/AufzeichnungHeizung-$newer-setup.exe" "$folder/"
mv "$folder/AufzeichnungHeizung.exe" "$folder/AufzeichnungHeizung.old"
# tarvlog.exe is not in use: a setup that did not wait would replace it at once.
written=$(stat -c %Z "$folder/tarvlog.exe")
wine "$folder/AufzeichnungHeizung-$newer-setup.exe" -gm1 -y & update=$!
sleep 3
kill -0 "$update" 2>/dev/null && [ "$(stat -c %Z "$folder/tarvlog.exe")" = "$written" ] \
    || fail "the update did not wait for the running program to end"
wine taskkill /im AufzeichnungHeizung.exe >/dev/null
wait "$program" || fail "the window program ended with code $? when closed"
timeout 120 tail --pid="$update" -f /dev/null || fail "the update has not ended two minutes after the program did"
wait "$update" || fail "the update ended with code $?"
wait_until 60 main_window || fail "the update did not start the new version"
sleep 2
import -window root "$work/window-updated.png" || fail "no screenshot of the updated window program"
wine taskkill /im AufzeichnungHeizung.exe >/dev/null
wait_until 60 no_main_window || fail "the new version's window did not close"
[ "$(registry DisplayVersion)" = "$newer" ] || fail "after the update the uninstall entry says '$(registry DisplayVersion)', not $newer"
[ -f "$folder/AufzeichnungHeizung.exe" ] || fail "no AufzeichnungHeizung.exe after the update"
[ "$(stat -c %Z "$folder/tarvlog.exe")" != "$written" ] || fail "the update did not replace the program files"
[ ! -e "$folder/AufzeichnungHeizung.old" ] || fail "the update left AufzeichnungHeizung.old"
tarvlog list | tr -d '\r' | cmp -s - "$work/logs.txt" || fail "the update did not keep the imported log"

echo "== silent uninstall"
cp "$folder/TarvLogs.db" "$work/TarvLogs.db"
[ "$(registry QuietUninstallString)" = "\"$(winepath -w "$folder")\\Uninstall.exe\" /S" ] \
    || fail "the uninstall entry's QuietUninstallString is '$(registry QuietUninstallString)'"
# The uninstaller goes on from a copy of itself in the temporary folder: wait for every process.
wine "$folder/Uninstall.exe" /S || fail "the silent uninstall ended with code $?"
timeout 120 wineserver -w || fail "the uninstall has not ended after two minutes"
left=$(find "$folder" -mindepth 1 -maxdepth 1 ! -name TarvLogs.db ! -name Datenbank.ini ! -name Sicherung -printf '%f ')
[ -z "$left" ] || fail "the uninstall left more than the user's data: $left"
cmp -s "$folder/TarvLogs.db" "$work/TarvLogs.db" || fail "the uninstall did not keep TarvLogs.db as it was"
[ -z "$(registry DisplayName)" ] || fail "the uninstall left its entry"
[ ! -e "$shortcut" ] || fail "the uninstall left the Start menu entry"
echo "Setup test passed; the installed window program as shown: $work/window.png, after the update: $work/window-updated.png"
