; The Windows installer: per user, without administrator rights, into %LOCALAPPDATA%\Programs\KOLU.
; Made by installer.cmake, which passes VERSION, PUBLISHER, HOMEPAGE, EXE, ICON, LICENSE and OUTFILE.
; The player's settings (%APPDATA%\KOLU\kluini.mrk) are the player's: neither an upgrade nor the silent
; uninstall touches them; the interactive uninstall asks.

!ifndef VERSION | PUBLISHER | HOMEPAGE | EXE | ICON | LICENSE | OUTFILE
  !error "installer.cmake defines VERSION, PUBLISHER, HOMEPAGE, EXE, ICON, LICENSE and OUTFILE"
!endif
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\KOLU"

; Debian's makensis builds a 32-bit installer unless told otherwise, which a 64-bit-only Windows
; cannot start.
Target amd64-unicode
RequestExecutionLevel user
ManifestDPIAware true
ManifestSupportedOS all
; The same bytes from every build: no file's time of the build machine, one fixed compressor.
SetDateSave off
SetCompressor /SOLID /FINAL lzma

Name "KOLU"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\KOLU"
; An upgrade goes where the last version went.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "KOLU ${VERSION}"
ShowInstDetails nevershow
ShowUninstDetails nevershow

VIProductVersion "${VERSION}"
VIFileVersion "${VERSION}"
VIAddVersionKey /LANG=0 "ProductName" "KOLU"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "FileDescription" "KOLU Setup"
VIAddVersionKey /LANG=0 "LegalCopyright" "${PUBLISHER}, GNU GPL 3 or later"

!include "MUI2.nsh"
!include "FileFunc.nsh"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\kolu.exe"

!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The first language is the one for a system whose language is neither.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "German"

LangString RemoveSettings ${LANG_ENGLISH} "Also remove your KOLU settings ($APPDATA\KOLU\kluini.mrk)?"
LangString RemoveSettings ${LANG_GERMAN} "Auch Ihre KOLU-Einstellungen ($APPDATA\KOLU\kluini.mrk) entfernen?"
LangString StillRunning ${LANG_ENGLISH} "KOLU is running. Please end it and try again."
LangString StillRunning ${LANG_GERMAN} "KOLU läuft noch. Bitte beenden Sie es und versuchen Sie es noch einmal."

; A running program can be neither replaced nor removed: the player is asked to end it first, and
; without that nothing is changed (the silent mode fails). Deleting the program is the first change.
!macro DELETE_PROGRAM_OR_ABORT
  retry:
  ClearErrors
  Delete "$INSTDIR\kolu.exe"
  IfErrors 0 deleted
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(StillRunning)" /SD IDCANCEL IDRETRY retry
    SetErrorLevel 2
    Abort "$(StillRunning)"
  deleted:
!macroend

Section
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  !insertmacro DELETE_PROGRAM_OR_ABORT
  File "/oname=kolu.exe" "${EXE}"
  File "/oname=LICENSE.txt" "${LICENSE}"
  ; The program keeps its settings in %APPDATA%\KOLU, never here, when it finds this beside itself.
  FileOpen $0 "$INSTDIR\kolu.installed" w
  FileWrite $0 "KOLU ${VERSION}$\r$\n"
  FileClose $0
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortcut "$SMPROGRAMS\KOLU.lnk" "$INSTDIR\kolu.exe" "" "$INSTDIR\kolu.exe" 0

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "KOLU"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "URLInfoAbout" "${HOMEPAGE}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\kolu.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  !insertmacro DELETE_PROGRAM_OR_ABORT
  Delete "$SMPROGRAMS\KOLU.lnk"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\kolu.installed"
  Delete "$INSTDIR\uninstall.exe"
  ; Without /r: what the player put here stays, and the folder with it.
  RMDir "$INSTDIR"
  MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 "$(RemoveSettings)" /SD IDNO IDNO keep
    Delete "$APPDATA\KOLU\kluini.mrk"
    RMDir "$APPDATA\KOLU"
  keep:
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
