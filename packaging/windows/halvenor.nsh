; What Halvenor's installers add to CPack's: the hooks that package.cmake
; puts into CPack's NSIS template insert these macros. VERSION comes from
; the template, the HALVENOR_* names from package.cmake.
!include x64.nsh
!include LogicLib.nsh
!include FileFunc.nsh

!define HALVENOR_UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${HALVENOR_REGISTRY_KEY}"

; Explorer's Properties > Details of the installer itself.
VIProductVersion "${HALVENOR_VERSION4}"
VIFileVersion "${HALVENOR_VERSION4}"
VIAddVersionKey /LANG=1033 ProductName "Halvenor"
VIAddVersionKey /LANG=1033 ProductVersion "${VERSION}"
VIAddVersionKey /LANG=1033 FileVersion "${VERSION}"
VIAddVersionKey /LANG=1033 FileDescription "${HALVENOR_INSTALLER_DESCRIPTION}"
VIAddVersionKey /LANG=1033 CompanyName "${HALVENOR_VENDOR}"
VIAddVersionKey /LANG=1033 LegalCopyright "${HALVENOR_COPYRIGHT}"

; First in .onInit, before any page is shown or anything is written.
!macro HalvenorInstallerInit
!ifdef HALVENOR_WIN64
  ; The installer itself is a 32-bit program and would run anywhere; what it
  ; installs would not start on 32-bit Windows ("not a valid Win32
  ; application"). /S gets no box, only the status.
  ${IfNot} ${RunningX64}
    MessageBox MB_OK|MB_ICONSTOP "This is Halvenor ${VERSION} for 64-bit Windows, and this Windows is 32-bit: Halvenor would not start here.$\r$\n$\r$\nInstall the 32-bit Halvenor (${HALVENOR_WIN32_INSTALLER}) instead. Nothing has been installed." /SD IDOK
    SetErrorLevel 2
    Quit
  ${EndIf}
  ; A 64-bit program's keys go where 64-bit Windows keeps them, not under
  ; WOW6432Node, which is the 32-bit programs' view.
  SetRegView 64
!endif
!macroend

; First in un.onInit: the uninstaller reads and removes the keys in the view
; the installer wrote them to.
!macro HalvenorUninstallerInit
!ifdef HALVENOR_WIN64
  SetRegView 64
!endif
!macroend

; The Start-menu shortcut. The console that Windows opens for the program
; comes up minimised, so that the cube's window is the one in front.
!macro HalvenorCreateShortcuts
  CreateShortCut "$SMPROGRAMS\$STARTMENU_FOLDER\Halvenor.lnk" "$INSTDIR\halvenor.exe" "" \
    "$INSTDIR\halvenor.exe" 0 SW_SHOWMINIMIZED "" "Shows a lit red, green and blue cube"
!macroend

!macro HalvenorDeleteShortcuts
  Delete "$SMPROGRAMS\$MUI_TEMP\Halvenor.lnk"
!macroend

; Last in the installing section. CPack writes NoModify and NoRepair as
; strings; Windows reads DWORDs. EstimatedSize, in KiB, is what "Apps"
; shows as the size.
!macro HalvenorInstallerEnd
  WriteRegDWORD SHCTX "${HALVENOR_UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${HALVENOR_UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD SHCTX "${HALVENOR_UNINSTALL_KEY}" "EstimatedSize" $0
!macroend

; Last in the uninstaller: CPack removes Software\VENDOR\Halvenor but not
; the vendor's key, which nothing else uses.
!macro HalvenorUninstallerEnd
  DeleteRegKey /ifempty SHCTX "Software\${HALVENOR_VENDOR}"
!macroend
