#include "registry_tree.h"
#include "fw/handles.h"

#include <vector>

namespace {

typedef LONG(WINAPI* NtDeleteKeyFn)(HANDLE);
typedef ULONG(WINAPI* RtlNtStatusToDosErrorFn)(LONG);

// Key names are at most 255 characters.
const DWORD kKeyNameChars = 256;

struct CNtCalls {
    NtDeleteKeyFn deleteKey = nullptr;
    RtlNtStatusToDosErrorFn toDosError = nullptr;
    CNtCalls()
    {
        HMODULE ntdll = GetModuleHandleA("ntdll.dll");
        if (!ntdll) return;
        deleteKey = reinterpret_cast<NtDeleteKeyFn>(GetProcAddress(ntdll, "NtDeleteKey"));
        toDosError = reinterpret_cast<RtlNtStatusToDosErrorFn>(GetProcAddress(ntdll, "RtlNtStatusToDosError"));
    }
};

const CNtCalls& NtCalls()
{
    static const CNtCalls calls;
    return calls;
}

bool IsBlankPath(const std::wstring& path)
{
    for (wchar_t c : path) {
        if (c != L'\\') return false;
    }
    return true;
}

void Fail(CRegTreeReport& report, const std::wstring& path, long error)
{
    if (report.failed == 0) {
        report.firstFailedPath = path;
        report.firstError = error;
    }
    ++report.failed;
}

bool IsLinkKey(HKEY key)
{
    DWORD type = REG_NONE;
    return RegQueryValueExW(key, L"SymbolicLinkValue", nullptr, &type, nullptr, nullptr) == ERROR_SUCCESS &&
           type == REG_LINK;
}

// Deletes parent\name with everything below it; path is the root-relative path for the report.
bool DeleteKey(CRegTreeCalls& calls, HKEY parent, const std::wstring& name, const std::wstring& path,
               CRegTreeReport& report)
{
    HKEY key = nullptr;
    long rc = calls.Open(parent, name, key);
    if (rc == ERROR_FILE_NOT_FOUND) return true;
    if (rc != ERROR_SUCCESS) {
        Fail(report, path, rc);
        return false;
    }

    const bool link = calls.IsLink(key);
    bool childrenGone = true;
    if (!link) {
        // Deleting the child at an index brings the next one to it; a child that cannot be deleted
        // is stepped over, and one that comes back after its deletion was reported is too, so the
        // loop always ends.
        DWORD index = 0;
        std::wstring lastDeleted;
        for (;;) {
            std::wstring child;
            rc = calls.EnumChild(key, index, child);
            if (rc == ERROR_NO_MORE_ITEMS) break;
            if (rc != ERROR_SUCCESS) {
                Fail(report, path, rc);
                childrenGone = false;
                break;
            }
            std::wstring childPath = path + L"\\" + child;
            if (child.empty() || child == lastDeleted) {
                Fail(report, childPath, ERROR_ACCESS_DENIED);
                childrenGone = false;
                lastDeleted.clear();
                ++index;
                continue;
            }
            if (DeleteKey(calls, key, child, childPath, report)) {
                lastDeleted = child;
            } else {
                childrenGone = false;
                lastDeleted.clear();
                ++index;
            }
        }
    }

    if (!childrenGone) {
        // The key stays because something below it stays.
        ++report.failed;
        calls.Close(key);
        return false;
    }
    rc = calls.Delete(key, parent, name, link);
    calls.Close(key);
    if (rc != ERROR_SUCCESS && rc != ERROR_FILE_NOT_FOUND) {
        Fail(report, path, rc);
        return false;
    }
    ++report.deleted;
    if (link) ++report.linksRemoved;
    return true;
}

bool KeyExistsA(HKEY root, const char* path)
{
    CRegKey key;
    return key.Open(root, path, KEY_READ) == ERROR_SUCCESS;
}

// Opens the key itself, not what it links to. The owner takes the key only when the call worked:
// what a failed call leaves in its out value is no key.
LONG OpenOwnKey(HKEY root, const wchar_t* path, CRegKey& key)
{
    HKEY h = nullptr;
    const LONG rc = RegOpenKeyExW(root, path, REG_OPTION_OPEN_LINK, KEY_QUERY_VALUE, &h);
    if (rc == ERROR_SUCCESS) key.Attach(h);
    return rc;
}

}  // namespace

long CRegTreeCalls::Open(HKEY parent, const std::wstring& name, HKEY& key)
{
    return RegOpenKeyExW(parent, name.c_str(), REG_OPTION_OPEN_LINK, KEY_READ | DELETE, &key);
}

long CRegTreeCalls::EnumChild(HKEY key, DWORD index, std::wstring& name)
{
    wchar_t buffer[kKeyNameChars];
    DWORD len = kKeyNameChars;
    LONG rc = RegEnumKeyExW(key, index, buffer, &len, nullptr, nullptr, nullptr, nullptr);
    if (rc == ERROR_SUCCESS) name.assign(buffer, len);
    return rc;
}

bool CRegTreeCalls::IsLink(HKEY key) { return IsLinkKey(key); }

// NtDeleteKey works on the handle itself, so a link opened with REG_OPTION_OPEN_LINK goes as the
// link and nothing is looked up again by name.
long CRegTreeCalls::Delete(HKEY key, HKEY parent, const std::wstring& name, bool link)
{
    const CNtCalls& nt = NtCalls();
    if (nt.deleteKey) {
        LONG status = nt.deleteKey(key);
        if (status == 0) return ERROR_SUCCESS;
        return nt.toDosError ? static_cast<long>(nt.toDosError(status)) : ERROR_ACCESS_DENIED;
    }
    // Deleting by name would follow a link into its target.
    if (link) return ERROR_NOT_SUPPORTED;
    return RegDeleteKeyW(parent, name.c_str());
}

void CRegTreeCalls::Close(HKEY key) { CRegKey(key).Close(); }

int CRegistryTree::DeleteTree(HKEY root, const wchar_t* keyPath, CRegTreeReport* report, CRegTreeCalls* calls)
{
    CRegTreeCalls real;
    CRegTreeCalls& c = calls ? *calls : real;
    CRegTreeReport local;
    CRegTreeReport& r = report ? *report : local;
    r = CRegTreeReport();
    if (!keyPath) return 0;
    std::wstring path(keyPath);
    if (IsBlankPath(path)) return 0;
    while (!path.empty() && path.back() == L'\\') path.pop_back();

    CRegKey probe;
    const LONG rc = OpenOwnKey(root, path.c_str(), probe);
    if (rc == ERROR_CALL_NOT_IMPLEMENTED) {
        // Windows 9x has neither the wide registry calls nor links, and its RegDeleteKeyA removes a
        // whole subtree by itself.
        int n = WideCharToMultiByte(CP_ACP, 0, path.c_str(), -1, nullptr, 0, nullptr, nullptr);
        std::vector<char> ansi(n > 0 ? n : 1);
        WideCharToMultiByte(CP_ACP, 0, path.c_str(), -1, ansi.data(), n, nullptr, nullptr);
        RegDeleteKeyA(root, ansi.data());
        if (!KeyExistsA(root, ansi.data())) return 1;
        Fail(r, path, ERROR_ACCESS_DENIED);
        return 0;
    }
    probe.Close();  // the walk below deletes this key: no handle of ours stays on it
    return DeleteKey(c, root, path, path, r) ? 1 : 0;
}

int CRegistryTree::DeleteTree(HKEY root, const char* keyPath, CRegTreeReport* report, CRegTreeCalls* calls)
{
    if (!keyPath) return 0;
    int n = MultiByteToWideChar(CP_ACP, 0, keyPath, -1, nullptr, 0);
    if (n <= 0) return 0;
    std::vector<wchar_t> wide(n);
    MultiByteToWideChar(CP_ACP, 0, keyPath, -1, wide.data(), n);
    return DeleteTree(root, wide.data(), report, calls);
}

bool CRegistryTree::IsLink(HKEY root, const wchar_t* keyPath)
{
    CRegKey key;
    if (!keyPath || OpenOwnKey(root, keyPath, key) != ERROR_SUCCESS) return false;
    return IsLinkKey(key);
}
