; The Windows installer of the program: 64-bit, for every user of the machine, with a Start
; menu entry, an uninstaller and .el files offered to the program. Built by
; scripts/windows/package.sh, which defines VERSION, LAYOUT (the laid-out program folder),
; FILES (the uninstaller's list of those files) and OUTFILE.
; Silent: setup.exe /S [/D=C:\path] installs; uninstall.exe /S _?=<the folder> removes and returns
; when it has finished (the uninstall entry's QuietUninstallString says so); uninstall.exe and the
; folder itself then go at the next restart, as a running program cannot remove its own file.
; An upgrade over an earlier install keeps settings.ini and system.el beside the program.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
!include "LogicLib.nsh"
!include "x64.nsh"
!include "WinVer.nsh"

!define APPNAME "QRD Controller"
!define APPKEY "QrdController"
!define PROGID "QrdController.ParameterFile"
!define UNINSTKEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APPKEY}"

Name "${APPNAME} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${APPNAME}"
InstallDirRegKey HKLM "Software\${APPKEY}" "InstallDir"
; Program Files is the machine's: installing there needs an administrator (the program does not).
RequestExecutionLevel admin
ShowInstDetails show
ShowUninstDetails show

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Function .onInit
  SetRegView 64
  ${IfNot} ${RunningX64}
    MessageBox MB_ICONSTOP "${APPNAME} needs 64-bit Windows." /SD IDOK
    Abort
  ${EndIf}
  ; Qt 6, which the program is built with, runs on Windows 10 version 1809 (build 17763) and later.
  ${IfNot} ${AtLeastWin10}
  ${OrIfNot} ${AtLeastBuild} 17763
    MessageBox MB_ICONSTOP "${APPNAME} needs Windows 10 version 1809 or later." /SD IDOK
    SetErrorLevel 1150 ; ERROR_OLD_WIN_VERSION
    Abort
  ${EndIf}
FunctionEnd

Function un.onInit
  SetRegView 64
FunctionEnd

Section "Program"
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  File /r /x settings.ini /x system.el "${LAYOUT}\*.*"
  ; The user's settings and start set, kept by an upgrade; the defaults on a first install.
  SetOverwrite off
  File "${LAYOUT}\settings.ini"
  File "${LAYOUT}\system.el"
  SetOverwrite on
  ; The camera's folder: a folder the user can write is used as a portable one, screenshots
  ; beside the program.
  CreateDirectory "$INSTDIR\screenshots"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  WriteRegStr HKLM "Software\${APPKEY}" "InstallDir" "$INSTDIR"

  CreateShortCut "$SMPROGRAMS\${APPNAME}.lnk" "$INSTDIR\qrdcontroller.exe"

  ; .el files: the program is offered under "Open with"; it becomes the default only where
  ; no other program has them (Emacs Lisp files share the suffix).
  WriteRegStr HKLM "Software\Classes\${PROGID}" "" "QRD controller parameter file"
  WriteRegStr HKLM "Software\Classes\${PROGID}\DefaultIcon" "" "$INSTDIR\qrdcontroller.exe,0"
  WriteRegStr HKLM "Software\Classes\${PROGID}\shell\open\command" "" '"$INSTDIR\qrdcontroller.exe" "%1"'
  WriteRegStr HKLM "Software\Classes\.el\OpenWithProgids" "${PROGID}" ""
  ReadRegStr $0 HKLM "Software\Classes\.el" ""
  ${If} $0 == ""
    WriteRegStr HKLM "Software\Classes\.el" "" "${PROGID}"
    WriteRegStr HKLM "Software\${APPKEY}" "OwnsElDefault" "1"
  ${EndIf}

  WriteRegStr HKLM "${UNINSTKEY}" "DisplayName" "${APPNAME}"
  WriteRegStr HKLM "${UNINSTKEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTKEY}" "Publisher" "Ostrel"
  WriteRegStr HKLM "${UNINSTKEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTKEY}" "DisplayIcon" "$INSTDIR\qrdcontroller.exe,0"
  WriteRegStr HKLM "${UNINSTKEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTKEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S _?=$INSTDIR'
  WriteRegDWORD HKLM "${UNINSTKEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTKEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  ; Only what the installer put there: files the user saved beside the program stay, and the
  ; user's own folders (settings, backups) are never touched.
  !include "${FILES}"
  ; Empty only: the user's screenshots stay.
  RMDir "$INSTDIR\screenshots"
  ; Run in place (_?=), the uninstaller's own file is in use until it ends.
  Delete /REBOOTOK "$INSTDIR\uninstall.exe"
  RMDir /REBOOTOK "$INSTDIR"
  Delete "$SMPROGRAMS\${APPNAME}.lnk"
  DeleteRegValue HKLM "Software\Classes\.el\OpenWithProgids" "${PROGID}"
  ReadRegStr $0 HKLM "Software\${APPKEY}" "OwnsElDefault"
  ${If} $0 == "1"
    ReadRegStr $1 HKLM "Software\Classes\.el" ""
    ${If} $1 == "${PROGID}"
      DeleteRegValue HKLM "Software\Classes\.el" ""
    ${EndIf}
  ${EndIf}
  DeleteRegKey /ifempty HKLM "Software\Classes\.el\OpenWithProgids"
  DeleteRegKey /ifempty HKLM "Software\Classes\.el"
  DeleteRegKey HKLM "Software\Classes\${PROGID}"
  DeleteRegKey HKLM "Software\${APPKEY}"
  DeleteRegKey HKLM "${UNINSTKEY}"
SectionEnd
