# Sourced by the Windows test scripts: Wine as on the users' PCs, in a private prefix made afresh.
#   fresh_wine_prefix FOLDER   (the build folder holds the German locale: FOLDER/../locale)
# German as on the users' PCs: a glibc locale of our own (Wine takes its user locale from it) and
# the short date format of a German Windows, which Wine's own German lacks (it has d.M.yyyy).
fresh_wine_prefix() {
    export LOCPATH
    LOCPATH=$(dirname "$1")/locale
    [ -d "$LOCPATH/de_DE.UTF-8" ] || { mkdir -p "$LOCPATH" && localedef -i de_DE -f UTF-8 "$LOCPATH/de_DE.UTF-8"; }
    export LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8
    export WINEPREFIX=$1 WINEARCH=win64 WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree=;mshtml="   # no offer to install .NET or a browser engine
    wineserver -k 2>/dev/null || true
    rm -rf "$WINEPREFIX"
    wineboot -i >/dev/null 2>&1
    wine reg add 'HKCU\Control Panel\International' /v sShortDate /d dd.MM.yyyy /f >/dev/null
    # Windows has Tahoma in its font folder; Wine's look-alike (fonts-wine) goes there too. For Arial
    # the program takes the metric-compatible Liberation Sans, which Wine finds through fontconfig.
    ln -sf /usr/share/wine/fonts/tahoma.ttf /usr/share/wine/fonts/tahomabd.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
    # Wine places and sizes the windows itself: without a window manager a maximized window
    # would keep its old size on the display while the program lays it out for the full screen.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null
}
