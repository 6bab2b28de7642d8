/*
 * Installs copies of vltdisktool as chkdsk.exe and defrag.exe in the system directory and removes
 * them again on destruction. The tool is told its recording, piece size, linger flag and argument
 * file through environment variables that child processes inherit. Replay must be called before
 * the run it configures, and it deletes the argument file so LastCommandLine reads only that run's
 * line. The file also counts running processes by file name and pumps the calling thread's
 * messages.
 */
#include "disk_fixture.h"
#include "test_support.h"

#include <tlhelp32.h>

namespace disktest {

namespace {
CString SystemTool(const char* name)
{
    char dir[MAX_PATH] = {};
    ::GetSystemDirectoryA(dir, MAX_PATH);
    return CString(dir) + "\\" + name;
}
}  // namespace

FakeDiskTools::FakeDiskTools(bool install)
{
    m_args = vlttest::FreshFolder("disktool") + "\\args.txt";
    ::SetEnvironmentVariableA("VLT_DISKTOOL_ARGS", m_args);
    // Each tool is deleted first so no copy from an earlier run stays; with install false the
    // folder is left without either tool.
    for (const char* name : {"chkdsk.exe", "defrag.exe"}) {
        ::DeleteFileA(SystemTool(name));
        if (install) ::CopyFileA(vlttest::ProgramDir() + "\\vltdisktool.exe", SystemTool(name), FALSE);
    }
}

FakeDiskTools::~FakeDiskTools()
{
    for (const char* name : {"chkdsk.exe", "defrag.exe"}) ::DeleteFileA(SystemTool(name));
    for (const char* var : {"VLT_DISKTOOL_OUTPUT", "VLT_DISKTOOL_PIECE", "VLT_DISKTOOL_LINGER", "VLT_DISKTOOL_ARGS"})
        ::SetEnvironmentVariableA(var, nullptr);
    vlttest::RemoveTree(vlttest::ProgramDir() + "\\disktool");
}

void FakeDiskTools::Replay(const char* recording, int pieceSize, bool linger)
{
    ::SetEnvironmentVariableA("VLT_DISKTOOL_OUTPUT", vlttest::TestDataPath(CString("disk\\") + recording));
    CString piece;
    piece.Format("%d", pieceSize);
    ::SetEnvironmentVariableA("VLT_DISKTOOL_PIECE", piece);
    ::SetEnvironmentVariableA("VLT_DISKTOOL_LINGER", linger ? "1" : "0");
    ::DeleteFileA(m_args);
}

std::string FakeDiskTools::LastCommandLine() const { return vlttest::ReadFileBytes(m_args); }

int CountProcesses(const char* exeName)
{
    HANDLE snap = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snap == INVALID_HANDLE_VALUE) return -1;
    PROCESSENTRY32 e{};
    e.dwSize = sizeof e;
    int n = 0;
    for (BOOL ok = ::Process32First(snap, &e); ok; ok = ::Process32Next(snap, &e))
        if (!lstrcmpiA(e.szExeFile, exeName)) ++n;
    ::CloseHandle(snap);
    return n;
}

void PumpOnce()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
}

}  // namespace disktest
