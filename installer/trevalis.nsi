; Trevalis setup, built by installer/package.sh with makensis:
;   makensis -DVERSION=1.0.0 -DOUTFILE=setup.exe -DFILES=files.nsh -DUNFILES=unfiles.nsh
;            [-DICON=app.ico] [-DX64] trevalis.nsi
; X64 makes the setup of the 64-bit package (Windows XP x64, Server 2003 x64):
; a 64-bit setup program that installs into the 64-bit Program Files folder
; and writes the 64-bit view of the registry.
; FILES installs the program folder, UNFILES removes exactly those files
; (un.RemoveProgramFile on each, then their folders).
;
; The uninstaller ends a running Trevalis first and removes the program
; files. Then it offers to delete the settings folders that Trevalis
; created: the "File Tree:" lines of INSTALL.LOG in the program folder.
; Only folders that hold a settings.cfg, and none of the system's own
; folders, are offered, each one only after the user agreed (silently:
; kept, unless /REMOVESETTINGS is given).

!ifndef VERSION | OUTFILE | FILES | UNFILES
  !error "VERSION, OUTFILE, FILES and UNFILES must be defined"
!endif

!ifdef X64
  Unicode true
  Target amd64-unicode
!else
  Unicode false
!endif
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"
!include "WinVer.nsh"

!define PRODUCT "Trevalis"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Trevalis"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define PROFILE_KEY "Software\Obrantic\Trevix"
!define CONTROL_WINDOW_CLASS "#32770"

!ifdef X64
  Name "${PRODUCT} ${VERSION} (64-bit)"
  InstallDir "$PROGRAMFILES64\${PRODUCT}"
!else
  Name "${PRODUCT} ${VERSION}"
  InstallDir "$PROGRAMFILES\${PRODUCT}"
!endif
OutFile "${OUTFILE}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "CompanyName" "${PRODUCT}"
VIAddVersionKey "FileDescription" "${PRODUCT} setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" ""

!ifdef ICON
  !define MUI_ICON "${ICON}"
  !define MUI_UNICON "${ICON}"
!endif
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_FINISHPAGE_RUN "$INSTDIR\Trevix.exe"
!define MUI_FINISHPAGE_RUN_PARAMETERS "-v"
!define MUI_FINISHPAGE_RUN_TEXT "Start ${PRODUCT} now"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Var Folder

; Asks the Trevalis that runs from $INSTDIR to end (-quit), and waits up to
; 10 s until its control window is gone, so that its files can be replaced.
; The 64-bit Trevix ends its 32-bit companion (TrevixH32.exe) before its
; window goes, and a companion whose Trevix is gone ends by itself.
!macro EndRunningTrevix un
Function ${un}EndRunningTrevix
  IfFileExists "$INSTDIR\Trevix.exe" 0 done
  FindWindow $0 "${CONTROL_WINDOW_CLASS}" "${PRODUCT}"
  StrCmp $0 0 done
  DetailPrint "Ending the running ${PRODUCT}..."
  ExecWait '"$INSTDIR\Trevix.exe" -quit'
  StrCpy $1 0
  wait:
    FindWindow $0 "${CONTROL_WINDOW_CLASS}" "${PRODUCT}"
    StrCmp $0 0 done
    IntOp $1 $1 + 1
    IntCmp $1 40 done
    Sleep 250
    Goto wait
  done:
FunctionEnd
!macroend
!insertmacro EndRunningTrevix ""
!insertmacro EndRunningTrevix "un."

Function .onInit
!ifdef X64
  SetRegView 64
!endif
  ${If} ${AtLeastWinVista}
    MessageBox MB_OK|MB_ICONSTOP "${PRODUCT} works on Windows XP and older versions of Windows only." /SD IDOK
    Abort
  ${EndIf}
FunctionEnd

Section "${PRODUCT}" SecProgram
  SectionIn RO
  Call EndRunningTrevix
  !include "${FILES}"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Trevix.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Start menu entries" SecStartMenu
  SetShellVarContext all
  CreateDirectory "$SMPROGRAMS\${PRODUCT}"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk" "$INSTDIR\Trevix.exe" "-v"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\${PRODUCT} Help.lnk" "$INSTDIR\trevix.chm"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\Uninstall ${PRODUCT}.lnk" "$INSTDIR\Uninstall.exe"
SectionEnd

Section "Start ${PRODUCT} when Windows starts" SecRun
  WriteRegStr HKLM "${RUN_KEY}" "${PRODUCT}" '"$INSTDIR\Trevix.exe"'
SectionEnd

;---------------------------------------------------------------------------
; Uninstaller

; Deletes the program file $0. One still in use (the hook library stays
; loaded in other programs for a while after Trevalis ended) is moved to
; the temp folder, out of the program folder, and deleted when Windows
; starts next.
Function un.RemoveProgramFile
  Delete $0
  IfFileExists $0 0 done
  GetTempFileName $1
  Delete $1
  Rename $0 $1
  IfFileExists $0 +3
  Delete /REBOOTOK $1
  Goto done
  Delete /REBOOTOK $0
  done:
FunctionEnd

; Rejects the folder in $Folder (goes to label `no`) when it is, or holds,
; the folder given.
!macro RejectStandardFolder folder
  StrCmp $Folder "${folder}" no
  StrLen $1 "$Folder\"
  StrCpy $2 "${folder}\" $1
  StrCmp $2 "$Folder\" no
!macroend

; Sets $0 to 1 when $Folder may be offered for deletion: an absolute path
; (drive letter or network) that is not a drive root, without wildcards,
; stream colons or "." and ".." steps, an existing folder that holds
; settings.cfg, and neither one of the system's or the user's standard
; folders nor the program folder, nor a folder holding one of them.
; A trailing backslash is removed from $Folder.
Function un.IsSettingsFolder
  StrCpy $0 0
  StrCpy $1 $Folder 1 -1
  StrCmp $1 "\" 0 +2
  StrCpy $Folder $Folder -1
  StrLen $1 $Folder
  IntCmp $1 4 0 no
  StrCpy $2 $Folder 1 1
  StrCpy $3 $Folder 2
  ${If} $2 == ":"
    StrCpy $2 $Folder 1 2
    StrCmp $2 "\" 0 no
  ${ElseIf} $3 != "\\"
    Goto no
  ${EndIf}
  StrCpy $1 0
  scan:
    StrCpy $2 $Folder 1 $1
    StrCmp $2 "" scanned
    StrCmp $2 "*" no
    StrCmp $2 "?" no
    StrCmp $2 '"' no
    StrCmp $2 "<" no
    StrCmp $2 ">" no
    StrCmp $2 "|" no
    StrCmp $2 "/" no
    ${If} $2 == ":"
    ${AndIf} $1 != 1
      Goto no
    ${EndIf}
    StrCpy $3 $Folder 3 $1
    StrCmp $3 "\.." no
    StrCmp $3 "\.\" no
    StrCpy $3 $Folder "" $1
    StrCmp $3 "\." no
    IntOp $1 $1 + 1
    Goto scan
  scanned:
  IfFileExists "$Folder\*.*" 0 no
  IfFileExists "$Folder\settings.cfg" 0 no
  !insertmacro RejectStandardFolder $WINDIR
  !insertmacro RejectStandardFolder $SYSDIR
  !insertmacro RejectStandardFolder $PROGRAMFILES
  !insertmacro RejectStandardFolder $INSTDIR
  !insertmacro RejectStandardFolder $PROFILE
  !insertmacro RejectStandardFolder $DOCUMENTS
  !insertmacro RejectStandardFolder $DESKTOP
  !insertmacro RejectStandardFolder $APPDATA
  !insertmacro RejectStandardFolder $TEMP
  StrCpy $0 1
  no:
FunctionEnd

; Offers each settings folder named in INSTALL.LOG ("File Tree: <folder>\*.*")
; for deletion. Silently only with /REMOVESETTINGS.
Function un.OfferSettingsRemoval
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/REMOVESETTINGS" $R1
  StrCpy $R1 0
  IfErrors +2
  StrCpy $R1 1
  ClearErrors
  FileOpen $R2 "$INSTDIR\INSTALL.LOG" r
  IfErrors done
  next:
    ClearErrors
    FileRead $R2 $R3
    IfErrors close
    ; Line ends off.
    trim:
      StrCpy $R4 $R3 1 -1
      ${If} $R4 == "$\r"
      ${OrIf} $R4 == "$\n"
        StrCpy $R3 $R3 -1
        Goto trim
      ${EndIf}
    StrCpy $R4 $R3 11
    StrCmp $R4 "File Tree: " 0 next
    StrCpy $Folder $R3 "" 11
    StrCpy $R4 $Folder "" -4
    StrCmp $R4 "\*.*" 0 next
    StrCpy $Folder $Folder -4
    Call un.IsSettingsFolder
    StrCmp $0 1 0 next
    ${If} $R1 == 1
    ${OrIf} ${Cmd} `MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 "Also delete your ${PRODUCT} favourites and settings?$\r$\n$\r$\n$Folder$\r$\n$\r$\nAnswer No to keep them for a later installation." /SD IDNO IDYES`
      DetailPrint "Deleting $Folder"
      RMDir /r "$Folder"
      ; The default folder is ...\Obrantic\trv: its parent goes too when empty.
      ${GetParent} $Folder $R4
      ${GetFileName} $R4 $R5
      StrCmp $R5 "Obrantic" 0 +2
      RMDir "$R4"
      ReadRegStr $R4 HKCU "${PROFILE_KEY}\Settings" "CfgDir"
      StrCmp $R4 $Folder 0 +2
      DeleteRegKey HKCU "${PROFILE_KEY}"
    ${EndIf}
    Goto next
  close:
  FileClose $R2
  done:
FunctionEnd

Function un.onInit
!ifdef X64
  SetRegView 64
!endif
FunctionEnd

Section "Uninstall"
  Call un.EndRunningTrevix
  !include "${UNFILES}"
  Call un.OfferSettingsRemoval
  Delete "$INSTDIR\INSTALL.LOG"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir /REBOOTOK "$INSTDIR"

  SetShellVarContext all
  Delete "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk"
  Delete "$SMPROGRAMS\${PRODUCT}\${PRODUCT} Help.lnk"
  Delete "$SMPROGRAMS\${PRODUCT}\Uninstall ${PRODUCT}.lnk"
  RMDir "$SMPROGRAMS\${PRODUCT}"

  DeleteRegValue HKLM "${RUN_KEY}" "${PRODUCT}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
