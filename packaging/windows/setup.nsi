; The Windows setup program: installs the program folder per user (no administrator rights), registers
; it for removal, and serves as the update package that the running program hands over to.
;
; makensis -INPUTCHARSET UTF8 -DVERSION=1.2.3.4 -DSTAGE=<program folder> -DFILES=<files.nsh>
;          -DPUBLISHER=<name> -DOUTFILE=<setup.exe> setup.nsi
; STAGE is the program folder as the zip holds it; FILES lists its files for the uninstaller
; (scripts/make-setup.sh writes both).
;
; Command line: /S silent, /D=<folder> the folder (last, unquoted). " -gm1 -y", the parameters of
; the update's hand-over, install silently into the folder the package was started from (the
; running program saves it there), once the running program has ended, and start the new version.

Unicode true
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh

!define PRODUCT "Aufzeichnung Heizung"
!define PROGRAM "AufzeichnungHeizung.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\AufzeichnungHeizung"
!define SHORTCUT "$SMPROGRAMS\${PRODUCT}.lnk"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}"
VIFileVersion "${VERSION}"
VIAddVersionKey /LANG=1031 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1031 "FileDescription" "${PRODUCT}, Setup"
VIAddVersionKey /LANG=1031 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1031 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1031 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1031 "LegalCopyright" "${PUBLISHER}"

; Set when the update's hand-over started the setup.
Var Handover

!define MUI_ABORTWARNING
!define MUI_WELCOMEPAGE_TEXT "Dieser Assistent installiert ${PRODUCT} ${VERSION} für Ihr Benutzerkonto; Administratorrechte sind nicht nötig.$\r$\n$\r$\nDie Datenbank liegt im Programmordner. Eine vorhandene Datenbank (TarvLogs.db), Datenbank.ini und der Ordner Sicherung bleiben bei der Installation unverändert.$\r$\n$\r$\nKlicken Sie auf Weiter, um fortzufahren."
!insertmacro MUI_PAGE_WELCOME
; The licences of what the setup brings along: to read, nothing to accept.
!define MUI_PAGE_HEADER_TEXT "Lizenzen"
!define MUI_PAGE_HEADER_SUBTEXT "Die Lizenzen der mitgelieferten Bibliotheken."
!define MUI_LICENSEPAGE_TEXT_TOP "Mit ${PRODUCT} werden diese Bibliotheken geliefert:"
!define MUI_LICENSEPAGE_TEXT_BOTTOM "Die vollständigen Lizenztexte liegen nach der Installation im Ordner licenses des Programmordners."
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!insertmacro MUI_PAGE_LICENSE "${STAGE}\licenses\Lizenzen.txt"
!define MUI_DIRECTORYPAGE_TEXT_TOP "Die Datenbank wird im Programmordner gespeichert: Wählen Sie einen Ordner, in dem Sie schreiben dürfen. Bei einer Installation über eine vorhandene bleiben Ihre Aufzeichnungen erhalten."
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\${PROGRAM}"
!define MUI_FINISHPAGE_RUN_TEXT "${PRODUCT} jetzt starten"
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "German"

; WaitUntilFree PREFIX: a macro so that the installer and the uninstaller each get the function.
; Returns when none of the program's files in $INSTDIR is in use: a running program's executable
; (also under the ".old" name the hand-over moved it to) and the DLLs it has loaded cannot be opened
; for writing. During the hand-over it waits up to a minute for the program that asked to end;
; otherwise, and after that minute, it asks the user to end the program (silent: gives up).
!macro WaitUntilFreeFunction PREFIX
Function ${PREFIX}WaitUntilFree
    StrCpy $R9 0
    ${Do}
        StrCpy $R8 ""
        ${ForEach} $R7 1 5 + 1
            ${Select} $R7
                ${Case} 1
                    StrCpy $R6 "${PROGRAM}"
                ${Case} 2
                    StrCpy $R6 "AufzeichnungHeizung.old"
                ${Case} 3
                    StrCpy $R6 "tarvlog.exe"
                ${Case} 4
                    StrCpy $R6 "tarvlog.old"
                ${Case} 5
                    StrCpy $R6 "Qt6Core.dll"
            ${EndSelect}
            ${If} ${FileExists} "$INSTDIR\$R6"
                ClearErrors
                FileOpen $R5 "$INSTDIR\$R6" a
                ${If} ${Errors}
                    StrCpy $R8 $R6
                ${Else}
                    FileClose $R5
                ${EndIf}
            ${EndIf}
        ${Next}
        ${If} $R8 == ""
            Return
        ${EndIf}
        ${If} $Handover == 1
        ${AndIf} $R9 < 120
            IntOp $R9 $R9 + 1
            Sleep 500
            ${Continue}
        ${EndIf}
        DetailPrint "In Gebrauch: $INSTDIR\$R8"
        ${If} $Handover == 1
            ; The user has just chosen the update and waits for it: ask even though the setup runs silently.
            MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${PRODUCT} läuft noch: $INSTDIR\$R8 ist in Gebrauch.$\r$\n$\r$\nBitte schließen Sie alle Fenster von ${PRODUCT} und wählen Sie Wiederholen." IDRETRY retry
        ${Else}
            MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${PRODUCT} läuft noch: $INSTDIR\$R8 ist in Gebrauch.$\r$\n$\r$\nBitte schließen Sie alle Fenster von ${PRODUCT} und wählen Sie Wiederholen." /SD IDCANCEL IDRETRY retry
        ${EndIf}
        ; Given up: the program file the hand-over moved aside gets its name back, so the old
        ; version still starts.
        ${If} $Handover == 1
        ${AndIfNot} ${FileExists} "$INSTDIR\${PROGRAM}"
            Rename "$INSTDIR\AufzeichnungHeizung.old" "$INSTDIR\${PROGRAM}"
        ${EndIf}
        Abort "${PRODUCT} läuft noch: $INSTDIR\$R8 ist in Gebrauch."
        retry:
        StrCpy $R9 0
    ${Loop}
FunctionEnd
!macroend
!insertmacro WaitUntilFreeFunction ""
!insertmacro WaitUntilFreeFunction "un."

Function .onInit
    SetShellVarContext current
    StrCpy $Handover 0
    ${GetParameters} $R0
    ClearErrors
    ${GetOptions} $R0 "-gm1" $R1
    ${IfNot} ${Errors}
        StrCpy $Handover 1
        SetSilent silent
        ; The running program saved the package in its own folder; /D= still has the last word.
        ClearErrors
        ${GetOptions} $R0 "/D=" $R1
        ${If} ${Errors}
        ${AndIf} ${FileExists} "$EXEDIR\AufzeichnungHeizung.*"
            StrCpy $INSTDIR $EXEDIR
        ${EndIf}
    ${EndIf}
FunctionEnd

Section "Programm"
    SetOutPath "$INSTDIR"
    Call WaitUntilFree

    File /r /x TarvLogs.db "${STAGE}\*.*"
    ; The delivered, empty database only where there is none: an install over an existing folder
    ; keeps the logs (Datenbank.ini and Sicherung are not part of the package at all).
    SetOverwrite off
    File "${STAGE}\TarvLogs.db"
    SetOverwrite on
    ; What earlier updates left behind: the program file the hand-over moved aside and the packages
    ; saved in the folder (the running one stays: it is in use).
    Delete "$INSTDIR\AufzeichnungHeizung.old"
    Delete "$INSTDIR\tarvlog.old"
    Delete "$INSTDIR\AufzeichnungHeizung-*-setup.exe"

    WriteUninstaller "$INSTDIR\Uninstall.exe"
    CreateShortCut "${SHORTCUT}" "$INSTDIR\${PROGRAM}" "" "$INSTDIR\${PROGRAM}" 0

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${PROGRAM}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0

    ${If} $Handover == 1
        Exec '"$INSTDIR\${PROGRAM}"'
    ${EndIf}
SectionEnd

Function un.onInit
    SetShellVarContext current
FunctionEnd

Section "Uninstall"
    SetOutPath "$TEMP"
    Call un.WaitUntilFree

    !include "${FILES}"
    Delete "$INSTDIR\AufzeichnungHeizung.old"
    Delete "$INSTDIR\tarvlog.old"
    Delete "$INSTDIR\AufzeichnungHeizung-*-setup.exe"
    Delete "$INSTDIR\Uninstall.exe"
    Delete "${SHORTCUT}"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"

    ; The user's data: the logs, the server settings and the backups stay unless the user says otherwise.
    ${If} ${FileExists} "$INSTDIR\TarvLogs.db"
    ${OrIf} ${FileExists} "$INSTDIR\Datenbank.ini"
    ${OrIf} ${FileExists} "$INSTDIR\Sicherung\*.*"
        MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 "Sollen auch Ihre Daten gelöscht werden?$\r$\n$\r$\nDie Aufzeichnungen (TarvLogs.db), die Einstellungen für einen Datenbankserver (Datenbank.ini) und die Sicherungen (Ordner Sicherung) in$\r$\n$INSTDIR$\r$\nsind danach verloren.$\r$\n$\r$\nNein behält sie." /SD IDNO IDYES removeData
        DetailPrint "Ihre Daten bleiben in $INSTDIR: TarvLogs.db, Datenbank.ini und der Ordner Sicherung."
        MessageBox MB_OK|MB_ICONINFORMATION "Ihre Daten bleiben erhalten: TarvLogs.db, Datenbank.ini und der Ordner Sicherung liegen weiter in$\r$\n$INSTDIR" /SD IDOK
        Goto done
        removeData:
        Delete "$INSTDIR\TarvLogs.db"
        Delete "$INSTDIR\TarvLogs.db-journal"
        Delete "$INSTDIR\TarvLogs.db-wal"
        Delete "$INSTDIR\TarvLogs.db-shm"
        Delete "$INSTDIR\Datenbank.ini"
        RMDir /r "$INSTDIR\Sicherung"
        done:
    ${EndIf}
    RMDir "$INSTDIR"
SectionEnd
