; The Windows installer of Tallivar, made with NSIS (makensis):
;   makensis -DVERSION=5.0 -DVERSION4=5.0.0.0 -DEXE=tallivar.exe -DPRINT=tallivar-print.exe
;            -DHELP=GOLF.HLP -DLICENSE=LICENSE -DICON=tallivar.ico -DOUTFILE=setup.exe tallivar.nsi
; (packaging/windows/setup.cmake runs it with the files of a Windows build:
; tools/package --windows).
;
; It installs for the current user and needs no administrator: into
; %LOCALAPPDATA%\Programs\Tallivar, with its Start menu entry and its entry
; in the list of installed programs under HKEY_CURRENT_USER. Run by an
; administrator with /ALLUSERS, it installs for every user of the machine
; instead (Program Files, the common Start menu, HKEY_LOCAL_MACHINE).
; /S installs without a window; the uninstaller takes /S too. /D=FOLDER
; (last on the command line) installs elsewhere.
;
; The Start menu entry starts tallivar.exe with --data-folder: the program
; then works in Documents\Tallivar, made on first use. Uninstalling removes
; the program's own files, its entry and its registration, and leaves that
; folder, and any file the user made beside the program, alone.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

; With -DSIGN=SIGN.SH (setup.cmake, when a certificate is given) the
; uninstaller is signed as makensis writes it into the installer.
; makensis runs this command through the shell: SIGN is the project's own
; script, and %1 the file makensis made.
!ifdef SIGN
  !uninstfinalize '"${SIGN}" "%1"'
!endif

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh

!define PRODUCT "Tallivar"
!define PUBLISHER "the Tallivar developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tallivar"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
BrandingText "${PRODUCT} ${VERSION}"
ShowInstDetails nevershow
ShowUninstDetails nevershow

VIProductVersion "${VERSION4}"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} ${VERSION} setup"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright 2026 ${PUBLISHER}. GNU GPL version 3 or later."

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_LICENSEPAGE_TEXT_TOP "${PRODUCT} is free software under the GNU General Public License, version 3 or later."
!define MUI_LICENSEPAGE_TEXT_BOTTOM "The licence lets you use, copy, change and pass on ${PRODUCT}; read it before you pass the program on."
!define MUI_LICENSEPAGE_BUTTON "&Next >"
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "&Start ${PRODUCT}"
!define MUI_FINISHPAGE_RUN_FUNCTION StartProgram

!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Var AllUsers

; /ALLUSERS on the command line, and only for an administrator.
Function .onInit
  StrCpy $AllUsers 0
  SetShellVarContext current
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/ALLUSERS" $1
  ${IfNot} ${Errors}
    UserInfo::GetAccountType
    Pop $1
    ${If} $1 != "Admin"
      MessageBox MB_OK|MB_ICONSTOP "Installing ${PRODUCT} for all users needs an administrator.$\r$\nRun the setup without /ALLUSERS to install it for yourself." /SD IDOK
      SetErrorLevel 740 ; ERROR_ELEVATION_REQUIRED
      Quit
    ${EndIf}
    StrCpy $AllUsers 1
    ; Program Files, unless /D= named a folder.
    ${If} $INSTDIR == "$LOCALAPPDATA\Programs\${PRODUCT}"
      StrCpy $INSTDIR "$PROGRAMFILES64\${PRODUCT}"
    ${EndIf}
    SetShellVarContext all
  ${EndIf}
FunctionEnd

; The finish page's "Start Tallivar" starts it as the Start menu entry does.
Function StartProgram
  SetOutPath "$INSTDIR"
  Exec '"$INSTDIR\tallivar.exe" --data-folder'
FunctionEnd

!macro WriteUninstallEntry ROOT
  WriteRegStr ${ROOT} "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr ${ROOT} "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr ${ROOT} "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr ${ROOT} "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tallivar.exe,0"
  WriteRegStr ${ROOT} "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr ${ROOT} "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr ${ROOT} "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD ${ROOT} "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD ${ROOT} "${UNINSTALL_KEY}" "NoRepair" 1
  ; In KiB, as the list of installed programs reads it.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD ${ROOT} "${UNINSTALL_KEY}" "EstimatedSize" "$0"
!macroend

Section "Tallivar" SecProgram
  SectionIn RO
  SetOutPath "$INSTDIR"
  File "/oname=tallivar.exe" "${EXE}"
  ; The program prints through this one, which it looks for beside itself.
  File "/oname=tallivar-print.exe" "${PRINT}"
  File "/oname=GOLF.HLP" "${HELP}"
  File "/oname=LICENSE.txt" "${LICENSE}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; The entry starts in the program's folder; the program itself moves to
  ; the user's data folder, which it finds and makes as it starts.
  SetOutPath "$INSTDIR"
  CreateShortCut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\tallivar.exe" "--data-folder" \
    "$INSTDIR\tallivar.exe" 0 SW_SHOWNORMAL "" "Keep golf score records and work out statistics and handicaps"

  ${If} $AllUsers == 1
    !insertmacro WriteUninstallEntry HKLM
  ${Else}
    !insertmacro WriteUninstallEntry HKCU
  ${EndIf}
SectionEnd

; The uninstaller lies in the folder it removes; it was installed for all
; users when the machine's registration names that folder.
Function un.onInit
  StrCpy $AllUsers 0
  SetShellVarContext current
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == $INSTDIR
    StrCpy $AllUsers 1
    SetShellVarContext all
  ${EndIf}
FunctionEnd

Section "Uninstall"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  Delete "$INSTDIR\tallivar.exe"
  Delete "$INSTDIR\tallivar-print.exe"
  Delete "$INSTDIR\GOLF.HLP"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\uninstall.exe"
  ; Only when empty: data files made beside the program stay.
  RMDir "$INSTDIR"
  ${If} $AllUsers == 1
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
  ${Else}
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
  ${EndIf}
SectionEnd
