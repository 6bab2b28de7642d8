/*
 * Carries out the shared test helpers with plain Win32 and C runtime calls. Registry keys are
 * removed by walking their subkeys depth first, and raw values are read in two queries: first the
 * size, then the data. SavedValue holds such a RawValue from its construction until its destructor
 * writes the value back or deletes it. File helpers locate the program folder from the module path
 * and make scratch and artifacts folders below it. Child processes either run to completion, with
 * standard output and error drained through one pipe, or are started from the program folder and
 * are asked to close their main window when their ChildProgram ends.
 */
#include "test_support.h"

#include <gtest/gtest.h>
#include <sddl.h>
#include <cstdio>

namespace vlttest {

void DeleteTree(HKEY root, const char* path)
{
    HKEY key;
    if (RegOpenKeyExA(root, path, 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
        char name[1024];
        // Always enumerates index 0, because each pass deletes that subkey and the next one moves
        // into its place.
        for (;;) {
            DWORD n = sizeof name;
            if (RegEnumKeyExA(key, 0, name, &n, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
            CString sub = CString(path) + "\\" + name;
            DeleteTree(root, sub);
            // Stops when the subkey survived its deletion, so a key that cannot be removed does
            // not make this loop forever.
            if (KeyExists(root, sub)) break;
        }
        RegCloseKey(key);
    }
    // Runs even when the key could not be opened for full access; RegDeleteKeyA fails while the
    // key still has subkeys.
    RegDeleteKeyA(root, path);
}

bool KeyExists(HKEY root, const char* path)
{
    HKEY key;
    if (RegOpenKeyExA(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

// Deleting on construction as well clears what an earlier run left behind, so each test starts
// with the key absent.
ScratchKey::ScratchKey(HKEY root, const char* path) : m_root(root), m_path(path) { DeleteTree(m_root, m_path); }

ScratchKey::~ScratchKey() { DeleteTree(m_root, m_path); }

RawValue ReadRaw(HKEY root, const char* path, const char* name)
{
    RawValue v;
    HKEY key;
    if (RegOpenKeyExA(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return v;
    DWORD size = 0;
    // The first query asks only for the size. found is set only when both queries succeed; a
    // zero-length value passes null as its buffer and still counts as found, with empty data.
    if (RegQueryValueExA(key, name, nullptr, &v.type, nullptr, &size) == ERROR_SUCCESS) {
        v.data.resize(size);
        if (RegQueryValueExA(key, name, nullptr, &v.type, size ? v.data.data() : nullptr, &size) == ERROR_SUCCESS) {
            v.found = true;
            // The second query may report fewer bytes than the first, so the vector is cut to what
            // was actually written.
            v.data.resize(size);
        }
    }
    RegCloseKey(key);
    return v;
}

void WriteRaw(HKEY root, const char* path, const char* name, DWORD type, const void* data, DWORD size)
{
    HKEY key;
    // ASSERT_EQ on failure returns only from this helper, not from the calling test, which keeps
    // running unless it checks for a fatal failure.
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(root, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr));
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size));
    RegCloseKey(key);
}

void WriteString(HKEY root, const char* path, const char* name, const char* text)
{
    // The size counts the terminating null, which REG_SZ data carries.
    WriteRaw(root, path, name, REG_SZ, text, static_cast<DWORD>(strlen(text) + 1));
}

void WriteDword(HKEY root, const char* path, const char* name, DWORD value)
{
    WriteRaw(root, path, name, REG_DWORD, &value, sizeof value);
}

SavedValue::SavedValue(HKEY root, const char* path, const char* name)
    : m_root(root), m_path(path), m_name(name), m_old(ReadRaw(root, path, name))
{
}

SavedValue::~SavedValue()
{
    HKEY key;
    // If the key is gone by now, nothing is restored; a value that was absent at construction is
    // deleted rather than written.
    if (RegOpenKeyExA(m_root, m_path.c_str(), 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return;
    if (m_old.found)
        RegSetValueExA(key, m_name.c_str(), 0, m_old.type, m_old.data.data(), static_cast<DWORD>(m_old.data.size()));
    else
        RegDeleteValueA(key, m_name.c_str());
    RegCloseKey(key);
}

std::string ReadFileBytes(const char* path)
{
    std::string out;
    // Binary mode keeps CR LF bytes as they are; a file that cannot be opened gives an empty
    // string, the same as an empty file.
    FILE* fp = fopen(path, "rb");
    if (!fp) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, fp)) > 0) out.append(buf, n);
    fclose(fp);
    return out;
}

void WriteFileBytes(const char* path, const std::string& bytes)
{
    FILE* fp = fopen(path, "wb");
    ASSERT_NE(nullptr, fp) << path;
    fwrite(bytes.data(), 1, bytes.size(), fp);
    fclose(fp);
}

bool FileExists(const char* path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

CString ProgramDir()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    CString s(path);
    // Cuts at the last backslash, so the result has no trailing separator: C:\Veltra\test.exe
    // gives C:\Veltra.
    return s.Left(s.ReverseFind('\\'));
}

CString TestDataPath(const char* name) { return ProgramDir() + "\\testdata\\" + name; }

void RemoveTree(const char* folder)
{
    CString pattern = CString(folder) + "\\*";
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA(pattern, &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            // The * pattern also returns the . and .. entries, and recursing into them would climb
            // out of the folder.
            if (!strcmp(fd.cFileName, ".") || !strcmp(fd.cFileName, "..")) continue;
            CString child = CString(folder) + "\\" + fd.cFileName;
            // Clearing the attributes first lets DeleteFileA and RemoveDirectoryA work on entries
            // that were read-only.
            SetFileAttributesA(child, FILE_ATTRIBUTE_NORMAL);
            // A folder that is a reparse point is removed as an empty directory without recursing,
            // so the walk never enters what a link leads to.
            if ((fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !(fd.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
                RemoveTree(child);
            else if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveDirectoryA(child);
            else
                DeleteFileA(child);
        } while (FindNextFileA(h, &fd));
        FindClose(h);
    }
    // The folder itself goes last; this fails without notice if anything below it could not be
    // deleted.
    RemoveDirectoryA(folder);
}

CString FreshFolder(const char* name)
{
    CString folder = ProgramDir() + "\\scratch";
    // The scratch parent is made on every call; the failure when it already exists is ignored.
    CreateDirectoryA(folder, nullptr);
    folder += CString("\\") + name;
    // Emptying the folder and making it again gives each test an empty folder, even when a
    // previous run left files in it.
    RemoveTree(folder);
    CreateDirectoryA(folder, nullptr);
    return folder;
}

CString ArtifactsFolder()
{
    CString folder = ProgramDir() + "\\artifacts";
    CreateDirectoryA(folder, nullptr);
    return folder;
}

int RunProcess(const CString& commandLine, std::string* output, DWORD timeoutMs)
{
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &sa, 0)) return -1;
    // Both pipe ends were made inheritable; the read end is taken back so only the write end
    // passes to the child.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = writeEnd;
    si.hStdError = writeEnd;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION pi{};
    CString line = commandLine;
    BOOL ok = CreateProcessA(nullptr, line.GetBuffer(line.GetLength() + 1), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                             nullptr, nullptr, &si, &pi);
    // Closing the parent's copy of the write end lets ReadFile see the end of the pipe once the
    // child, and anything that inherited the handle from it, has closed it.
    CloseHandle(writeEnd);
    if (!ok) {
        CloseHandle(readEnd);
        return -1;
    }
    std::string out;
    char buf[4096];
    DWORD n;
    while (ReadFile(readEnd, buf, sizeof buf, &n, nullptr) && n) out.append(buf, n);
    CloseHandle(readEnd);
    // code stays -1 on a timeout; the child is then ended with exit code 1, but -1 is still what
    // the caller gets.
    DWORD code = static_cast<DWORD>(-1);
    if (WaitForSingleObject(pi.hProcess, timeoutMs) == WAIT_OBJECT_0) GetExitCodeProcess(pi.hProcess, &code);
    else TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    if (output) *output = out;
    return static_cast<int>(code);
}

bool ChildProgram::Start()
{
    STARTUPINFOA si{};
    si.cb = sizeof si;
    // The path is quoted in case the folder holds spaces; no handles are inherited, and the
    // child's current folder is the program folder.
    CString line = "\"" + ProgramDir() + "\\" + m_exe + "\"";
    return CreateProcessA(nullptr, line.GetBuffer(line.GetLength() + 1), nullptr, nullptr, FALSE, 0, nullptr,
                          ProgramDir(), &si, &m_pi) != 0;
}

bool ChildProgram::WaitExit(DWORD ms, DWORD* code)
{
    // False when the program was never started or is still running after ms; the handle stays open
    // for later waits.
    if (!m_pi.hProcess || WaitForSingleObject(m_pi.hProcess, ms) != WAIT_OBJECT_0) return false;
    if (code) GetExitCodeProcess(m_pi.hProcess, code);
    return true;
}

namespace {
BOOL CALLBACK CloseMainWindowOf(HWND h, LPARAM pid)
{
    DWORD owner = 0;
    GetWindowThreadProcessId(h, &owner);
    char cls[32] = {};
    GetClassNameA(h, cls, sizeof cls);
    // Only a top-level window of the child's process with class VLT6_APP is sent WM_CLOSE;
    // returning TRUE keeps the enumeration going, so every such window is asked.
    if (owner == static_cast<DWORD>(pid) && !strcmp(cls, "VLT6_APP")) PostMessageA(h, WM_CLOSE, 0, 0);
    return TRUE;
}
}

ChildProgram::~ChildProgram()
{
    if (!m_pi.hProcess) return;
    // A child still running is given 10 seconds after WM_CLOSE before it is ended.
    if (WaitForSingleObject(m_pi.hProcess, 0) != WAIT_OBJECT_0) {
        EnumWindows(CloseMainWindowOf, static_cast<LPARAM>(m_pi.dwProcessId));
        if (WaitForSingleObject(m_pi.hProcess, 10000) != WAIT_OBJECT_0) TerminateProcess(m_pi.hProcess, 1);
    }
    CloseHandle(m_pi.hProcess);
    CloseHandle(m_pi.hThread);
}

void SetWineVersionFor(const char* exeName, const char* version)
{
    CString key = CString("Software\\Wine\\AppDefaults\\") + exeName;
    // A null or empty version deletes the whole AppDefaults subkey for that program, not only its
    // Version value.
    if (!version || !*version) {
        DeleteTree(HKEY_CURRENT_USER, key);
        return;
    }
    WriteString(HKEY_CURRENT_USER, key, "Version", version);
}

std::string Printable(const std::string& bytes)
{
    std::string out;
    for (unsigned char c : bytes) {
        // CR and LF become visible escapes; other control bytes and every byte from 0x7F up become
        // \xNN, so byte 0xF3 shows as \xF3.
        if (c == '\r') out += "\\r";
        else if (c == '\n') out += "\\n";
        else if (c < 0x20 || c >= 0x7F) {
            char b[8];
            snprintf(b, sizeof b, "\\x%02X", c);
            out += b;
        } else out += static_cast<char>(c);
    }
    return out;
}

bool SetKeyAcl(HKEY root, const char* path, const char* sddl, bool create)
{
    HKEY key = nullptr;
    // WRITE_DAC is what replacing the list needs; with create, a missing key is made by the same
    // call.
    const LONG opened = create ? RegCreateKeyExA(root, path, 0, nullptr, 0, WRITE_DAC | READ_CONTROL, nullptr, &key, nullptr)
                               : RegOpenKeyExA(root, path, 0, WRITE_DAC | READ_CONTROL, &key);
    if (opened != ERROR_SUCCESS) return false;
    PSECURITY_DESCRIPTOR sd = nullptr;
    // ok needs both the parse and the set to succeed; sd is freed whenever the parse allocated it,
    // even if the set failed.
    const bool ok = ConvertStringSecurityDescriptorToSecurityDescriptorA(sddl, SDDL_REVISION_1, &sd, nullptr) &&
                    RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, sd) == ERROR_SUCCESS;
    if (sd) LocalFree(sd);
    RegCloseKey(key);
    return ok;
}

bool DenySetValue(HKEY root, const char* path, bool deny)
{
    return SetKeyAcl(root, path, deny ? "D:(D;;0x2;;;WD)(A;;KA;;;WD)" : "D:(A;;KA;;;WD)");
}

}  // namespace vlttest
