// CSystem32: the registry and system access layer through which the whole program reaches the
// registry and a few system services. Every operation is static, keeps no state and is safe from
// any thread.
//
// Contract of the reads (one test row proves each):
//  - int/long reads return 1 and the value when the data is an integer by DecodeRegistryInteger
//    (registry_integer.h): 1 to 4 bytes of a binary or DWORD value, zero-extended (never keeping the
//    caller's old high bytes); REG_SZ or REG_EXPAND_SZ text holding a decimal number, with optional
//    surrounding blanks and sign, within -2147483648..2147483647 ("10" reads 10).
//  - int/long reads that fail (key or value missing, no access, no data or more than 4 bytes, text
//    that is not such a number, text over 256 bytes, REG_MULTI_SZ) return 0 and store -1 into the
//    out value, so -1 stays the "missing" value of the tweaks and the options;
//  - string reads that fail (same causes, or data longer than 256 bytes) return 0 and leave the out
//    string as it was.
// Every key these operations open or create is opened with KEY_ALL_ACCESS and closed before they
// return, so a key the user may read but not write reads as missing.
// Writes (set, delete value, create key) that fail leave the system's error code in the thread's
// last error (GetLastError), so that a caller can tell a refused write (ERROR_ACCESS_DENIED) from
// one that had nothing to do (a value to delete that is not there, ERROR_FILE_NOT_FOUND); a
// successful write leaves ERROR_SUCCESS there. A text too long to write gives ERROR_INVALID_DATA.
// Input longer than the fixed buffers (a text of 256 characters or more to write, a URL of 260 or
// more, a key path beyond 520 characters, a command line beyond 520) is refused with 0.
#pragma once

#include "core_api.h"
#include "fw/cstring.h"

enum OPERATESYSTEM {
    OS_WIN95 = 1,
    OS_WIN98 = 2,
    OS_WINME = 3,
    OS_WINNT = 4,
    OS_WIN2000 = 5,
    OS_WINXP = 6,
    OS_WIN2003 = 7,
    OS_VISTA = 8,
    OS_WIN32S = 9,
};

// What GetStatusInfo_OS needs of the version query, apart from the query itself.
struct COSVersionRecord {
    OSVERSIONINFOEXA info{};      // the fields of the plain record are always meaningful
    bool extended = true;         // false: only the plain record could be read
    bool wow64 = false;           // a 32-bit program on 64-bit Windows ("64 bits" in the name)
};

// The running system's true version into the record: RtlGetVersion where ntdll has it (it is not
// bent by the compatibility rules that make GetVersionEx report an older Windows to a program that
// does not declare the newer one), and whether the program runs under WOW64. Both are looked up at
// run time, so the program still starts where they are missing (9x, NT 4.0); the record is then
// left as GetVersionEx filled it. Returns whether RtlGetVersion answered.
VLT_CORE_API bool ReadTrueOSVersion(COSVersionRecord& version);
// The part of ReadTrueOSVersion that is not a system call: an RTL_OSVERSIONINFOEXW record (its size
// field says whether the extended fields are there) copied into the record, the service-pack text
// converted to the ANSI code page.
VLT_CORE_API void ApplyTrueOSVersion(COSVersionRecord& version, const OSVERSIONINFOEXW& truth);

// The two registry look-ups that GetStatusInfo_OS makes, behind a seam so the description can be
// computed for any version record.
class VLT_CORE_API COSLookups {
public:
    virtual ~COSLookups() = default;
    // "ProductType" of SYSTEM\CurrentControlSet\Control\ProductOptions; false when the key does not
    // open, the read fails or the data is longer than 80 bytes.
    virtual bool ReadProductType(CString& type);
    // Whether SOFTWARE\Microsoft\Windows NT\CurrentVersion\Hotfix\Q246009 exists.
    virtual bool HasQ246009();
};

class VLT_CORE_API CSystem32 {
public:
    CSystem32() {}
    ~CSystem32() {}

    // Registry values. Arguments: key path, value name, value, root.
    static int SetRegistryValue(const char* keyPath, CString valueName, int value, HKEY root);
    static int SetRegistryValue(const char* keyPath, CString valueName, long value, HKEY root);
    static int SetRegistryValue(const char* keyPath, CString valueName, CString value, HKEY root);
    static int GetRegistryValue(const char* keyPath, CString valueName, int& value, HKEY root);
    static int GetRegistryValue(const char* keyPath, CString valueName, long& value, HKEY root);
    static int GetRegistryValue(const char* keyPath, CString valueName, CString& value, HKEY root);
    static int IsExistRegistryValue(const char* keyPath, CString valueName, HKEY root);
    static int DeleteRegistryValue(const char* keyPath, CString valueName, HKEY root);

    // Registry keys.
    static int CreateRegistryKey(const char* keyPath, HKEY root);
    static int IsExistRegistryKey(const char* keyPath, HKEY root);
    // Key deletion goes through the registry tree deleter (registry_tree.h): it ends on any key
    // name, removes a registry link as the link and never what it points at, and leaves a key it may
    // not delete whole. 1 when the key and everything below it are gone (a missing key counts as
    // gone), 0 when something stays; an empty key path names the root and is refused with 0.
    static int DeleteRegistryKey(const char* keyPath, HKEY root);
    static int RegDelNode(HKEY root, const char* keyPath);
    // path is a writable buffer of at least 520 characters; it comes back as it was, less a
    // trailing backslash.
    static int RegDelNodeRecurse(HKEY root, char* path);

    // System services.
    static int GetSpecialFolderPath(CString& path, unsigned int csidl);
    static int ExecuteCommand(CString commandLine);
    static int ExecuteDosCommand(CString command);
    static int GetStatusInfo_OS(CString& name, CString& detail, OPERATESYSTEM& family);
    static int GetStatusInfo_IE(CString& text);
    static int GetStatusInfo_IP(CString& text);
    static void LoadWebPage(const char* url, int showCommand);

    // The description of a version record, without querying the system (GetStatusInfo_OS uses it).
    static int DescribeOS(const COSVersionRecord& version, COSLookups& lookups, CString& name, CString& detail,
                          OPERATESYSTEM& family);
    // The command line ExecuteDosCommand runs: "<system>\cmd.exe /C \"command\"", or "" when too long.
    static CString ComposeDosCommand(const CString& systemDir, const CString& command);
};
