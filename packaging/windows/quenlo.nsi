; The Windows installer: quenlo-<version>-setup-x64.exe.
;   makensis -DVERSION=1.1 -DSTAGE=<folder> -DICON=<quenlo.ico> -DOUTFILE=<setup.exe> quenlo.nsi
; STAGE holds the program's folder as it is installed: quenlo.exe, EXE\Autorun.exe, README.TXT
; and an empty list. Installed per machine into Program Files\Quenlo; the user's own list and Size
; then live in %APPDATA%\Quenlo, which the uninstaller leaves alone.

Unicode true
ManifestDPIAware true
; Only because it writes to Program Files and HKLM.
RequestExecutionLevel admin
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!include "x64.nsh"
!include "FileFunc.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quenlo"
!define PUBLISHER "The Quenlo developers"

Name "Quenlo ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Quenlo"
BrandingText "Quenlo ${VERSION}"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=0 "ProductName" "Quenlo"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "FileDescription" "Quenlo ${VERSION} Setup"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "LegalCopyright" "Copyright 2026 The Quenlo developers (MIT)"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
; The list of what was installed stays until the user moves on.
!define MUI_FINISHPAGE_NOAUTOCLOSE
!define MUI_UNFINISHPAGE_NOAUTOCLOSE
; The installer runs as administrator; the program it starts must not: it would keep list and
; Size in Program Files and refuse drops from Explorer. The shell runs it as the user instead.
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_FUNCTION StartAsUser
!define MUI_FINISHPAGE_NOREBOOTSUPPORT

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; English first: NSIS takes the system's language where it has it, and the first one otherwise.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Russian"

LangString ShortcutName ${LANG_ENGLISH} "Quenlo"
LangString ShortcutName ${LANG_RUSSIAN} "Quenlo"
LangString Not64Bit ${LANG_ENGLISH} "Quenlo needs a 64-bit Windows."
LangString Not64Bit ${LANG_RUSSIAN} "Для Quenlo нужна 64-разрядная Windows."

Function .onInit
  ${IfNot} ${RunningX64}
    MessageBox MB_OK|MB_ICONSTOP "$(Not64Bit)" /SD IDOK
    Abort
  ${EndIf}
  SetRegView 64
  ; A folder given with /D= wins over an earlier installation's.
  ${If} $INSTDIR == "$PROGRAMFILES64\Quenlo"
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    StrCmp $0 "" +2
      StrCpy $INSTDIR $0
  ${EndIf}
FunctionEnd

Section "Quenlo" SecMain
  SectionIn RO
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  File "${STAGE}/quenlo.exe"
  File "${STAGE}/README.TXT"
  ; An earlier installation's list stays: it may hold categories.
  SetOverwrite off
  File "${STAGE}/list"
  SetOverwrite on
  SetOutPath "$INSTDIR\EXE"
  File "${STAGE}/EXE/Autorun.exe"

  SetOutPath "$INSTDIR"
  CreateShortCut "$SMPROGRAMS\$(ShortcutName).lnk" "$INSTDIR\quenlo.exe" "" "$INSTDIR\quenlo.exe" 0

  WriteUninstaller "$INSTDIR\uninstall.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Quenlo ${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\quenlo.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

; Explorer starts it, as the user who is logged on and with that user's rights.
Function StartAsUser
  Exec '"$WINDIR\explorer.exe" "$INSTDIR\quenlo.exe"'
FunctionEnd

Function un.onInit
  SetRegView 64
FunctionEnd

; Only what the installer put in place, and the program's own files beside it when it was run
; with the right to write there; %APPDATA%\Quenlo is the user's and stays.
Section "Uninstall"
  SetShellVarContext all
  Delete "$SMPROGRAMS\$(ShortcutName).lnk"
  Delete "$INSTDIR\quenlo.exe"
  Delete "$INSTDIR\README.TXT"
  Delete "$INSTDIR\list"
  Delete "$INSTDIR\Size"
  Delete "$INSTDIR\EXE\Autorun.exe"
  RMDir "$INSTDIR\EXE"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
