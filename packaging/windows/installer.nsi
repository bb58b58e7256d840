; The Kolvarin installer: for the current user, without administrator rights and without
; Windows asking for them; for all users when started as administrator ("Als
; Administrator ausführen"), chosen on the first page or with /CurrentUser or /AllUsers
; (/S installs silently). Start-menu entries for Kolvarin and Kolvarin Chancen, each with
; its program's icon; the last page offers to start Kolvarin and to put a shortcut to it on
; the desktop (not chosen unless ticked). The licence terms are shown before
; installation; the footer names Kolvarin, and the space needed is written the German way
; ("21,8 MB"; NSIS's own text has a decimal point).
; An uninstaller that removes every file the installer wrote, the shortcuts, the registry
; keys and the settings Kolvarin Chancen keeps for the user who uninstalls (Qt's QSettings:
; HKCU\Software\Kolvarin\Kolvarin Chancen). NSIS runs it from a copy of itself in the
; temporary folder (~nsu*.tmp), which it cannot delete while that copy runs: the empty
; folder, at times with the copy in it, stays there (Liesmich.txt says so).
; Defines from the build: VERSION, STAGE (the staged program folder), OUTFILE, FILES and
; UNFILES (the lists of files to install and remove), ICON, SIZE (the installed size in
; KiB), SIZE_TEXT (the same in MB, German), BITMAP (the welcome and finish pages' picture,
; 164 × 314 pixels, drawn from the icon), COPYRIGHT.
; A 64-bit installer for a 64-bit program (it needs no 32-bit Windows layer).
Target amd64-unicode
SetCompressor /SOLID lzma

!define APPNAME "Kolvarin"
!define REGKEY "Software\Kolvarin"
!define UNINSTKEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Kolvarin"
; Where Kolvarin Chancen's settings are: organisation and application name, as Qt writes them.
!define CHANCENKEY "Software\Kolvarin\Kolvarin Chancen"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "Kolvarin"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${REGKEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallDir"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${REGKEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallDir"
!include MultiUser.nsh
!include MUI2.nsh
; MultiUser.nsh asks for the highest rights the user has, so Windows would ask an
; administrator to confirm even an installation for the current user only. Rights are
; asked for only by starting the installer as administrator.
RequestExecutionLevel user

Name "${APPNAME} ${VERSION}"
OutFile "${OUTFILE}"
BrandingText "${APPNAME} ${VERSION}"
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${BITMAP}"
!define MUI_UNWELCOMEFINISHPAGE_BITMAP "${BITMAP}"
; NSIS writes sizes with a decimal point: its texts are left out, the page says it itself.
SpaceTexts none
!define MUI_DIRECTORYPAGE_TEXT_TOP "Kolvarin wird in den folgenden Ordner installiert und braucht dort ${SIZE_TEXT}. Klicken Sie auf Durchsuchen, um einen anderen Ordner zu wählen, und dann auf Installieren."

!define MUI_LICENSEPAGE_TEXT_BOTTOM "Mit einem Klick auf Annehmen stimmen Sie den Lizenzbedingungen zu."
!insertmacro MUI_PAGE_LICENSE "${STAGE}\licenses\kolvarin-copyright.txt"
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\kolvarin.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Kolvarin starten"
; The second tick box of the finish page, not ticked: a shortcut on the desktop.
!define MUI_FINISHPAGE_SHOWREADME ""
!define MUI_FINISHPAGE_SHOWREADME_TEXT "Verknüpfung auf dem Desktop anlegen"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED
!define MUI_FINISHPAGE_SHOWREADME_FUNCTION DesktopShortcut
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "German"

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=${LANG_GERMAN} "ProductName" "${APPNAME}"
VIAddVersionKey /LANG=${LANG_GERMAN} "FileDescription" "${APPNAME} Installation"
VIAddVersionKey /LANG=${LANG_GERMAN} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_GERMAN} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_GERMAN} "LegalCopyright" "${COPYRIGHT}"

Function .onInit
    !insertmacro MULTIUSER_INIT
FunctionEnd

Function DesktopShortcut
    CreateShortCut "$DESKTOP\Kolvarin.lnk" "$INSTDIR\kolvarin.exe" "" "$INSTDIR\kolvarin.exe" 0
FunctionEnd

Function un.onInit
    !insertmacro MULTIUSER_UNINIT
FunctionEnd

Section "Kolvarin"
    !include "${FILES}"
    WriteUninstaller "$INSTDIR\Uninstall.exe"
    CreateShortCut "$SMPROGRAMS\Kolvarin.lnk" "$INSTDIR\kolvarin.exe" "" "$INSTDIR\kolvarin.exe" 0
    CreateShortCut "$SMPROGRAMS\Kolvarin Chancen.lnk" "$INSTDIR\kolvarin-chancen.exe" "" \
        "$INSTDIR\kolvarin-chancen.exe" 0
    WriteRegStr SHCTX "${REGKEY}" "InstallDir" "$INSTDIR"
    WriteRegStr SHCTX "${UNINSTKEY}" "DisplayName" "${APPNAME}"
    WriteRegStr SHCTX "${UNINSTKEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr SHCTX "${UNINSTKEY}" "Publisher" "Kolvarin"
    WriteRegStr SHCTX "${UNINSTKEY}" "DisplayIcon" "$INSTDIR\kolvarin.exe,0"
    WriteRegStr SHCTX "${UNINSTKEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr SHCTX "${UNINSTKEY}" "UninstallString" '"$INSTDIR\Uninstall.exe" /$MultiUser.InstallMode'
    WriteRegStr SHCTX "${UNINSTKEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /$MultiUser.InstallMode /S'
    WriteRegDWORD SHCTX "${UNINSTKEY}" "EstimatedSize" ${SIZE}
    WriteRegDWORD SHCTX "${UNINSTKEY}" "NoModify" 1
    WriteRegDWORD SHCTX "${UNINSTKEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    Delete "$SMPROGRAMS\Kolvarin.lnk"
    Delete "$SMPROGRAMS\Kolvarin Chancen.lnk"
    Delete "$DESKTOP\Kolvarin.lnk"
    !include "${UNFILES}"
    Delete "$INSTDIR\Uninstall.exe"
    RMDir "$INSTDIR"
    ; The per-user programs folder, when the installer made it and nothing else is in it.
    RMDir "$LOCALAPPDATA\Programs"
    DeleteRegKey SHCTX "${UNINSTKEY}"
    DeleteRegKey SHCTX "${REGKEY}"
    ; The user's own settings, in HKCU also after an installation for all users; Software\Kolvarin
    ; goes with them when nothing else is left in it.
    DeleteRegKey HKCU "${CHANCENKEY}"
    DeleteRegKey /ifempty HKCU "${REGKEY}"
SectionEnd
