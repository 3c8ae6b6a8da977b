; The Windows installer: the VST3 bundle into the common VST3 folder, the factory presets into the
; machine's VST3 preset folder (%PROGRAMDATA%\VST3 Presets\<vendor>\<plug-in>, where VST3 hosts list
; them), the program into Program Files, a Start-menu shortcut and an Add/Remove Programs entry, and
; an uninstaller that takes away exactly those and never the user's settings in %APPDATA%\Corvid.
; tools/package/make-windows-packages.sh passes VERSION, VERSION4 (four numbers), STAGE (a folder with
; Corvid.exe, Corvid.vst3 and presets\*.vstpreset), ICON, SIZE_KB and OUTFILE.
; A 64-bit installer for a 64-bit product; it also runs in a 64-bit-only Wine prefix.
Target amd64-unicode
SetCompressor /SOLID lzma
SetDateSave on
!include "x64.nsh"
!include "LogicLib.nsh"

!define PRODUCT "Corvid"
!define COMPANY "Quarry Lane Systems"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Corvid"
; $APPDATA is %PROGRAMDATA% once SetShellVarContext all is in force (both .onInit functions).
!define PRESET_DIR "$APPDATA\VST3 Presets\${COMPANY}\${PRODUCT}"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
RequestExecutionLevel admin
InstallDir "$PROGRAMFILES64\${COMPANY}\${PRODUCT}"
ShowInstDetails show
ShowUninstDetails show

; The same version strings as the program's own resource (packaging/windows/Corvid.rc.in).
; The program's resource has no LegalCopyright string, so neither has this one.
!pragma warning disable 9100
VIProductVersion "${VERSION4}"
VIFileVersion "${VERSION4}"
VIAddVersionKey /LANG=1033 "CompanyName" "${COMPANY}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Function .onInit
  ${IfNot} ${RunningX64}
    MessageBox MB_ICONSTOP "Corvid needs 64-bit Windows." /SD IDOK
    Abort
  ${EndIf}
  ; Both the files and the registry entry belong to the machine, in its 64-bit views.
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Function un.onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Section "Corvid"
  SetOutPath "$INSTDIR"
  File "${STAGE}/Corvid.exe"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  ; An older bundle goes whole, so no file of it stays beside the new module.
  RMDir /r "$COMMONFILES64\VST3\Corvid.vst3"
  SetOutPath "$COMMONFILES64\VST3"
  File /r "${STAGE}/Corvid.vst3"
  SetOutPath "${PRESET_DIR}"
  File "${STAGE}/presets/*.vstpreset"
  SetOutPath "$INSTDIR"
  CreateShortcut "$SMPROGRAMS\Corvid.lnk" "$INSTDIR\Corvid.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${COMPANY}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Corvid.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Only what the installer put down; the settings file in %APPDATA%\Corvid stays.
Section "Uninstall"
  Delete "$SMPROGRAMS\Corvid.lnk"
  RMDir /r "$COMMONFILES64\VST3\Corvid.vst3"
  ; The machine's preset folder holds the factory presets only: hosts save the user's elsewhere.
  Delete "${PRESET_DIR}\*.vstpreset"
  RMDir "${PRESET_DIR}"
  RMDir "$APPDATA\VST3 Presets\${COMPANY}"
  RMDir "$APPDATA\VST3 Presets"
  Delete "$INSTDIR\Corvid.exe"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  RMDir "$PROGRAMFILES64\${COMPANY}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
