/*
 * Wraps registry, process, shell and system-information calls for the rest of the program.
 * Registry writes go through WriteValue, which opens or creates the key, writes, flushes and
 * leaves the result in the thread's last error. Integer reads go through ReadInteger and
 * DecodeRegistryInteger. Each of these returns 1 or 0, and an integer read that fails sets -1.
 * GetStatusInfo_OS fills a COSVersionRecord from GetVersionExA and lets RtlGetVersion correct it
 * through ReadTrueOSVersion and ApplyTrueOSVersion. DescribeOS then builds the name, detail and
 * family, taking the product type and the hotfix check from a COSLookups so that other lookups can
 * be passed in.
 */
#include "system32.h"

#include "fw/worker.h"
#include "registry_integer.h"
#include "registry_tree.h"
#include "fw/handles.h"
#include "fw/sysdll.h"

#include <shellapi.h>
#include <shlobj.h>
#include <shlwapi.h>
#include <winsock2.h>
#include <cstring>
#include <string>

namespace {

// Limit for string values: a written string must be shorter than this, and reads, the integer read
// included, take at most this many bytes.
const int kStringValueBuffer = 256;
// Bounds both the key path that RegDelNode copies and the cmd.exe line that ComposeDosCommand
// builds.
const int kNodePathBuffer = 520;
// URLs of this length or longer are not opened.
const int kWebPageUrl = 260;

// A write that failed: the system's error stays in the thread's last error for the caller.
int Refused(LONG error)
{
    // Every failing path here returns through this, so 0 always comes with the system's error code
    // in GetLastError.
    SetLastError(static_cast<DWORD>(error));
    return 0;
}

// The key is opened with full access and created if opening fails. The flush's own result is
// ignored; only the RegSetValueExA code decides between 1 and 0.
int WriteValue(const char* keyPath, const CString& valueName, DWORD type, const BYTE* data, DWORD size, HKEY root)
{
    CRegKey key;
    if (key.Open(root, keyPath, KEY_ALL_ACCESS) != ERROR_SUCCESS) {
        const LONG created = key.Create(root, keyPath, KEY_ALL_ACCESS);
        if (created != ERROR_SUCCESS) return Refused(created);
    }
    LONG rc = RegSetValueExA(key, valueName, 0, type, data, size);
    RegFlushKey(key);
    key.Close();  // before the result is left in the thread's last error, as every write here does
    if (rc != ERROR_SUCCESS) return Refused(rc);
    SetLastError(ERROR_SUCCESS);
    return 1;
}

int WriteDword(const char* keyPath, const CString& valueName, DWORD value, HKEY root)
{
    // The DWORD's four bytes go in as stored in memory, tagged REG_DWORD.
    return WriteValue(keyPath, valueName, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value, root);
}

// The integer read: the value's data and type go to DecodeRegistryInteger, which decides whether
// they hold an integer (text is read as a decimal number, 1 to 4 bytes are zero-extended). Text of
// up to the string read's 256 bytes is looked at; anything longer is no integer.
template <class INT>
int ReadInteger(const char* keyPath, const CString& valueName, INT& value, HKEY root)
{
    // INT is int or long, both four bytes on Windows, so the int32_t decode converts without loss.
    static_assert(sizeof(INT) == 4, "4-byte reads only");
    CRegKey key;
    if (key.Open(root, keyPath, KEY_ALL_ACCESS) != ERROR_SUCCESS) {
        // -1 marks failure in value, so only the return tells a stored -1 from a failed read.
        value = -1;
        return 0;
    }
    BYTE data[kStringValueBuffer];
    DWORD size = sizeof data;
    DWORD type = REG_NONE;
    // size goes in as 256 and comes back as the bytes written. A larger value fails with
    // ERROR_MORE_DATA and is treated as no integer.
    LONG rc = RegQueryValueExA(key, valueName, nullptr, &type, data, &size);
    int32_t decoded = 0;
    if (rc != ERROR_SUCCESS || !DecodeRegistryInteger(data, size, type, decoded)) {
        value = -1;
        return 0;
    }
    value = static_cast<INT>(decoded);
    return 1;
}

// Uses COSLookups' registry reads unchanged. DescribeOS takes the base by reference, so other
// lookups can stand in for it.
class CSystemOSLookups : public COSLookups {};

// The system's name from Vista on, without its edition. Server editions of a version have names
// of their own; Windows 11 still calls itself 10.0 and is told apart by its build.
CString NameFromVistaOn(DWORD major, DWORD minor, DWORD build, bool server)
{
    struct Named {
        DWORD major, minor, fromBuild;
        const char* workstation;
        const char* server;
    };
    // Of the rows of one version, the last whose first build has been reached names the system.
    static const Named kNames[] = {
        {6, 0, 0, "Microsoft Windows Vista ", "Microsoft Windows Server 2008 "},
        {6, 1, 0, "Microsoft Windows 7 ", "Microsoft Windows Server 2008 R2 "},
        {6, 2, 0, "Microsoft Windows 8 ", "Microsoft Windows Server 2012 "},
        {6, 3, 0, "Microsoft Windows 8.1 ", "Microsoft Windows Server 2012 R2 "},
        {10, 0, 0, "Microsoft Windows 10 ", "Microsoft Windows Server 2016 "},
        {10, 0, 17763, "Microsoft Windows 10 ", "Microsoft Windows Server 2019 "},
        {10, 0, 20348, "Microsoft Windows 10 ", "Microsoft Windows Server 2022 "},
        {10, 0, 22000, "Microsoft Windows 11 ", "Microsoft Windows Server 2022 "},
        {10, 0, 26100, "Microsoft Windows 11 ", "Microsoft Windows Server 2025 "},
    };
    // Each matching row overwrites found, so the rows must stay in ascending build order within a
    // version. For 10.0 build 22631, the rows for 0, 17763, 20348 and 22000 match, and the last
    // gives "Windows 11" or "Server 2022". Build 19045 stops at 17763 and gives "Windows 10" or
    // "Server 2019".
    const Named* found = nullptr;
    for (const Named& n : kNames) {
        if (n.major == major && n.minor == minor && build >= n.fromBuild) found = &n;
    }
    if (found) return server ? found->server : found->workstation;
    // A version this table does not know is named by its number rather than by a guess.
    CString name;
    // For example, 6.4 gives "Microsoft Windows 6.4 ", with the trailing space that the table
    // names also carry, so that edition text can follow.
    name.Format(server ? "Microsoft Windows Server %lu.%lu " : "Microsoft Windows %lu.%lu ",
                static_cast<unsigned long>(major), static_cast<unsigned long>(minor));
    return name;
}

// The edition from Vista on, from the product type and the suite: the home editions carry the
// personal bit (Windows 8 and 8.1 have no name for theirs), the servers the datacenter or the
// enterprise bit.
const char* EditionFromVistaOn(DWORD major, DWORD minor, bool server, BYTE productType, WORD suite)
{
    // The datacenter bit is checked before the enterprise bit, so a suite with both reads
    // "Datacenter ".
    if (server) {
        if (suite & VER_SUITE_DATACENTER) return "Datacenter ";
        if (suite & VER_SUITE_ENTERPRISE) return "Enterprise ";
        return "Standard ";
    }
    // A non-server record whose product type is not workstation gets no edition text.
    if (productType != VER_NT_WORKSTATION) return "";
    const bool home = (suite & VER_SUITE_PERSONAL) != 0;
    if (major == 6 && minor == 0) return home ? "Home Edition " : "Professional ";
    if (major == 6 && minor == 1) return home ? "Home " : "Professional ";
    if (major == 6 && (minor == 2 || minor == 3)) return home ? "" : "Pro ";
    if (major == 10 && minor == 0) return home ? "Home " : "Pro ";
    return "";
}

}  // namespace

// The buffer holds 81 zeroed bytes, but only 80 are offered to the read, so the text always ends
// with a zero even when the stored value lacks one.
bool COSLookups::ReadProductType(CString& type)
{
    CRegKey key;
    if (key.Open(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Control\\ProductOptions", KEY_QUERY_VALUE) !=
        ERROR_SUCCESS)
        return false;
    char buf[80 + 1] = {};
    DWORD size = 80;
    LONG rc = RegQueryValueExA(key, "ProductType", nullptr, nullptr, reinterpret_cast<BYTE*>(buf), &size);
    if (rc != ERROR_SUCCESS || size > 80) return false;
    type = buf;
    return true;
}

// Only the existence of the key is checked, not any value inside it.
bool COSLookups::HasQ246009()
{
    CRegKey key;
    return key.Open(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Hotfix\\Q246009",
                    KEY_QUERY_VALUE) == ERROR_SUCCESS;
}

// int and long are stored as their DWORD bits, so -1 is stored as 0xFFFFFFFF.
int CSystem32::SetRegistryValue(const char* keyPath, CString valueName, int value, HKEY root)
{
    return WriteDword(keyPath, valueName, static_cast<DWORD>(value), root);
}

int CSystem32::SetRegistryValue(const char* keyPath, CString valueName, long value, HKEY root)
{
    return WriteDword(keyPath, valueName, static_cast<DWORD>(value), root);
}

int CSystem32::SetRegistryValue(const char* keyPath, CString valueName, CString value, HKEY root)
{
    // 255 characters plus the terminator fill the 256-byte buffer; 256 characters are refused with
    // ERROR_INVALID_DATA before the registry is touched.
    if (value.GetLength() >= kStringValueBuffer) return Refused(ERROR_INVALID_DATA);
    char buf[kStringValueBuffer] = {};
    std::memcpy(buf, value.GetString(), static_cast<size_t>(value.GetLength()));
    return WriteValue(keyPath, valueName, REG_SZ, reinterpret_cast<const BYTE*>(buf),
                      static_cast<DWORD>(value.GetLength() + 1), root);
}

int CSystem32::GetRegistryValue(const char* keyPath, CString valueName, int& value, HKEY root)
{
    return ReadInteger(keyPath, valueName, value, root);
}

int CSystem32::GetRegistryValue(const char* keyPath, CString valueName, long& value, HKEY root)
{
    return ReadInteger(keyPath, valueName, value, root);
}

// The value's type is not checked: any data up to 256 bytes is copied up to its first zero byte.
// On failure value keeps what it held.
int CSystem32::GetRegistryValue(const char* keyPath, CString valueName, CString& value, HKEY root)
{
    CRegKey key;
    if (key.Open(root, keyPath, KEY_ALL_ACCESS) != ERROR_SUCCESS) return 0;
    // One spare zero byte, so that a full 256-byte value that lacks its terminator still ends.
    char buf[kStringValueBuffer + 1] = {};
    DWORD size = kStringValueBuffer;
    LONG rc = RegQueryValueExA(key, valueName, nullptr, nullptr, reinterpret_cast<BYTE*>(buf), &size);
    if (rc != ERROR_SUCCESS) return 0;
    value = buf;
    return 1;
}

// Null data and size pointers ask only whether the value exists. A key that cannot be opened with
// full access counts as absent.
int CSystem32::IsExistRegistryValue(const char* keyPath, CString valueName, HKEY root)
{
    CRegKey key;
    if (key.Open(root, keyPath, KEY_ALL_ACCESS) != ERROR_SUCCESS) return 0;
    return RegQueryValueExA(key, valueName, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS ? 1 : 0;
}

int CSystem32::DeleteRegistryValue(const char* keyPath, CString valueName, HKEY root)
{
    CRegKey key;
    const LONG opened = key.Open(root, keyPath, KEY_ALL_ACCESS);
    if (opened != ERROR_SUCCESS) return Refused(opened);
    LONG rc = RegDeleteValueA(key, valueName);
    key.Close();
    if (rc != ERROR_SUCCESS) return Refused(rc);
    SetLastError(ERROR_SUCCESS);
    return 1;
}

// An existing key returns 1 without touching the thread's last error; only a newly created key
// sets ERROR_SUCCESS.
int CSystem32::CreateRegistryKey(const char* keyPath, HKEY root)
{
    CRegKey key;
    if (key.Open(root, keyPath, KEY_ALL_ACCESS) == ERROR_SUCCESS) return 1;
    const LONG created = key.Create(root, keyPath, KEY_ALL_ACCESS);
    if (created != ERROR_SUCCESS) return Refused(created);
    key.Close();
    SetLastError(ERROR_SUCCESS);
    return 1;
}

int CSystem32::IsExistRegistryKey(const char* keyPath, HKEY root)
{
    CRegKey key;
    return key.Open(root, keyPath, KEY_ALL_ACCESS) == ERROR_SUCCESS ? 1 : 0;
}

int CSystem32::DeleteRegistryKey(const char* keyPath, HKEY root) { return RegDelNode(root, keyPath); }

// The path is copied into a writable buffer because RegDelNodeRecurse trims it in place. Lengths
// of 519 or more are refused.
int CSystem32::RegDelNode(HKEY root, const char* keyPath)
{
    if (!keyPath) return 0;
    char path[kNodePathBuffer];
    size_t n = std::strlen(keyPath);
    // An empty path would name the root itself: never delete a whole root.
    if (n == 0 || n >= kNodePathBuffer - 1) return 0;
    std::memcpy(path, keyPath, n + 1);
    return RegDelNodeRecurse(root, path);
}

int CSystem32::RegDelNodeRecurse(HKEY root, char* path)
{
    if (!path) return 0;
    // The path comes back less a trailing backslash; everything else is the tree deleter's, which
    // ends on any child name and removes registry links without following them.
    size_t len = std::strlen(path);
    while (len > 0 && path[len - 1] == '\\') path[--len] = '\0';
    // A path made only of backslashes trims to nothing and is refused, like an empty one, so a
    // root is never handed to the tree deleter.
    if (len == 0) return 0;
    return CRegistryTree::DeleteTree(root, path);
}

// FALSE means a folder that does not exist yet is not created; the call then fails and 0 is
// returned.
int CSystem32::GetSpecialFolderPath(CString& path, unsigned int csidl)
{
    char buf[MAX_PATH] = {};
    if (!SHGetSpecialFolderPathA(nullptr, buf, static_cast<int>(csidl), FALSE)) return 0;
    path = buf;
    return 1;
}

// CreateProcessA may write into the command line, so GetBuffer supplies writable storage. The call
// blocks until the child exits, and the child's exit code is not reported. CHandle closes both
// handles when it leaves scope.
int CSystem32::ExecuteCommand(CString commandLine)
{
    STARTUPINFOA si;
    std::memset(&si, 0, sizeof si);
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessA(nullptr, commandLine.GetBuffer(commandLine.GetLength() + 1), nullptr, nullptr, FALSE, 0,
                        nullptr, nullptr, &si, &pi))
        return 0;
    CHandle thread(pi.hThread), process(pi.hProcess);
    WaitForSingleObject(process, INFINITE);
    return 1;
}

// "C:\\Windows\\System32" and "dir" give C:\Windows\System32\cmd.exe /C "dir". A line of 520
// characters or more comes back empty.
CString CSystem32::ComposeDosCommand(const CString& systemDir, const CString& command)
{
    CString line = systemDir + "\\cmd.exe" + " /C" + " \"" + command + "\"";
    if (line.GetLength() >= kNodePathBuffer) return CString();
    return line;
}

// Returns 1 once a line could be composed, whatever ExecuteCommand reports.
int CSystem32::ExecuteDosCommand(CString command)
{
    char dir[MAX_PATH] = {};
    GetSystemDirectoryA(dir, MAX_PATH);
    CString line = ComposeDosCommand(dir, command);
    if (line.IsEmpty()) return 0;
    ExecuteCommand(line);
    return 1;
}

// family is left as it was for an unknown platform. The result is 0 only for a record that is not
// extended and whose product type cannot be read from the registry.
int CSystem32::DescribeOS(const COSVersionRecord& version, COSLookups& lookups, CString& name, CString& detail,
                          OPERATESYSTEM& family)
{
    const OSVERSIONINFOEXA& v = version.info;
    name.Empty();
    detail.Empty();

    switch (v.dwPlatformId) {
    case VER_PLATFORM_WIN32s:
        name = "Microsoft Win32s\n";
        family = OS_WIN32S;
        break;

    case VER_PLATFORM_WIN32_WINDOWS:
        if (v.dwMajorVersion == 4 && v.dwMinorVersion == 0) {
            name = "Microsoft Windows 95 ";
            family = OS_WIN95;
            // The second character of the service-pack text marks OSR2 when it is 'B' or 'C'.
            if (v.szCSDVersion[1] == 'C' || v.szCSDVersion[1] == 'B') name += "OSR2 ";
        }
        if (v.dwMajorVersion == 4 && v.dwMinorVersion == 10) {
            name = "Microsoft Windows 98 ";
            family = OS_WIN98;
            if (v.szCSDVersion[1] == 'A') detail = "SE ";
        }
        if (v.dwMajorVersion == 4 && v.dwMinorVersion == 90) {
            name = "Microsoft Windows Millennium Edition\n";
            family = OS_WINME;
        }
        break;

    case VER_PLATFORM_WIN32_NT: {
        const DWORD major = v.dwMajorVersion, minor = v.dwMinorVersion;
        // Only the low 16 bits of the build number are used, both for naming and for the detail
        // text.
        const DWORD build16 = v.dwBuildNumber & 0xFFFF;
        // Only an extended record carries a product type, so without one a system is never named
        // as a server.
        const bool server = version.extended &&
                            (v.wProductType == VER_NT_SERVER || v.wProductType == VER_NT_DOMAIN_CONTROLLER);
        // Every system from Vista on keeps Vista's family: what the tweaks, the scan and the skins do
        // there was decided for that family, and only the name tells the later systems apart.
        if (major >= 6) { name = NameFromVistaOn(major, minor, build16, server); family = OS_VISTA; }
        if (major == 5 && minor == 2) { name = "Microsoft Windows Server 2003 "; family = OS_WIN2003; }
        if (major == 5 && minor == 1) { name = "Microsoft Windows XP "; family = OS_WINXP; }
        if (major == 5 && minor == 0) { name = "Microsoft Windows 2000 "; family = OS_WIN2000; }
        // The version tests exclude each other, so exactly one name is set: 5.1 gives "Windows XP
        // ", and 4.0 or lower gives "Windows NT ".
        if (major <= 4) { name = "Microsoft Windows NT "; family = OS_WINNT; }

        if (version.extended) {
            const WORD suite = v.wSuiteMask;
            if (major >= 6) {
                name += EditionFromVistaOn(major, minor, server, v.wProductType, suite);
            } else if (v.wProductType == VER_NT_WORKSTATION) {
                if (major == 4) name += "Workstation 4.0 ";
                else if (suite & VER_SUITE_PERSONAL) name += "Home Edition ";
                else name += "Professional ";
            } else if (v.wProductType == VER_NT_SERVER || v.wProductType == VER_NT_DOMAIN_CONTROLLER) {
                if (major == 5 && minor == 2) {
                    if (suite & VER_SUITE_DATACENTER) name += "Datacenter Edition ";
                    else if (suite & VER_SUITE_ENTERPRISE) name += "Enterprise Edition ";
                    else if (suite == VER_SUITE_BLADE) name += "Web Edition ";
                    else name += "Standard Edition ";
                } else if (major == 5 && minor == 0) {
                    if (suite & VER_SUITE_DATACENTER) name += "Datacenter Server ";
                    else if (suite & VER_SUITE_ENTERPRISE) name += "Advanced Server ";
                    else name += "Server ";
                } else {
                    if (suite & VER_SUITE_ENTERPRISE) name += "Server 4.0, Enterprise Edition ";
                    else name += "Server 4.0 ";
                }
            }
        } else {
            // A record that is not extended takes its role from the registry's product type; an
            // unrecognised type adds only the number, as in "Microsoft Windows NT 4.0 ".
            CString type;
            if (!lookups.ReadProductType(type)) return 0;
            if (type.CompareNoCase("WINNT") == 0) name += "Workstation ";
            if (type.CompareNoCase("LANMANNT") == 0) name += "Server ";
            if (type.CompareNoCase("SERVERNT") == 0) name += "Advanced Server ";
            name.AppendFormat("%d.%d ", static_cast<int>(major), static_cast<int>(minor));
        }
        // version.wow64 is set by ReadTrueOSVersion when the process runs under WOW64.
        if (version.wow64) name += "64 bits ";

        const int build = static_cast<int>(v.dwBuildNumber & 0xFFFF);
        // "Service Pack 6" becomes "Service Pack 6a" when lookups reports the hotfix key; every
        // other text is copied as reported.
        if (major == 4 && lstrcmpiA(v.szCSDVersion, "Service Pack 6") == 0) {
            if (lookups.HasQ246009()) detail.Format("Service Pack 6a (Build %d)\n", build);
            else detail.Format("%s (Build %d)\n", v.szCSDVersion, build);
        } else {
            detail.Format("%s (Build %d)\n", v.szCSDVersion, build);
        }
        break;
    }

    default:
        break;
    }
    return 1;
}

int CSystem32::GetStatusInfo_OS(CString& name, CString& detail, OPERATESYSTEM& family)
{
    COSVersionRecord version;
    version.info.dwOSVersionInfoSize = sizeof(OSVERSIONINFOEXA);
    // The extended size is tried first; a system that refuses it is asked again for the plain
    // record, which is then marked as not extended.
    if (!GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&version.info))) {
        std::memset(&version.info, 0, sizeof version.info);
        version.info.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
        if (!GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&version.info))) return 0;
        version.extended = false;
    }
    // The result is ignored: if RtlGetVersion cannot be used, the GetVersionExA values stand.
    ReadTrueOSVersion(version);
    CSystemOSLookups lookups;
    return DescribeOS(version, lookups, name, detail, family);
}

// The numbers are copied as they are. The service-pack text is converted to the ANSI code page,
// and a failed conversion leaves it empty. Suite, product type and service-pack numbers are
// copied, and the record marked extended, only when the source record has the extended size;
// otherwise the earlier values stay.
void ApplyTrueOSVersion(COSVersionRecord& version, const OSVERSIONINFOEXW& truth)
{
    OSVERSIONINFOEXA& v = version.info;
    v.dwMajorVersion = truth.dwMajorVersion;
    v.dwMinorVersion = truth.dwMinorVersion;
    v.dwBuildNumber = truth.dwBuildNumber;
    v.dwPlatformId = truth.dwPlatformId;
    char csd[sizeof v.szCSDVersion] = {};
    if (WideCharToMultiByte(CP_ACP, 0, truth.szCSDVersion, -1, csd, sizeof csd, nullptr, nullptr) == 0)
        csd[0] = 0;
    // Guarantees a terminator even when the conversion filled the whole buffer.
    csd[sizeof csd - 1] = 0;
    std::memcpy(v.szCSDVersion, csd, sizeof csd);
    if (truth.dwOSVersionInfoSize >= sizeof(OSVERSIONINFOEXW)) {
        v.wServicePackMajor = truth.wServicePackMajor;
        v.wServicePackMinor = truth.wServicePackMinor;
        v.wSuiteMask = truth.wSuiteMask;
        v.wProductType = truth.wProductType;
        version.extended = true;
    }
}

bool ReadTrueOSVersion(COSVersionRecord& version)
{
    typedef LONG(WINAPI * RtlGetVersionFn)(OSVERSIONINFOEXW*);
    typedef BOOL(WINAPI * IsWow64ProcessFn)(HANDLE, BOOL*);
    // Both modules are in every process that can run this code; nothing is loaded here.
    const RtlGetVersionFn rtlGetVersion = GetSystemProc<RtlGetVersionFn>(GetModuleHandleA("ntdll.dll"), "RtlGetVersion");
    const IsWow64ProcessFn isWow64 =
        GetSystemProc<IsWow64ProcessFn>(GetModuleHandleA("kernel32.dll"), "IsWow64Process");
    BOOL wow64 = FALSE;
    // wow64 is worked out before RtlGetVersion is checked, so it holds even when RtlGetVersion is
    // missing and false is returned.
    version.wow64 = isWow64 && isWow64(GetCurrentProcess(), &wow64) && wow64;
    if (!rtlGetVersion) return false;
    OSVERSIONINFOEXW truth;
    std::memset(&truth, 0, sizeof truth);
    truth.dwOSVersionInfoSize = sizeof truth;
    // RtlGetVersion returns zero on success.
    if (rtlGetVersion(&truth) != 0) {
        // A system that knows only the plain record refuses the extended one.
        std::memset(&truth, 0, sizeof truth);
        truth.dwOSVersionInfoSize = sizeof(OSVERSIONINFOW);
        if (rtlGetVersion(&truth) != 0) return false;
    }
    ApplyTrueOSVersion(version, truth);
    return true;
}

// Returns 1 once the library loads, even if DllGetVersion is missing or fails; text is then left
// unchanged.
int CSystem32::GetStatusInfo_IE(CString& text)
{
    HMODULE lib = LoadSystemLibrary("shdocvw.dll");
    if (!lib) {
        text = "Cannot extract version number of Internet Explorer";
        return 0;
    }
    typedef HRESULT(CALLBACK * DllGetVersionProc)(DLLVERSIONINFO*);
    DllGetVersionProc getVersion = GetSystemProc<DllGetVersionProc>(lib, "DllGetVersion");
    if (getVersion) {
        DLLVERSIONINFO info;
        std::memset(&info, 0, sizeof info);
        info.cbSize = sizeof info;
        if (SUCCEEDED(getVersion(&info)))
            text.Format("Internet Explorer %ld.%ld (Build %ld)", static_cast<long>(info.dwMajorVersion),
                        static_cast<long>(info.dwMinorVersion), static_cast<long>(info.dwBuildNumber));
    }
    FreeLibrary(lib);
    return 1;
}

int CSystem32::GetStatusInfo_IP(CString& text)
{
    // Winsock is loaded for this report only, not with the program.
    typedef int(WSAAPI * StartupFn)(WORD, LPWSADATA);
    typedef int(WSAAPI * CleanupFn)();
    typedef int(WSAAPI * HostNameFn)(char*, int);
    typedef hostent*(WSAAPI * HostByNameFn)(const char*);
    typedef char*(WSAAPI * NtoaFn)(in_addr);
    HMODULE ws = LoadSystemLibrary("ws2_32.dll");
    StartupFn startup = GetSystemProc<StartupFn>(ws, "WSAStartup");
    CleanupFn cleanup = GetSystemProc<CleanupFn>(ws, "WSACleanup");
    HostNameFn hostName = GetSystemProc<HostNameFn>(ws, "gethostname");
    HostByNameFn hostByName = GetSystemProc<HostByNameFn>(ws, "gethostbyname");
    NtoaFn ntoa = GetSystemProc<NtoaFn>(ws, "inet_ntoa");
    WSADATA data;
    // Any missing export or a failed startup frees the library and returns 0; after a successful
    // startup, cleanup always runs.
    if (!startup || !cleanup || !hostName || !hostByName || !ntoa || startup(MAKEWORD(2, 0), &data) != 0) {
        if (ws) FreeLibrary(ws);
        return 0;
    }
    // Only 255 bytes are offered, so the zeroed last byte always ends the host name.
    char host[256] = {};
    if (hostName(host, 255) == 0) {
        hostent* he = hostByName(host);
        if (he && he->h_addr_list && he->h_addr_list[0]) {
            in_addr addr;
            // Only the first address is reported, copied as an in_addr and formatted by inet_ntoa.
            std::memcpy(&addr, he->h_addr_list[0], sizeof addr);
            text = ntoa(addr);
        }
    }
    cleanup();
    FreeLibrary(ws);
    return 1;
}

void CSystem32::LoadWebPage(const char* url, int showCommand)
{
    // The URL is copied into page before the thread starts, so the caller's buffer may go away at
    // once. A thread that fails to start is not reported.
    if (!url || std::strlen(url) >= kWebPageUrl) return;
    // The shell may take its time to find the browser: the page opens on a thread of its own, which
    // the caller does not wait for.
    const std::string page(url);
    CThread opener;
    if (opener.Start([page, showCommand](CStopToken&) {
            ShellExecuteA(GetDesktopWindow(), "open", page.c_str(), nullptr, nullptr, showCommand);
        }))
        opener.Detach();
}
