; The per-user installer of Tavrix: no administrator rights, into the user's own programs folder
; (the tool writes its settings and its updates beside itself). Built by the release target, which
; defines VERSION, PUBLISHER, STAGE (the installed folder, made by the same install rules as the
; zip), FILES (the generated file list), ART (the folder of the two bitmaps), ICON and OUTFILE.
;
; Silent: setup.exe /S [/D=folder]; uninstall.exe /S [/REMOVESETTINGS]. A silent uninstall keeps
; the settings unless /REMOVESETTINGS is given.

; A 64-bit installer for the 64-bit programs: it runs where they run.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!include "MUI2.nsh"
!include "WinMessages.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"
!include "Sections.nsh"
!include "${FILES}"

!define PRODUCT "飞车Tavrix"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tavrix"
!define UNINSTALLER "uninstall.exe"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Tavrix"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"
ShowInstDetails nevershow
ShowUninstDetails nevershow

VIProductVersion "${VERSION}"
VIAddVersionKey /LANG=0 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "FileDescription" "${PRODUCT} 安装程序"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "LegalCopyright" "${PUBLISHER}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${ART}/welcome.bmp"
!define MUI_UNWELCOMEFINISHPAGE_BITMAP "${ART}/welcome.bmp"
!define MUI_HEADERIMAGE
!define MUI_HEADERIMAGE_RIGHT
!define MUI_HEADERIMAGE_BITMAP "${ART}/header.bmp"
!define MUI_HEADERIMAGE_UNBITMAP "${ART}/header.bmp"
!define MUI_ABORTWARNING

!define MUI_WELCOMEPAGE_TEXT "此程序将引导你完成 ${PRODUCT} ${VERSION} 的安装。$\r$\n$\r$\n\
${PRODUCT} 安装在你自己的用户目录中，不需要管理员权限；已有的设置会保留。$\r$\n$\r$\n点击 [下一步(N)] 继续。"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\Tavrix.exe"
!define MUI_FINISHPAGE_RUN_TEXT "运行 ${PRODUCT}"
!insertmacro MUI_PAGE_FINISH

!define MUI_COMPONENTSPAGE_NODESC
!define MUI_COMPONENTSPAGE_TEXT_TOP "程序文件将被删除；设置默认保留，重新安装后继续使用。$\r$\n\
勾选“删除设置”时，Config.ini 等设置和工具下载的文件也会删除；$\r$\n文件夹里其他的文件都会保留。"
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "SimpChinese"

; The program files; files the player made in the folder (Config.ini among them) are never
; written, so an installation over an older one keeps them.
Section "${PRODUCT}" SecProgram
  SectionIn RO
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  SetOverwrite on
  !insertmacro TAVRIX_INSTALL_FILES
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\Tavrix.exe" "" "$INSTDIR\Tavrix.exe" 0

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Tavrix.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Removes what the installer put there and nothing else: the settings and whatever the tool
; downloaded beside itself stay, with the folder, unless the next section is chosen.
Section "un.${PRODUCT}" SecUnProgram
  SectionIn RO
  SetShellVarContext current
  !insertmacro TAVRIX_REMOVE_FILES
  Delete "$INSTDIR\${UNINSTALLER}"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  RMDir "$INSTDIR"
SectionEnd

; The settings and every file and folder the tool itself makes beside the programs; then the folder
; only if nothing else is left in it. Never the folder as a whole: a player who chose a folder that
; holds other things (the game's, say) keeps them.
Section /o "un.删除设置 (remove settings)" SecUnSettings
  Delete "$INSTDIR\Config.ini"
  Delete "$INSTDIR\ver.ini"
  Delete "$INSTDIR\FirstFrame.cache"
  Delete "$INSTDIR\FirstFrame.cache.new"
  RMDir /r "$INSTDIR\Netgild"
  Delete "$INSTDIR\Netgild.zip"
  Delete "$INSTDIR\QQPCInstaller.exe"
  Delete "$INSTDIR\xrushmrla-qqfc.exe"
  Delete "$INSTDIR\xrushmrla-qqfc.exe.temp"
  Delete "$INSTDIR\tavroUpdateTool.emp"
  Delete "$INSTDIR\tavroUpdateTool.emp.sig"
  Delete "$INSTDIR\*.down"
  Delete "$INSTDIR\Tavrix-crash-*.dmp"
  Delete "$INSTDIR\Tavrix-crash-*.txt"
  Delete "$INSTDIR\TavrixUpdate.zip"
  Delete "$INSTDIR\TavrixUpdate.zip.sig"
  Delete "$INSTDIR\TavrixUpdate.journal*"
  RMDir /r "$INSTDIR\TavrixUpdate.new"
  RMDir /r "$INSTDIR\TavrixUpdate.old"
  RMDir /r "$INSTDIR\Diagnostics"
  RMDir "$INSTDIR"
SectionEnd

; A running tool holds its files: it is asked to close (its main window, a dialog titled as below)
; and given time to end. Asked first unless silent; when it stays, nothing is installed or removed.
!define TOOL_WINDOW_CLASS "#32770"
!define TOOL_WINDOW_TITLE "QQ飞车Tavrix"
!macro CLOSE_RUNNING_TOOL UN
Function ${UN}CloseRunningTool
  FindWindow $0 "${TOOL_WINDOW_CLASS}" "${TOOL_WINDOW_TITLE}"
  ${If} $0 = 0
    Return
  ${EndIf}
  ${IfNot} ${Silent}
    MessageBox MB_OKCANCEL|MB_ICONINFORMATION "${PRODUCT} 正在运行，需要先关闭它。$\r$\n点 [确定] 关闭它并继续。" IDOK close
    Quit
  ${EndIf}
  close:
  SendMessage $0 ${WM_CLOSE} 0 0 /TIMEOUT=5000
  ${For} $1 1 60
    Sleep 250
    FindWindow $0 "${TOOL_WINDOW_CLASS}" "${TOOL_WINDOW_TITLE}"
    ${IfThen} $0 = 0 ${|} ${Break} ${|}
  ${Next}
  ${If} $0 <> 0
    MessageBox MB_OK|MB_ICONEXCLAMATION "${PRODUCT} 没有关闭，请关闭它之后再试一次。" /SD IDOK
    SetErrorLevel 2
    Quit
  ${EndIf}
  ; The window is gone a moment before the process lets go of its files.
  Sleep 1000
FunctionEnd
!macroend
!insertmacro CLOSE_RUNNING_TOOL ""
!insertmacro CLOSE_RUNNING_TOOL "un."

Function .onInit
  Call CloseRunningTool
FunctionEnd

Function un.onInit
  Call un.CloseRunningTool
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/REMOVESETTINGS" $1
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${SecUnSettings}
  ${EndIf}
FunctionEnd
