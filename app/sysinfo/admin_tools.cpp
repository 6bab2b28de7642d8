/*
 * Holds the fixed table of administrative tools and starts one on request. The program is looked
 * for first in the Windows folder, then in the system folder. A snap-in, when the entry has one,
 * must exist in the system folder and is passed quoted after the program. The launcher walks the
 * whole table through AdminTools, and a button's command finds its entry through
 * AdminToolByCommand. Each failure returns false with a Spanish sentence naming the tool and the
 * missing file, or the system's error text.
 */
#include "admin_tools.h"

#include "fw/handles.h"
#include "fw/system_error.h"

namespace {

// Entries with shown false stay in the table, so AdminToolByCommand still finds them by command.
const CAdminTool kTools[] = {
    {0x901C, "Administrador de inicio", "msconfig.exe", nullptr, true},
    {0x901D, "Administrador de discos", "mmc.exe", "diskmgmt.msc", true},
    {0x9024, "Seguridad local", "mmc.exe", "secpol.msc", true},
    {0x901F, "Editor del registro", "regedit.exe", nullptr, true},
    {0x9020, "Monitor de rendimiento", "mmc.exe", "perfmon.msc", true},
    {0x9021, "Usuarios y grupos", "mmc.exe", "lusrmgr.msc", true},
    {0x901E, "Certificate", "mmc.exe", "certmgr.msc", false},
    {0x9022, "Group Policy", "mmc.exe", "gpedit.msc", false},
    {0x9023, "Resultant Policy", "mmc.exe", "rsop.msc", false},
};

bool Exists(const CString& path)
{
    // A directory with the tool's name does not count as the file.
    DWORD a = GetFileAttributesA(path);
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

CString Folder(bool windows)
{
    char buf[MAX_PATH] = {};
    UINT n = windows ? GetWindowsDirectoryA(buf, MAX_PATH) : GetSystemDirectoryA(buf, MAX_PATH);
    // Empty when the call fails (n is 0) or the path does not fit MAX_PATH; otherwise it always
    // ends in a backslash, so a file name can be appended directly.
    CString s = n && n < MAX_PATH ? CString(buf) : CString();
    if (!s.IsEmpty() && s[s.GetLength() - 1] != '\\') s += '\\';
    return s;
}

// A folder without its trailing backslash, for messages.
CString Bare(const CString& folder)
{
    CString s = folder;
    if (!s.IsEmpty() && s[s.GetLength() - 1] == '\\') s.Truncate(s.GetLength() - 1);
    return s;
}

}  // namespace

const CAdminTool* AdminTools(size_t& count)
{
    count = sizeof kTools / sizeof kTools[0];
    return kTools;
}

const CAdminTool* AdminToolByCommand(UINT command)
{
    for (const CAdminTool& t : kTools)
        if (t.command == command) return &t;
    return nullptr;
}

bool StartAdminTool(const CAdminTool& tool, CString& reason)
{
    const CString windows = Folder(true), system = Folder(false);
    CString program = windows + tool.program;
    // The system folder is tried only when the Windows folder lacks the program, and the error
    // message names both folders.
    if (!Exists(program)) program = system + tool.program;
    if (!Exists(program)) {
        reason = CString("No se pudo iniciar «") + tool.tooltip + "»: no se encuentra el programa " + tool.program +
                 " en " + Bare(windows) + " ni en " + Bare(system) + ".";
        return false;
    }
    // The program and snap-in paths are quoted so that folders with spaces stay one argument each.
    CString command = "\"" + program + "\"";
    if (tool.snapin) {
        CString snapin = system + tool.snapin;
        if (!Exists(snapin)) {
            reason = CString("No se pudo iniciar «") + tool.tooltip + "»: no se encuentra la consola " + snapin + ".";
            return false;
        }
        command += " \"" + snapin + "\"";
    }
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // CreateProcessA may write into its command line, so it gets this separate copy, not command.
    CString line = command;
    if (!CreateProcessA(nullptr, const_cast<char*>(line.GetString()), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                        &pi)) {
        reason = CString("No se pudo iniciar «") + tool.tooltip + "»: " + SystemErrorText(GetLastError());
        return false;
    }
    CHandle process(pi.hProcess), thread(pi.hThread);  // nothing waits for the tool
    return true;
}
