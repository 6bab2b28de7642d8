// The checks of the release test (release_test.sh), run inside the test's prefix between its steps,
// one suite per step (--gtest_filter):
//   Refusal.*    before the install: the setup program refuses while Veltra runs and over a newer
//                installed Veltra, and leaves nothing behind
//   Installed.*  after the silent install: files, shortcuts, the uninstall entry and the uninstaller
//                catalogue; the uninstaller refuses while Veltra runs
//   Seed.*       what the program and the user write once Veltra is in use
//   Uninstall.*  the silent uninstall, run and waited for as the uninstaller page does
//   Removed.*    after the silent uninstall: only BackUp and the user's files in the program folder
//                are left, the user's things are untouched
// Inputs from the script: VELTRA_SETUP (the setup program, a Windows path), VELTRA_EXPECT_VERSION
// (the release number) and VELTRA_EXPECT_DATES (the local dates the install may have run on,
// YYYYMMDD, separated by blanks).
#include "program_options.h"
#include "program_uninstaller.h"
#include "test_support.h"
#include "veltra_app.h"

#include <gtest/gtest.h>
#include <objbase.h>
#include <shlobj.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

using namespace vlttest;

namespace {

const char* const kInstallDir = "C:\\Program Files\\Veltra";
const char* const kUninstallKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Veltra";
const char* const kRunKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";

std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

CString ShellDir(int csidl)
{
    char path[MAX_PATH] = "";
    SHGetFolderPathA(nullptr, csidl, nullptr, 0, path);
    return path;
}

std::string Text(const RawValue& v)
{
    if (!v.found || (v.type != REG_SZ && v.type != REG_EXPAND_SZ)) return "<missing>";
    std::string s(v.data.begin(), v.data.end());
    while (!s.empty() && s.back() == '\0') s.pop_back();
    return s;
}

std::string RegText(const char* path, const char* name) { return Text(ReadRaw(HKEY_LOCAL_MACHINE, path, name)); }

DWORD RegDword(const char* path, const char* name)
{
    RawValue v = ReadRaw(HKEY_LOCAL_MACHINE, path, name);
    if (!v.found || v.type != REG_DWORD || v.data.size() != 4) return 0xFFFFFFFF;
    return *reinterpret_cast<const DWORD*>(v.data.data());
}

// The names in a folder ("name/" for folders), sorted.
std::set<std::string> Listing(const CString& folder)
{
    std::set<std::string> names;
    WIN32_FIND_DATAA fd;
    HANDLE find = FindFirstFileA(folder + "\\*", &fd);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        std::string name = fd.cFileName;
        if (name == "." || name == "..") continue;
        names.insert((fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? name + "/" : name);
    } while (FindNextFileA(find, &fd));
    FindClose(find);
    return names;
}

std::string Joined(const std::set<std::string>& names)
{
    std::string s;
    for (const std::string& n : names) s += n + " | ";
    return s;
}

bool FolderExists(const CString& path)
{
    DWORD a = GetFileAttributesA(path);
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

std::string LinkTarget(const CString& path)
{
    std::string target = "<unreadable>";
    IShellLinkA* link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                reinterpret_cast<void**>(&link))))
        return target;
    IPersistFile* file = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
        WCHAR wide[MAX_PATH];
        MultiByteToWideChar(CP_ACP, 0, path, -1, wide, MAX_PATH);
        char buffer[MAX_PATH] = "";
        if (SUCCEEDED(file->Load(wide, STGM_READ)) && SUCCEEDED(link->GetPath(buffer, MAX_PATH, nullptr, 0)))
            target = buffer;
        file->Release();
    }
    link->Release();
    return target;
}

// Runs a program that shows windows and waits for its end; its exit code, or -1. Nothing is
// inherited: a process the system starts for the first window must not hold anything of ours.
int RunAndWait(const CString& commandLine)
{
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    CString line = commandLine;
    if (!CreateProcessA(nullptr, line.GetBuffer(line.GetLength() + 1), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &si, &pi))
        return -1;
    DWORD code = static_cast<DWORD>(-1);
    if (WaitForSingleObject(pi.hProcess, 120000) == WAIT_OBJECT_0) GetExitCodeProcess(pi.hProcess, &code);
    else TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    return static_cast<int>(code);
}

CString SetupCommand() { return CString("\"") + Env("VELTRA_SETUP").c_str() + "\" /S"; }

class ComScope : public ::testing::Test {
protected:
    void SetUp() override { CoInitialize(nullptr); }
    void TearDown() override { CoUninitialize(); }
};

// What the user owns outside Veltra, written by Seed and compared by Removed.
struct UserFile {
    const char* path;
    const char* text;
};
const UserFile kUserFiles[] = {
    {"C:\\Datos\\nota.txt", "Comprar pan\r\n"},
    {"C:\\Program Files\\Otro\\leeme.txt", "Otro programa\r\n"},
    // The user's own files in the program folder and in its work folders.
    {"C:\\Program Files\\Veltra\\notas.txt", "Mis notas\r\n"},
    {"C:\\Program Files\\Veltra\\Log\\mis-notas.txt", "Notas del registro\r\n"},
    {"C:\\Program Files\\Veltra\\RegLog\\copia.reg", "REGEDIT4\r\n"},
};
const char* const kUserDesktopFile = "Mis notas.txt";
const char* const kOtherVendorKey = "SOFTWARE\\Orvanti\\Otro";
const char* const kOtherUninstallKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\OtroPrograma";

// What the program keeps in BackUp, written by Seed and compared by Removed.
const UserFile kBackUpFiles[] = {
    {"C:\\Program Files\\Veltra\\BackUp\\Ajustes_20261201.DAT", "[Snapshot]\r\n"},
    {"C:\\Program Files\\Veltra\\BackUp\\RegFix_20261201_101500.reg", "REGEDIT4\r\n\r\n"},
    {"C:\\Program Files\\Veltra\\BackUp\\RegFix_20261201_101500\\Files.txt", "Desktop\\viejo.lnk\r\n"},
};

void WriteText(const char* path, const char* text)
{
    std::string folder = path;
    for (size_t at = folder.find('\\', 3); at != std::string::npos; at = folder.find('\\', at + 1))
        CreateDirectoryA(folder.substr(0, at).c_str(), nullptr);
    WriteFileBytes(path, text);
}

}  // namespace

// ---------------------------------------------------------------------------------------------

TEST(Refusal, TheSetupProgramDoesNotRunWhileVeltraRuns)
{
    ASSERT_FALSE(Env("VELTRA_SETUP").empty());
    HANDLE running = CreateMutexA(nullptr, TRUE, VELTRA_INSTANCE_MUTEX_NAME);
    ASSERT_NE(nullptr, running);
    EXPECT_EQ(2, RunAndWait(SetupCommand()));
    CloseHandle(running);
    EXPECT_FALSE(FolderExists(kInstallDir));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kUninstallKey));
}

// A folder that holds someone else's files is never installed into: the uninstaller could not
// tell them from Veltra's.
TEST(Refusal, AFolderWithOtherFilesIsNotInstalledInto)
{
    WriteText("C:\\Ajena\\nota.txt", "mi nota\r\n");
    CreateDirectoryA("C:\\Ajena\\Log", nullptr);
    EXPECT_EQ(4, RunAndWait(SetupCommand() + " /D=C:\\Ajena"));
    EXPECT_EQ(Joined({"Log/", "nota.txt"}), Joined(Listing("C:\\Ajena")));
    EXPECT_EQ(std::set<std::string>{}, Listing("C:\\Ajena\\Log"));
    EXPECT_EQ("mi nota\r\n", ReadFileBytes("C:\\Ajena\\nota.txt"));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kUninstallKey));
    EXPECT_EQ(std::set<std::string>{}, Listing(ShellDir(CSIDL_COMMON_PROGRAMS) + "\\Veltra"));
    RemoveTree("C:\\Ajena");
}

TEST(Refusal, ANewerInstalledVeltraIsNotReplacedSilently)
{
    ScratchKey entry(HKEY_LOCAL_MACHINE, kUninstallKey);
    WriteString(HKEY_LOCAL_MACHINE, kUninstallKey, "DisplayName", "Veltra");
    WriteString(HKEY_LOCAL_MACHINE, kUninstallKey, "DisplayVersion", "6.10.0");
    EXPECT_EQ(3, RunAndWait(SetupCommand()));
    EXPECT_FALSE(FolderExists(kInstallDir));
    EXPECT_EQ("6.10.0", RegText(kUninstallKey, "DisplayVersion"));
    EXPECT_EQ(std::set<std::string>{}, Listing(ShellDir(CSIDL_COMMON_PROGRAMS) + "\\Veltra"));
}

// ---------------------------------------------------------------------------------------------

TEST(Installed, TheProgramFolderHoldsTheProgramItsToolsAndItsWorkFolders)
{
    const std::set<std::string> expected = {
        "BackUp/",       "Log/",         "RegLog/",      "uninstall.exe", "Veltra6.exe", "VLT6_LIB_CORE.dll",
        "VLT6_LIB_UI.dll", "vltburn.exe", "vltclean.exe", "vltcpuid.exe",  "vltfw.dll",   "vltinfo.exe",
        "vltscan.exe",
    };
    EXPECT_EQ(Joined(expected), Joined(Listing(kInstallDir)));
    EXPECT_EQ(std::set<std::string>{}, Listing(CString(kInstallDir) + "\\BackUp"));
}

TEST_F(ComScope, InstalledShortcutsStartTheProgramAndTheUninstaller)
{
    const CString menu = ShellDir(CSIDL_COMMON_PROGRAMS) + "\\Veltra";
    EXPECT_EQ(Joined({"Desinstalar Veltra.lnk", "Veltra.lnk"}), Joined(Listing(menu)));
    EXPECT_EQ("C:\\Program Files\\Veltra\\Veltra6.exe", LinkTarget(menu + "\\Veltra.lnk"));
    EXPECT_EQ("C:\\Program Files\\Veltra\\uninstall.exe", LinkTarget(menu + "\\Desinstalar Veltra.lnk"));
    EXPECT_EQ("C:\\Program Files\\Veltra\\Veltra6.exe", LinkTarget(ShellDir(CSIDL_COMMON_DESKTOPDIRECTORY) + "\\Veltra.lnk"));
}

TEST(Installed, TheUninstallEntryDescribesVeltra)
{
    const std::string dates = " " + Env("VELTRA_EXPECT_DATES") + " ";
    ASSERT_NE("  ", dates);
    EXPECT_EQ("Veltra", RegText(kUninstallKey, "DisplayName"));
    EXPECT_EQ("Orvanti", RegText(kUninstallKey, "Publisher"));
    EXPECT_EQ(Env("VELTRA_EXPECT_VERSION"), RegText(kUninstallKey, "DisplayVersion"));
    const std::string date = RegText(kUninstallKey, "InstallDate");
    EXPECT_EQ(8u, date.size()) << date;
    EXPECT_NE(std::string::npos, dates.find(" " + date + " ")) << date << " not in" << dates;
    EXPECT_EQ("\"C:\\Program Files\\Veltra\\uninstall.exe\"", RegText(kUninstallKey, "UninstallString"));
    EXPECT_EQ("\"C:\\Program Files\\Veltra\\uninstall.exe\" /S", RegText(kUninstallKey, "QuietUninstallString"));
    EXPECT_EQ("C:\\Program Files\\Veltra", RegText(kUninstallKey, "InstallLocation"));
    EXPECT_EQ("C:\\Program Files\\Veltra\\Veltra6.exe,0", RegText(kUninstallKey, "DisplayIcon"));
    EXPECT_EQ(1u, RegDword(kUninstallKey, "NoModify"));
    EXPECT_EQ(1u, RegDword(kUninstallKey, "NoRepair"));

    // EstimatedSize: the program folder's files in kilobytes.
    unsigned long long bytes = 0;
    for (const std::string& name : Listing(kInstallDir)) {
        if (name.back() == '/') continue;
        WIN32_FILE_ATTRIBUTE_DATA data;
        ASSERT_TRUE(GetFileAttributesExA((CString(kInstallDir) + "\\" + name.c_str()), GetFileExInfoStandard, &data));
        bytes += data.nFileSizeLow;
    }
    const long long kb = static_cast<long long>(bytes / 1024);
    const long long estimated = RegDword(kUninstallKey, "EstimatedSize");
    EXPECT_LE(std::llabs(estimated - kb), 1) << estimated << " KB estimated, " << kb << " KB installed";
}

TEST(Installed, TheUninstallerCatalogueListsVeltraOnce)
{
    std::vector<CProgramRecord> records;
    LoadPrograms(CUninstallPlaces(), records);
    int found = 0;
    for (const CProgramRecord& r : records) {
        if (r.name != "Veltra") continue;
        ++found;
        EXPECT_EQ(CString("Orvanti"), r.publisher);
        const std::string raw = RegText(kUninstallKey, "InstallDate");
        const std::string shown = raw.substr(0, 4) + "-" + raw.substr(4, 2) + "-" + raw.substr(6, 2);
        EXPECT_EQ(CString(shown.c_str()), r.installDate);
        EXPECT_NE(std::string::npos, (" " + Env("VELTRA_EXPECT_DATES") + " ").find(" " + raw + " ")) << raw;
        EXPECT_EQ(CString("Veltra"), r.keyName);
        EXPECT_EQ(CString("\"C:\\Program Files\\Veltra\\uninstall.exe\""), r.uninstallCmd);
    }
    EXPECT_EQ(1, found);
}

// The uninstaller, run in place as its own copy runs, ends at once while Veltra runs.
TEST(Installed, TheUninstallerDoesNotRunWhileVeltraRuns)
{
    HANDLE running = CreateMutexA(nullptr, TRUE, VELTRA_INSTANCE_MUTEX_NAME);
    ASSERT_NE(nullptr, running);
    EXPECT_EQ(2, RunAndWait("\"C:\\Program Files\\Veltra\\uninstall.exe\" /S _?=C:\\Program Files\\Veltra"));
    CloseHandle(running);
    EXPECT_TRUE(FileExists("C:\\Program Files\\Veltra\\Veltra6.exe"));
    EXPECT_TRUE(FileExists("C:\\Program Files\\Veltra\\uninstall.exe"));
    EXPECT_EQ("Veltra", RegText(kUninstallKey, "DisplayName"));
}

// ---------------------------------------------------------------------------------------------

TEST(Seed, TheProgramAndTheUserWriteTheirThings)
{
    // The program: options, bookkeeping, the start-up value, logs, the AutoTune report, backups.
    CProgramOptions options;
    options.Option1 = 1;
    options.Option5 = 1;
    options.SaveOptions();
    ASSERT_TRUE(options.SetLastBackupFileName("Ajustes_20261201.DAT"));
    WriteString(HKEY_LOCAL_MACHINE, kRunKey, "Veltra", "\"C:\\Program Files\\Veltra\\Veltra6.exe\"");
    WriteText("C:\\Program Files\\Veltra\\Log\\Loading.dat", "cargado\r\n");
    WriteText("C:\\Program Files\\Veltra\\log\\AutoTuneStatus.dat", "1\r\n");
    WriteText("C:\\Program Files\\Veltra\\FeedbackSystem\\results.html", "<html></html>\r\n");
    for (const UserFile& f : kBackUpFiles) WriteText(f.path, f.text);
    // The registry scan (run by the test before) left its records.
    EXPECT_TRUE(FileExists("C:\\Program Files\\Veltra\\RegLog\\Scan Result.txt"));

    // The user and other programs.
    for (const UserFile& f : kUserFiles) WriteText(f.path, f.text);
    WriteText(ShellDir(CSIDL_COMMON_DESKTOPDIRECTORY) + "\\" + kUserDesktopFile, "hola\r\n");
    WriteString(HKEY_LOCAL_MACHINE, kRunKey, "OtroPrograma", "\"C:\\Program Files\\Otro\\otro.exe\"");
    WriteString(HKEY_LOCAL_MACHINE, kOtherVendorKey, "Clave", "valor");
    WriteString(HKEY_LOCAL_MACHINE, kOtherUninstallKey, "DisplayName", "Otro programa");
}

// ---------------------------------------------------------------------------------------------

// The uninstaller copies itself to the temporary folder, starts the copy and ends at once; the run
// the uninstaller page makes returns only once the copy has removed the entry.
TEST(Uninstall, TheRunWaitsForTheUninstallersCopy)
{
    std::vector<CProgramRecord> records;
    LoadPrograms(CUninstallPlaces(), records);
    const auto veltra = std::find_if(records.begin(), records.end(), [](const CProgramRecord& r) { return r.name == "Veltra"; });
    ASSERT_NE(records.end(), veltra);
    CString line;
    ASSERT_EQ(uninst::kCommandOk, uninst::BuildProgramCommand(veltra->uninstallCmd + " /S", line));
    CWatchedEntry entry;
    entry.root = HKEY_LOCAL_MACHINE;
    entry.path = CString(kUninstallKey);
    DWORD code = 99, error = 0;
    CRunWait how;
    ASSERT_EQ(1, RunCommandAndWait(line, code, error, entry, nullptr, &how)) << error;
    EXPECT_EQ(0u, code);
    EXPECT_TRUE(how.jobTracked);
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kUninstallKey)) << "the run returned before the uninstall had ended";
    LoadPrograms(CUninstallPlaces(), records);
    for (const CProgramRecord& r : records) EXPECT_NE(CString("Veltra"), r.name);
}

// ---------------------------------------------------------------------------------------------

TEST(Removed, OnlyBackUpAndTheUsersOwnFilesAreLeft)
{
    EXPECT_EQ(Joined({"BackUp/", "Log/", "notas.txt", "RegLog/"}), Joined(Listing(kInstallDir)));
    EXPECT_EQ(Joined({"mis-notas.txt"}), Joined(Listing(CString(kInstallDir) + "\\Log")));
    EXPECT_EQ(Joined({"copia.reg"}), Joined(Listing(CString(kInstallDir) + "\\RegLog")));
    for (const UserFile& f : kBackUpFiles) EXPECT_EQ(f.text, ReadFileBytes(f.path)) << f.path;
    EXPECT_FALSE(FolderExists(ShellDir(CSIDL_COMMON_PROGRAMS) + "\\Veltra"));
    EXPECT_FALSE(FileExists(ShellDir(CSIDL_COMMON_DESKTOPDIRECTORY) + "\\Veltra.lnk"));
}

TEST(Removed, TheEntryOptionsAndStartUpValueAreGone)
{
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kUninstallKey));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, "SOFTWARE\\Orvanti\\Veltra"));
    EXPECT_FALSE(ReadRaw(HKEY_LOCAL_MACHINE, kRunKey, "Veltra").found);
    std::vector<CProgramRecord> records;
    LoadPrograms(CUninstallPlaces(), records);
    for (const CProgramRecord& r : records) EXPECT_NE(CString("Veltra"), r.name);
}

TEST(Removed, WhatTheUserAndOtherProgramsOwnIsUntouched)
{
    for (const UserFile& f : kUserFiles) EXPECT_EQ(f.text, ReadFileBytes(f.path)) << f.path;
    EXPECT_EQ("hola\r\n", ReadFileBytes(ShellDir(CSIDL_COMMON_DESKTOPDIRECTORY) + "\\" + kUserDesktopFile));
    EXPECT_EQ("\"C:\\Program Files\\Otro\\otro.exe\"", RegText(kRunKey, "OtroPrograma"));
    EXPECT_EQ("valor", RegText(kOtherVendorKey, "Clave"));
    EXPECT_EQ("Otro programa", RegText(kOtherUninstallKey, "DisplayName"));
}
