; Veltra's setup program, in Spanish. tools/make-release.sh compiles it with makensis and defines:
;   VERSION         the release number (from the file VERSION, e.g. 6.0.0)
;   STAGE           the folder with the files to install (the portable zip's contents)
;   FILES_INSTALL   an include with one File line per file of STAGE
;   FILES_REMOVE    an include with one Delete line per file of STAGE
;   INSTANCE_MUTEX  the mutex every running Veltra holds (from app/shell/veltra_app.h)
;   OUTFILE         the setup program to write
;
; Silent use: Veltra-<version>-setup.exe /S [/D=folder]; uninstall.exe /S [/REMOVEBACKUP] (the
; BackUp folder is kept unless /REMOVEBACKUP is given or its removal ticked). Exit codes of the setup
; program and the uninstaller: 0 installed, 1 cancelled or failed, 2 Veltra is running, 3 a newer Veltra is installed,
; 4 the folder holds things that are not Veltra's (the setup program only).
;
; The setup program installs only into a folder that is new, empty, or holds a Veltra already, and
; the uninstaller removes only what the setup program and the program put there, by name: so no
; file of anyone else's is ever taken for one of Veltra's.

Unicode false
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!define PRODUCT "Veltra"
!define PUBLISHER "Orvanti"
!define UNINST_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Veltra"
!define OPTIONS_BASE "SOFTWARE\Orvanti\Veltra\6.0"
!define RUN_KEY "SOFTWARE\Microsoft\Windows\CurrentVersion\Run"
!define SM_FOLDER "$SMPROGRAMS\Veltra"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES\Veltra"
InstallDirRegKey HKLM "${UNINST_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"
ShowInstDetails show
ShowUninstDetails show

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"
!include "WordFunc.nsh"
!include "Sections.nsh"

!define MUI_ABORTWARNING
!define MUI_UNABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC

!insertmacro MUI_PAGE_WELCOME
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE InstallFolderLeave
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\Veltra6.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Ejecutar Veltra"
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "Spanish"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_SPANISH} "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_SPANISH} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_SPANISH} "FileDescription" "Instalación de ${PRODUCT}"
VIAddVersionKey /LANG=${LANG_SPANISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_SPANISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_SPANISH} "LegalCopyright" "${PUBLISHER}"

; Ends the setup program or the uninstaller with exit code 2 while a Veltra runs in this session:
; its files are in use and it would write its options and logs again behind the uninstaller's back.
; A mutex that exists but may not be opened belongs to a running Veltra too.
!macro RefuseWhileVeltraRuns
  System::Call 'kernel32::OpenMutexA(i 0x00100000, i 0, t "${INSTANCE_MUTEX}") i .r0 ?e'
  Pop $1
  ${If} $0 <> 0
  ${OrIf} $1 = 5
    ${If} $0 <> 0
      System::Call 'kernel32::CloseHandle(i r0)'
    ${EndIf}
    MessageBox MB_OK|MB_ICONSTOP "Veltra se está ejecutando. Ciérrelo y vuelva a intentarlo." /SD IDOK
    SetErrorLevel 2
    Quit
  ${EndIf}
!macroend

; Whether $INSTDIR may take Veltra: $0 is 1 when the folder does not exist, is empty, holds a Veltra
; (its program), or holds nothing but what a Veltra installation holds at its top (an uninstall
; leaves the work folders with what the user keeps in them); otherwise 0: the folder is someone
; else's.
Function CheckInstallFolder
  Push $1
  Push $2
  StrCpy $0 1
  ${IfNot} ${FileExists} "$INSTDIR\Veltra6.exe"
    FindFirst $1 $2 "$INSTDIR\*.*"
    ${DoWhile} $2 != ""
      ${If} $2 != "."
      ${AndIf} $2 != ".."
      ${AndIf} $2 != "Log"
      ${AndIf} $2 != "RegLog"
      ${AndIf} $2 != "BackUp"
      ${AndIf} $2 != "FeedbackSystem"
      ${AndIf} $2 != "uninstall.exe"
        StrCpy $0 0
      ${EndIf}
      FindNext $1 $2
    ${Loop}
    FindClose $1
  ${EndIf}
  Pop $2
  Pop $1
FunctionEnd

!define REFUSED_FOLDER_TEXT "La carpeta $INSTDIR no está vacía y no contiene una instalación anterior de Veltra.$\r$\nElija una carpeta nueva o vacía."

Function InstallFolderLeave
  Call CheckInstallFolder
  ${If} $0 = 0
    MessageBox MB_OK|MB_ICONEXCLAMATION "${REFUSED_FOLDER_TEXT}"
    Abort
  ${EndIf}
FunctionEnd

Function .onInit
  !insertmacro RefuseWhileVeltraRuns
  ; A newer installed Veltra is never replaced without the user's word; silently, never.
  ReadRegStr $0 HKLM "${UNINST_KEY}" "DisplayVersion"
  ${If} $0 != ""
    ${VersionCompare} "$0" "${VERSION}" $1
    ${If} $1 = 1
      ${If} ${Silent}
        SetErrorLevel 3
        Quit
      ${EndIf}
      MessageBox MB_YESNO|MB_ICONEXCLAMATION|MB_DEFBUTTON2 "Ya está instalada una versión más reciente de Veltra ($0).$\r$\n¿Desea reemplazarla por la versión ${VERSION}?" IDYES newer_accepted
      SetErrorLevel 3
      Quit
      newer_accepted:
    ${EndIf}
  ${EndIf}
  ; Silently there is no folder page to ask again: a folder of someone else's ends the setup.
  ${If} ${Silent}
    Call CheckInstallFolder
    ${If} $0 = 0
      MessageBox MB_OK|MB_ICONEXCLAMATION "${REFUSED_FOLDER_TEXT}" /SD IDOK
      SetErrorLevel 4
      Quit
    ${EndIf}
  ${EndIf}
FunctionEnd

Section "Veltra (necesario)" SecProgram
  SectionIn RO
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  !include "${FILES_INSTALL}"
  ; The work folders the program writes into.
  CreateDirectory "$INSTDIR\Log"
  CreateDirectory "$INSTDIR\RegLog"
  CreateDirectory "$INSTDIR\BackUp"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateDirectory "${SM_FOLDER}"
  CreateShortCut "${SM_FOLDER}\Veltra.lnk" "$INSTDIR\Veltra6.exe" "" "$INSTDIR\Veltra6.exe" 0
  CreateShortCut "${SM_FOLDER}\Desinstalar Veltra.lnk" "$INSTDIR\uninstall.exe" "" "$INSTDIR\uninstall.exe" 0

  ; The uninstall entry. InstallDate is the local date, YYYYMMDD.
  System::Call '*(&i2, &i2, &i2, &i2, &i2, &i2, &i2, &i2) i .r9'
  System::Call 'kernel32::GetLocalTime(i r9)'
  System::Call '*$9(&i2 .r0, &i2 .r1, &i2, &i2 .r2)'
  System::Free $9
  IntFmt $1 "%02u" $1
  IntFmt $2 "%02u" $2
  WriteRegStr HKLM "${UNINST_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINST_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINST_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINST_KEY}" "InstallDate" "$0$1$2"
  WriteRegStr HKLM "${UNINST_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINST_KEY}" "DisplayIcon" "$INSTDIR\Veltra6.exe,0"
  WriteRegStr HKLM "${UNINST_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINST_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINST_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINST_KEY}" "NoRepair" 1
SectionEnd

Section "Acceso directo en el escritorio" SecDesktop
  SetShellVarContext all
  CreateShortCut "$DESKTOP\Veltra.lnk" "$INSTDIR\Veltra6.exe" "" "$INSTDIR\Veltra6.exe" 0
SectionEnd

Section "-Size"
  ; EstimatedSize: kilobytes in the program folder once everything is in place.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKLM "${UNINST_KEY}" "EstimatedSize" $0
SectionEnd

; ---------------------------------------------------------------------------------------------
; The uninstaller


; Removes the files and folders below $R0, deepest first. A folder that is a junction or another
; reparse point is neither entered nor removed, so nothing outside the tree is ever deleted.
Function un.RemoveTreeNoLinks
  Push $R1
  Push $R2
  Push $R3
  FindFirst $R1 $R2 "$R0\*.*"
  ${DoWhile} $R2 != ""
    ${If} $R2 != "."
    ${AndIf} $R2 != ".."
      System::Call 'kernel32::GetFileAttributesA(t "$R0\$R2") i .R3'
      ${If} $R3 = -1
        ; gone meanwhile
      ${ElseIf} $R3 & 0x400
        DetailPrint "No se elimina (enlace): $R0\$R2"
      ${ElseIf} $R3 & 0x10
        Push $R0
        StrCpy $R0 "$R0\$R2"
        Call un.RemoveTreeNoLinks
        Pop $R0
      ${Else}
        Delete "$R0\$R2"
      ${EndIf}
    ${EndIf}
    FindNext $R1 $R2
  ${Loop}
  FindClose $R1
  RMDir "$R0"
  Pop $R3
  Pop $R2
  Pop $R1
FunctionEnd

Section "un.Veltra" UnSecProgram
  SectionIn RO
  SetShellVarContext all
  ; What the setup program put down.
  !include "${FILES_REMOVE}"
  Delete "$INSTDIR\uninstall.exe"
  Delete "${SM_FOLDER}\Veltra.lnk"
  Delete "${SM_FOLDER}\Desinstalar Veltra.lnk"
  RMDir "${SM_FOLDER}"
  Delete "$DESKTOP\Veltra.lnk"
  DeleteRegKey HKLM "${UNINST_KEY}"

  ; What the program wrote for itself, by name: its page-load and progress logs (main_window.cpp,
  ; title_pages.cpp, registry_scanner.cpp), its scan records (registry_scanner.cpp), the AutoTune
  ; report, its options and its start-up value (whatever command it holds). Anything else in
  ; these folders is someone else's: it stays, and with it its folder.
  Delete "$INSTDIR\Log\Loading.dat"
  Delete "$INSTDIR\Log\LoadingOpt.dat"
  Delete "$INSTDIR\Log\LoadingOptTools.dat"
  Delete "$INSTDIR\Log\LoadingCsut.dat"
  Delete "$INSTDIR\Log\AutoTuneStatus.dat"
  Delete "$INSTDIR\Log\AutoTuning.dat"
  RMDir "$INSTDIR\Log"
  Delete "$INSTDIR\RegLog\RegLog_RootCLSID.txt"
  Delete "$INSTDIR\RegLog\RegLog_RootProgID.txt"
  Delete "$INSTDIR\RegLog\RegLog_RootTypeLib.txt"
  Delete "$INSTDIR\RegLog\RegLog_RootInterface.txt"
  Delete "$INSTDIR\RegLog\RegLog_LMCLSID.txt"
  Delete "$INSTDIR\RegLog\RegLog_LMProgID.txt"
  Delete "$INSTDIR\RegLog\RegLog_LMTypeLib.txt"
  Delete "$INSTDIR\RegLog\RegLog_LMInterface.txt"
  Delete "$INSTDIR\RegLog\Scan Result.txt"
  RMDir "$INSTDIR\RegLog"
  Delete "$INSTDIR\FeedbackSystem\results.html"
  Delete "$INSTDIR\FeedbackSystem\results.html.tmp"
  RMDir "$INSTDIR\FeedbackSystem"
  DeleteRegKey HKLM "${OPTIONS_BASE}"
  DeleteRegKey /ifempty HKLM "SOFTWARE\Orvanti\Veltra"
  DeleteRegKey /ifempty HKLM "SOFTWARE\Orvanti"
  DeleteRegValue HKLM "${RUN_KEY}" "Veltra"
SectionEnd

; The user's undo files stay unless asked for: unticked by default, ticked by /REMOVEBACKUP.
Section /o "un.Copias de seguridad (carpeta BackUp)" UnSecBackUp
  StrCpy $R0 "$INSTDIR\BackUp"
  Call un.RemoveTreeNoLinks
SectionEnd

Section "-un.Folders"
  ; An empty BackUp folder holds nothing to keep; a folder with anything in it stays.
  RMDir "$INSTDIR\BackUp"
  RMDir "$INSTDIR"
SectionEnd

; After the sections, whose numbers it uses.
Function un.onInit
  !insertmacro RefuseWhileVeltraRuns
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/REMOVEBACKUP" $1
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${UnSecBackUp}
  ${EndIf}
FunctionEnd
