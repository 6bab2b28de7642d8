/*
 * Gathers the operating-system report through a table of source functions and writes it as
 * labelled lines. GatherOSReport calls the source's browser, IP and OS readers in that order and
 * stops at the first failure. The computer name, user names and folders never fail the gather; the
 * computer name and user names keep their error codes. WriteOSReport formats the record, and
 * SystemReportText joins both steps with the system source.
 */
#include "system_report.h"

#include <windows.h>

#include "fw/sysdll.h"
#include "system32.h"

// Order matters: WriteOSReport prints entry i under the i-th folder label, so adding or moving a
// value means changing that format string too.
const unsigned int kOSReportFolderCsidl[OS_REPORT_FOLDERS] = {
    36, 37, 20, 38,                              // Windows, System, Fonts, Program Files
    48, 33, 16, 19, 2, 8, 9, 11, 7, 21,          // AdminTools … Plantillas
    34, 32, 28,                                  // Historial, IECache, LocalAppData
    40, 6, 5, 13, 39,                            // Profile … Mis imágenes
    47, 35, 25, 46, 31, 23, 22, 24, 45,          // common folders
};

namespace {

// Format codes passed as the first argument of GetUserNameExA.
enum { NAME_SAM_COMPATIBLE = 2, NAME_DISPLAY = 3 };

int SysBrowser(CString& text) { return CSystem32::GetStatusInfo_IE(text); }
int SysIP(CString& text) { return CSystem32::GetStatusInfo_IP(text); }
int SysOS(CString& name, CString& detail)
{
    OPERATESYSTEM family;
    return CSystem32::GetStatusInfo_OS(name, detail, family);
}

BOOL SysComputerName(CString& text, DWORD* error)
{
    // On input the size is the buffer's capacity in characters. On success the call writes back
    // the length without the terminator, which ReleaseBuffer uses; on failure, length 0 empties
    // the text.
    DWORD size = 32767;
    char* buf = text.GetBuffer(static_cast<int>(size));
    BOOL ok = ::GetComputerNameA(buf, &size);
    *error = ok ? 0 : ::GetLastError();
    text.ReleaseBuffer(ok ? static_cast<int>(size) : 0);
    return ok;
}

BOOL SysUserName(int format, CString& text, DWORD* error)
{
    typedef BOOLEAN(WINAPI * UserNameExFn)(int, LPSTR, PULONG);
    // Resolved once, on the first call. A missing library or entry point leaves fn null for every
    // later call.
    static UserNameExFn fn = GetSystemProc<UserNameExFn>(LoadSystemLibrary("secur32.dll"), "GetUserNameExA");
    text.Empty();
    if (!fn) {
        *error = ERROR_PROC_NOT_FOUND;
        return FALSE;
    }
    ULONG size = 1024;
    char* buf = text.GetBuffer(static_cast<int>(size));
    BOOL ok = fn(format, buf, &size) != 0;
    *error = ok ? 0 : ::GetLastError();
    text.ReleaseBuffer(ok ? static_cast<int>(size) : 0);
    return ok;
}

int SysFolder(CString& path, unsigned int csidl) { return CSystem32::GetSpecialFolderPath(path, csidl); }

const COSReportSource kSystemSource = {SysBrowser, SysIP, SysOS, SysComputerName, SysUserName, SysFolder};

void Ask(COSReportValue& v, BOOL (*call)(CString&, DWORD*))
{
    DWORD error = 0;
    const BOOL ok = call(v.strText, &error);
    v.bRead = ok;
    v.dwError = ok ? 0 : error;
    // The text is emptied on failure so a partial buffer never reaches the report; Shown prints
    // the error instead.
    if (!ok) v.strText.Empty();
}

// A value the system gave, or what stands in for it when the call failed.
CString Shown(const COSReportValue& v)
{
    if (v.bRead) return v.strText;
    CString s;
    // A failure with error 5 shows as "no disponible (error 5)".
    s.Format("no disponible (error %lu)", static_cast<unsigned long>(v.dwError));
    return s;
}

// The OS description ends its parts with blanks and line feeds meant for running text; inside the
// report's own lines they would break the layout. A system without a service pack (every one since
// Windows 8) leaves the detail starting with the blank before "(Build".
CString Trimmed(CString s)
{
    // Removes blanks, CR and LF from both ends only; line breaks inside the text stay.
    s.Trim(" \r\n");
    return s;
}

}  // namespace

const COSReportSource& SystemOSReportSource() { return kSystemSource; }

BOOL GatherOSReport(COSReportRecord& rec, CString& reason, const COSReportSource& src)
{
    // These three are required. The first one that fails sets the reason and returns, leaving
    // later fields unset.
    if (!src.browser(rec.strBrowser)) {
        reason = "no se pudo leer la versión de Internet Explorer";
        return FALSE;
    }
    if (!src.ip(rec.strIP)) {
        reason = "no se pudo iniciar la biblioteca de sockets para leer la dirección IP";
        return FALSE;
    }
    if (!src.os(rec.strOSName, rec.strOSVersion)) {
        reason = "no se pudo leer la versión del sistema operativo";
        return FALSE;
    }
    Ask(rec.computerName, src.computerName);
    DWORD error = 0;
    // The user names are read inline because the call takes a format code. error is reset between
    // the two reads, so the second never reports the first one's code.
    rec.userSam.bRead = src.userName(NAME_SAM_COMPATIBLE, rec.userSam.strText, &error);
    rec.userSam.dwError = rec.userSam.bRead ? 0 : error;
    error = 0;
    rec.userDisplay.bRead = src.userName(NAME_DISPLAY, rec.userDisplay.strText, &error);
    rec.userDisplay.dwError = rec.userDisplay.bRead ? 0 : error;
    // Folder results are ignored: a failed lookup leaves whatever the folder function put in the
    // string, and the gather still succeeds.
    for (int i = 0; i < OS_REPORT_FOLDERS; ++i) src.folder(rec.strFolders[i], kOSReportFolderCsidl[i]);
    return TRUE;
}

CString WriteOSReport(const COSReportRecord& rec)
{
    CString text;
    // The Trimmed and Shown results are temporaries that live until the end of this statement, so
    // the pointers passed to Format stay valid while it runs.
    text.Format("Nombre SO:\t\t%s\r\nVersión SO:\t\t%s\r\nNombre ordenador:\t\t%s\r\nNombre dominio usuario:\t%s\r\n"
                "Nombre pantalla usuario:\t%s\r\n\r\n",
                static_cast<const char*>(Trimmed(rec.strOSName)), static_cast<const char*>(Trimmed(rec.strOSVersion)),
                static_cast<const char*>(Shown(rec.computerName)), static_cast<const char*>(Shown(rec.userSam)),
                static_cast<const char*>(Shown(rec.userDisplay)));
    // Browser and IP text go in unchanged, since GatherOSReport has already failed if either could
    // not be read.
    text += "Internet Explorer:\t\t";
    text += rec.strBrowser;
    text += "\r\nDirección IP:\t\t";
    text += rec.strIP;
    text += "\r\n\r\n";
    const char* f[OS_REPORT_FOLDERS];
    // Pointers into rec's strings; rec outlives the AppendFormat call below, so they stay valid.
    for (int i = 0; i < OS_REPORT_FOLDERS; ++i) f[i] = rec.strFolders[i];
    text.AppendFormat(
        "Dir. Windows:\t\t%s\r\nDir. System:\t\t%s\r\nDir. Fonts:\t\t%s\r\nDir. Archivos de Programas:\t%s\r\n\r\n"
        "Dir. AdminTools:\t\t%s\r\nDir. Cookies:\t\t%s\r\nDir. Escritorio:\t\t%s\r\nDir. NetHood:\t\t%s\r\n"
        "Dir. Programas:\t\t%s\r\nDir. Documentos recientes:\t%s\r\nDir. SentTo:\t\t%s\r\nDir. Menú Inicio:\t\t%s\r\n"
        "Dir. Inicio:\t\t\t%s\r\nDir. Plantillas:\t\t%s\r\n\r\n"
        "Dir. Historial:\t\t%s\r\nDir. IECache:\t\t%s\r\nDir. LocalAppData:\t\t%s\r\n\r\n"
        "Dir. Profile:\t\t%s\r\nDir. Favoritos:\t\t%s\r\nDir. Personal:\t\t%s\r\nDir. Mi música:\t\t%s\r\n"
        "Dir. Mis imágenes:\t\t%s\r\n\r\n"
        "Dir. CommAdminTools:\t%s\r\nDir. CommAppData:\t\t%s\r\nDir. CommDesktop:\t\t%s\r\nDir. CommDocuments:\t%s\r\n"
        "Dir. CommFavorites:\t%s\r\nDir. CommPrograms:\t%s\r\nDir. CommStartMenu:\t%s\r\nDir. CommStartUp:\t\t%s\r\n"
        "Dir. CommTemplates:\t%s\r\n\r\n",
        f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10], f[11], f[12], f[13], f[14], f[15], f[16],
        f[17], f[18], f[19], f[20], f[21], f[22], f[23], f[24], f[25], f[26], f[27], f[28], f[29], f[30]);
    return text;
}

bool SystemReportText(CString& text, CString& reason)
{
    COSReportRecord rec;
    // On failure only reason is set, and text keeps its earlier value.
    if (!GatherOSReport(rec, reason)) return false;
    text = WriteOSReport(rec);
    return true;
}
