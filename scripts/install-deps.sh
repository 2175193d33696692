#!/usr/bin/env bash
# Installs what building, running and testing need on Debian 12; installs only what is missing.
# With the argument "windows" also what the Windows build and its tests under Wine need.
set -euo pipefail
packages=(
    build-essential cmake ccache pkg-config
    qt6-base-dev qt6-charts-dev libqt6opengl6-dev qt6-svg-dev libqt6svg6 qt6-qpa-plugins libgl-dev
    qt6-translations-l10n                # Qt's own texts in German (qtbase_de.qm)
    libsqlite3-dev sqlite3
    fonts-liberation2 fonts-liberation   # Arial-metric fonts for the PDF layout
    fonts-wine                           # a Tahoma for the forms
    xvfb xauth poppler-utils
    libpq-dev                            # the client library for a database on a PostgreSQL server
    libxlsxwriter-dev                    # writes the exported Excel workbooks
    libssl-dev                           # OpenSSL's SHA-256 for the log files kept
    python3                              # the tests read exported workbooks back with its zipfile
    postgresql-15 openssl                # the tests' own server with TLS (scripts/pg-test-server.sh)
    locales                              # the German locale the users' PCs have, for the tests and benchmarks
)
if [ "${1:-}" = windows ]; then
    packages+=(
        g++-mingw-w64-x86-64-posix ninja-build   # the cross compiler; Qt's host tools come with qt6-base-dev
        wine wine64                              # runs the tests and the packed program
        qt6-translations-l10n                    # Qt's German texts for the program folder
        x11-utils imagemagick                    # finds the window program's window, takes its screenshot
        nsis                                     # makensis builds the setup program
        libz-mingw-w64-dev                       # the static zlib that libxlsxwriter for Windows needs
    )
fi
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
    $SUDO apt-get update -qq
    $SUDO apt-get install -y -qq --no-install-recommends -o DPkg::Lock::Timeout=600 "${missing[@]}"
fi
# The programs run under the German locale as on the users' PCs: the tests start them with
# LC_ALL=de_DE.UTF-8, which the C library honours only when the locale is generated.
if ! locale -a 2>/dev/null | grep -qix 'de_DE.utf8'; then
    SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
    $SUDO sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
    grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
    $SUDO locale-gen >/dev/null
fi
