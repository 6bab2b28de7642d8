// Helpers shared by the test programs: scratch registry keys, raw registry reads, files and
// child processes. Every test program runs in its own sandboxed Wine prefix.
#pragma once

#include "fw/cstring.h"
#include <string>
#include <vector>

namespace vlttest {

// A registry key owned by one test: deleted (with its subtree) on construction and destruction.
class ScratchKey {
public:
    ScratchKey(HKEY root, const char* path);
    ~ScratchKey();
    ScratchKey(const ScratchKey&) = delete;
    ScratchKey& operator=(const ScratchKey&) = delete;
    HKEY root() const { return m_root; }
    const CString& path() const { return m_path; }
    CString Sub(const char* sub) const { return m_path + "\\" + sub; }

private:
    HKEY m_root;
    CString m_path;
};

// Deletes a key with everything below it, with the system's own call (not the code under test).
void DeleteTree(HKEY root, const char* path);
bool KeyExists(HKEY root, const char* path);

struct RawValue {
    bool found = false;
    DWORD type = 0;
    std::vector<BYTE> data;
};
RawValue ReadRaw(HKEY root, const char* path, const char* name);
void WriteRaw(HKEY root, const char* path, const char* name, DWORD type, const void* data, DWORD size);
void WriteString(HKEY root, const char* path, const char* name, const char* text);
void WriteDword(HKEY root, const char* path, const char* name, DWORD value);

// A value a test changes and gives back: read when this is made, written back (deleted, when it
// was absent) when this ends.
class SavedValue {
public:
    SavedValue(HKEY root, const char* path, const char* name);
    ~SavedValue();
    SavedValue(const SavedValue&) = delete;
    SavedValue& operator=(const SavedValue&) = delete;

private:
    HKEY m_root;
    std::string m_path, m_name;
    RawValue m_old;
};

// Files.
std::string ReadFileBytes(const char* path);
void WriteFileBytes(const char* path, const std::string& bytes);
bool FileExists(const char* path);
// The folder of the test program (C:\Veltra in the prefix) and its test data.
CString ProgramDir();
CString TestDataPath(const char* name);
// A fresh, empty folder below the program folder, for one test.
CString FreshFolder(const char* name);
void RemoveTree(const char* folder);
// The folder whose files outlive the test's prefix: they are copied to build/artifacts/<test program>/.
CString ArtifactsFolder();

// Runs a command line, waits at most timeoutMs, returns the exit code (or -1) and its standard output.
int RunProcess(const CString& commandLine, std::string* output = nullptr, DWORD timeoutMs = 60000);

// A program of the build started as a child, from the program folder. When the object goes, a
// program still running is asked to close its main window ("VLT6_APP") and is ended if it lingers.
class ChildProgram {
public:
    explicit ChildProgram(const char* exeName = "Veltra6.exe") : m_exe(exeName) {}
    ~ChildProgram();
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;
    bool Start();
    // True when the program ended within ms; code receives its exit code.
    bool WaitExit(DWORD ms, DWORD* code = nullptr);
    PROCESS_INFORMATION m_pi{};

private:
    CString m_exe;
};

// Makes the named program (a file name such as "vltosinfo_xp.exe") see the given Windows version
// ("winxp", "win2k", "vista", ...); an empty version removes the setting.
void SetWineVersionFor(const char* exeName, const char* version);

// Sets a key's access list from an SDDL text ("D:(D;;0x2;;;WD)(A;;KA;;;WD)": everyone may do anything
// but set values, a deny that Wine enforces; "D:(A;;KA;;;WD)": everyone may do anything). The key is
// made first when create is true; true when the system took the list.
bool SetKeyAcl(HKEY root, const char* path, const char* sddl, bool create = false);
// The two lists tests use: setting values denied to everyone, or everything allowed again.
bool DenySetValue(HKEY root, const char* path, bool deny);

// Byte strings from hexadecimal-free literals: shows non-ASCII bytes as \xNN in failures.
std::string Printable(const std::string& bytes);

// Checks pred every stepMs (without pumping this thread's messages) until it holds or timeoutMs has
// passed; the last check decides.
template <class Pred>
bool PollUntil(Pred pred, DWORD timeoutMs, DWORD stepMs = 25)
{
    DWORD start = GetTickCount();
    while (GetTickCount() - start < timeoutMs) {
        if (pred()) return true;
        Sleep(stepMs);
    }
    return pred();
}

}  // namespace vlttest
