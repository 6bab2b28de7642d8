/*
 * Finds, measures and empties the junk targets. The recycle bin goes through the shell; the folder
 * targets are walked with CFileTree. A target's folder starts from a CSIDL (JunkTargetCsidl) and
 * is trimmed and extended by JunkTargetFolderFrom. Folder() then refuses it when JunkGuardFor
 * finds a drive or share root, a guarded folder, or a folder that holds one. Walks go through
 * CCancellableSystem, so setting m_cancel ends them early. Run cleans the ticked targets in order,
 * reporting stages and one report per target through CJunkProgress; the Junk* text functions turn
 * reports into lines from string table patterns filled by Fill.
 */
#include "junk_cleaner.h"
#include "resource.h"
#include "system32.h"

#include "fw/clock.h"

#include <shellapi.h>
#include <shlobj.h>

#include <cwchar>

namespace {

// The folder targets that start from the profile, and what they add to it.
const wchar_t* const kLocalTempTail = L"\\Local Settings\\Temp";
// JunkTargetFolderFrom appends this tail to the profile folder, which has had its trailing
// backslashes removed.
const wchar_t* const kInternetTempTail = L"\\Local Settings\\Temporary Internet Files";
const wchar_t* const kProfileListKey = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList";
// The pause between progress steps is waited in slices, so a cancelled run ends soon.
const DWORD kPauseSliceMs = 250;

// A range test on target numbers: every target from JUNK_WINDOWS_TEMP to JUNK_INTERNET_TEMP counts
// as a folder target, and those without a tail use their CSIDL folder as it is.
bool IsFolderTarget(int target) { return target >= JUNK_WINDOWS_TEMP && target <= JUNK_INTERNET_TEMP; }

// Windows 9x has the 8-bit calls only (its wide ones are stubs); its names are 8-bit anyway.
bool IsWindows9x() { return (GetVersion() & 0x80000000u) != 0; }

std::wstring WithoutTrailingBackslash(std::wstring path)
{
    // "C:\" keeps its backslash: without it, it would name the drive's current folder.
    while (path.size() > 3 && path.back() == L'\\') path.pop_back();
    return path;
}

std::wstring Widen(const CString& text)
{
    // With a length of -1, the first call counts the terminator, so the final resize drops it. A
    // failed conversion gives an empty string.
    int n = MultiByteToWideChar(CP_ACP, 0, text.GetString(), -1, nullptr, 0);
    if (n <= 0) return std::wstring();
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.GetString(), -1, &wide[0], n);
    wide.resize(static_cast<size_t>(n - 1));
    return wide;
}

CString Narrow(const std::wstring& text)
{
    // n is at most 1 for an empty input (only the terminator) and 0 on failure; both give an empty
    // CString. Characters the ANSI code page lacks are replaced by its default character.
    int n = WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1) return CString();
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, &out[0], n, nullptr, nullptr);
    out.resize(static_cast<size_t>(n - 1));
    return CString(out);
}

// The file system of a run that can be stopped: once cancel is set, every call fails with
// ERROR_CANCELLED, so the walk ends after the entry it is on (each remaining one is reported). What
// is open is still closed.
class CCancellableSystem : public CFileTreeSystem {
public:
    // cancel may be null, which means the walk is never stopped.
    CCancellableSystem(CFileTreeSystem& inner, const std::atomic<bool>* cancel) : m_inner(inner), m_cancel(cancel) {}
    DWORD Query(const std::wstring& path, CFileTreeEntry& entry) override
    {
        return Stopped() ? ERROR_CANCELLED : m_inner.Query(path, entry);
    }
    DWORD OpenPath(const std::wstring& path, bool folder, FileTreeAccess access, FileTreeNode& node,
                   CFileTreeOpened& self) override
    {
        return Stopped() ? ERROR_CANCELLED : m_inner.OpenPath(path, folder, access, node, self);
    }
    DWORD Open(FileTreeNode parent, const std::wstring& name, bool folder, FileTreeAccess access, FileTreeNode& node,
               CFileTreeOpened& self) override
    {
        return Stopped() ? ERROR_CANCELLED : m_inner.Open(parent, name, folder, access, node, self);
    }
    DWORD List(FileTreeNode folder, std::vector<CFileTreeEntry>& entries) override
    {
        return Stopped() ? ERROR_CANCELLED : m_inner.List(folder, entries);
    }
    DWORD SetAttributes(FileTreeNode node, DWORD attributes) override
    {
        return Stopped() ? ERROR_CANCELLED : m_inner.SetAttributes(node, attributes);
    }
    DWORD Remove(FileTreeNode node) override { return Stopped() ? ERROR_CANCELLED : m_inner.Remove(node); }
    void Close(FileTreeNode node) override { m_inner.Close(node); }

private:
    // Loaded on every call, so a stop set from the page's thread takes effect at the next file
    // system call.
    bool Stopped() const { return m_cancel && m_cancel->load(); }
    CFileTreeSystem& m_inner;
    const std::atomic<bool>* m_cancel;
};

// Each failed path is narrowed to 8-bit for the report; its error code is kept as it is.
void CopyFailures(const CFileTreeReport& from, CJunkTargetReport& to)
{
    for (const CFileTreeFailure& f : from.failures) {
        CJunkFailure j;
        j.path = Narrow(f.path);
        j.error = f.error;
        to.failures.push_back(j);
    }
}

CString Fill(UINT id, const char* a = "", const char* b = "", const char* c = "", const char* d = "",
             const char* e = "", const char* f = "")
{
    // The string table's texts carry %1…%6 for their values, in any order.
    CString pattern = LoadStringText(id);
    const char* values[6] = {a, b, c, d, e, f};
    CString out;
    for (int i = 0; i < pattern.GetLength(); ++i) {
        char ch = pattern[i];
        // A % not followed by 1 to 6 is copied as it is. For example, "%1 (%3)" with a = "C" and c
        // = "5" gives "C (5)", and a %4 with no fourth value becomes empty.
        if (ch == '%' && i + 1 < pattern.GetLength() && pattern[i + 1] >= '1' && pattern[i + 1] <= '6') {
            out += values[pattern[i + 1] - '1'];
            ++i;
        } else {
            out += ch;
        }
    }
    return out;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Target folders

int JunkTargetCsidl(int target)
{
    // The local temp and internet temp folders both start from the profile. The recycle bin and
    // any other number give -1, which TargetFolder treats as having no folder.
    switch (target) {
    case JUNK_WINDOWS_TEMP: return CSIDL_WINDOWS;           // 0x24
    case JUNK_RECENT_DOCUMENTS: return CSIDL_RECENT;        // 8
    case JUNK_COOKIES: return CSIDL_COOKIES;                // 0x21
    case JUNK_HISTORY: return CSIDL_HISTORY;                // 0x22
    case JUNK_LOCAL_TEMP:
    case JUNK_INTERNET_TEMP: return CSIDL_PROFILE;          // 0x28
    default: return -1;
    }
}

std::wstring JunkWindowsTempFolder(const std::wstring& windowsFolder)
{
    const size_t slash = windowsFolder.rfind(L'\\');
    if (slash == std::wstring::npos) return std::wstring();
    return windowsFolder.substr(0, slash + 1) + L"TEMP";
}

CString JunkWindowsTempFolder(const CString& windowsFolder) { return Narrow(JunkWindowsTempFolder(Widen(windowsFolder))); }

std::wstring JunkTargetFolderFrom(int target, const std::wstring& baseFolder)
{
    // Empty for the recycle bin, for numbers outside the folder range, and for an empty base.
    if (!IsFolderTarget(target) || baseFolder.empty()) return std::wstring();
    switch (target) {
    case JUNK_WINDOWS_TEMP: return JunkWindowsTempFolder(baseFolder);
    case JUNK_LOCAL_TEMP: return baseFolder + kLocalTempTail;
    case JUNK_INTERNET_TEMP: return baseFolder + kInternetTempTail;
    // Recent documents, cookies and history are emptied in their CSIDL folder itself.
    default: return baseFolder;
    }
}

CString JunkTargetFolderFrom(int target, const CString& baseFolder)
{
    // The 8-bit form converts to wide, takes the same path, and converts back.
    return Narrow(JunkTargetFolderFrom(target, Widen(baseFolder)));
}

// ---------------------------------------------------------------------------------------------
// Guarded folders

std::wstring JunkComparablePath(const std::wstring& path)
{
    std::wstring volume;
    std::vector<std::wstring> written;
    if (!CFileTree::SplitPath(path, volume, written)) return std::wstring();
    // A share's server and share name are not parts ".." can take back.
    const size_t fixedParts = volume == L"\\" ? 2 : 0;
    // For a share, the volume is "\" and the first two written parts are server and share; fewer
    // than two cannot name a share.
    if (written.size() < fixedParts) return std::wstring();
    std::vector<std::wstring> parts;
    for (const std::wstring& part : written) {
        if (part == L".") continue;
        // A ".." removes only parts above the fixed ones, so it can never climb out of the volume:
        // c:\Temp\.\a\..\b becomes C:\TEMP\B.
        if (part == L"..") {
            if (parts.size() > fixedParts) parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    std::wstring out = volume;
    for (const std::wstring& part : parts) out += L"\\" + part;
    // The file system's case rule; where the call is missing (Windows 9x), ASCII letters.
    std::vector<wchar_t> upper(out.begin(), out.end());
    // CharUpperBuffW returns how many characters it processed; a smaller count, as from a stub,
    // falls back to ASCII-only uppercasing.
    if (CharUpperBuffW(upper.data(), static_cast<DWORD>(upper.size())) == upper.size()) {
        out.assign(upper.begin(), upper.end());
    } else {
        for (wchar_t& c : out) {
            if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
        }
    }
    return out;
}

namespace {

// Whether a comparable path is a drive root ("C:") or a share root ("\\SERVER\SHARE").
bool IsComparableRoot(const std::wstring& p)
{
    // "C:" is a drive root. "\\SERVER\SHARE" is a share root because exactly one backslash follows
    // position 2; "\\SERVER" and "\\SERVER\SHARE\X" are not.
    if (p.size() == 2 && p[1] == L':') return true;
    if (p.compare(0, 2, L"\\\\") != 0) return false;
    const size_t share = p.find(L'\\', 2);
    return share != std::wstring::npos && p.find(L'\\', share + 1) == std::wstring::npos;
}

}  // namespace

CJunkGuardedFolder JunkGuardFor(const std::wstring& target, const std::vector<CJunkGuardedFolder>& guarded,
                                const std::function<std::wstring(const std::wstring&)>& longForm)
{
    // Both sides pass through the same long-form lookup and normalisation, so a short 8.3 name and
    // its long name compare equal.
    auto comparable = [&](const std::wstring& path) { return JunkComparablePath(longForm ? longForm(path) : path); };
    CJunkGuardedFolder hit;
    const std::wstring t = comparable(target);
    if (t.empty()) return hit;
    // A root is refused outright, and "C:" is reported as "C:\".
    if (IsComparableRoot(t)) {
        hit.kind = JUNKGUARD_DRIVE_ROOT;
        hit.path = t.size() == 2 ? t + L"\\" : t;
        return hit;
    }
    for (const CJunkGuardedFolder& g : guarded) {
        const std::wstring p = comparable(g.path);
        if (p.empty()) continue;
        // The target is the guarded folder, or the guarded folder lies below the target.
        if (p == t || (p.size() > t.size() && p.compare(0, t.size(), t) == 0 && p[t.size()] == L'\\')) return g;
    }
    return hit;
}

// ---------------------------------------------------------------------------------------------
// The system's folders, looked up wide

namespace {

// The signatures of calls looked up at run time, because the systems this supports may lack them.
typedef BOOL(WINAPI* SHGetSpecialFolderPathWFn)(HWND, LPWSTR, int, BOOL);
typedef DWORD(WINAPI* GetLongPathNameWFn)(LPCWSTR, LPWSTR, DWORD);

std::wstring ExpandWide(const std::wstring& text)
{
    // n counts the terminator; one extra character is slack. On any failure the text is returned
    // unexpanded.
    DWORD n = ExpandEnvironmentStringsW(text.c_str(), nullptr, 0);
    if (n == 0) return text;
    std::vector<wchar_t> out(n + 1);
    if (ExpandEnvironmentStringsW(text.c_str(), out.data(), n + 1) == 0) return text;
    return std::wstring(out.data());
}

// A string value of an open key, expanded; empty when absent.
std::wstring RegText(HKEY key, const wchar_t* name)
{
    // The first call only sizes the value. A missing value, a non-string type or an empty value
    // gives an empty string.
    DWORD type = 0, bytes = 0;
    if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ) || bytes == 0)
        return std::wstring();
    // Two extra zeroed characters keep the text terminated even if the value was stored without a
    // terminator.
    std::vector<wchar_t> data(bytes / sizeof(wchar_t) + 2, L'\0');
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &bytes) != ERROR_SUCCESS)
        return std::wstring();
    return ExpandWide(std::wstring(data.data()));
}

// The profiles folder and every profile the system lists (Windows NT).
void ProfileFolders(std::vector<CJunkGuardedFolder>& out)
{
    HKEY list = nullptr;
    // Without the ProfileList key, out is left unchanged.
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kProfileListKey, 0, KEY_READ, &list) != ERROR_SUCCESS) return;
    const std::wstring profiles = RegText(list, L"ProfilesDirectory");
    if (!profiles.empty()) {
        out.push_back({profiles, JUNKGUARD_PROFILES});
        // Windows XP names the shared profiles relative to the profiles folder.
        for (const wchar_t* name : {L"AllUsersProfile", L"DefaultUserProfile"}) {
            const std::wstring relative = RegText(list, name);
            if (!relative.empty()) out.push_back({profiles + L"\\" + relative, JUNKGUARD_PROFILE});
        }
    }
    // These values are read as full paths, not relative to the profiles folder.
    for (const wchar_t* name : {L"Default", L"Public"}) {
        const std::wstring path = RegText(list, name);
        if (!path.empty()) out.push_back({path, JUNKGUARD_PROFILE});
    }
    wchar_t sid[256];
    for (DWORD i = 0;; ++i) {
        // chars is reset on each pass because the call overwrites it with the length of the name
        // it returned.
        DWORD chars = 256;
        // The loop ends at the first error, which includes reaching the end of the list.
        if (RegEnumKeyExW(list, i, sid, &chars, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        HKEY user = nullptr;
        // A subkey that cannot be opened is skipped.
        if (RegOpenKeyExW(list, sid, 0, KEY_READ, &user) != ERROR_SUCCESS) continue;
        const std::wstring path = RegText(user, L"ProfileImagePath");
        if (!path.empty()) out.push_back({path, JUNKGUARD_PROFILE});
        RegCloseKey(user);
    }
    RegCloseKey(list);
}

std::wstring ProgramFolder()
{
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        // A return equal to the buffer size means the name was truncated, so the buffer is doubled
        // and the call repeated.
        DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) {
            // Windows 9x: the 8-bit name.
            char narrow[MAX_PATH] = "";
            if (!GetModuleFileNameA(nullptr, narrow, MAX_PATH)) return std::wstring();
            std::wstring wide = Widen(CString(narrow));
            return wide.substr(0, wide.rfind(L'\\'));
        }
        if (n < buffer.size()) {
            std::wstring path(buffer.data(), n);
            // The folder is the path up to the last backslash, without that backslash.
            return path.substr(0, path.rfind(L'\\'));
        }
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace

int CJunkFolders::GetSpecialFolderPath(std::wstring& path, unsigned int csidl)
{
    // Looked up once and kept for later calls; it is null when shell32 does not export the call.
    static const SHGetSpecialFolderPathWFn wide = reinterpret_cast<SHGetSpecialFolderPathWFn>(
        GetProcAddress(GetModuleHandleA("shell32.dll"), "SHGetSpecialFolderPathW"));
    // On Windows 9x, or without the wide call, the 8-bit lookup is used and its result widened.
    if (IsWindows9x() || !wide) {
        CString narrow;
        if (!CSystem32::GetSpecialFolderPath(narrow, csidl)) return 0;
        path = Widen(narrow);
        return 1;
    }
    wchar_t buffer[MAX_PATH] = L"";
    // FALSE asks the shell not to create the folder when it is missing.
    if (!wide(nullptr, buffer, static_cast<int>(csidl), FALSE)) return 0;
    path = buffer;
    return 1;
}

void CJunkFolders::GuardedFolders(std::vector<CJunkGuardedFolder>& folders)
{
    // Cleared first, so each call returns only this lookup.
    folders.clear();
    const struct {
        unsigned int csidl;
        int kind;
    } shell[] = {
        {CSIDL_WINDOWS, JUNKGUARD_WINDOWS},
        {CSIDL_SYSTEM, JUNKGUARD_SYSTEM},
        {CSIDL_PROGRAM_FILES, JUNKGUARD_PROGRAM_FILES},
        {CSIDL_PROGRAM_FILESX86, JUNKGUARD_PROGRAM_FILES},
        {CSIDL_PROGRAM_FILES_COMMON, JUNKGUARD_PROGRAM_FILES},
        {CSIDL_PROFILE, JUNKGUARD_PROFILE},
        {CSIDL_PERSONAL, JUNKGUARD_DOCUMENTS},
        {CSIDL_COMMON_DOCUMENTS, JUNKGUARD_DOCUMENTS},
        {CSIDL_DESKTOPDIRECTORY, JUNKGUARD_DESKTOP},
        {CSIDL_COMMON_DESKTOPDIRECTORY, JUNKGUARD_DESKTOP},
    };
    for (const auto& f : shell) {
        std::wstring path;
        // A CSIDL with no folder on this system is skipped.
        if (GetSpecialFolderPath(path, f.csidl) && !path.empty()) folders.push_back({path, f.kind});
    }
    wchar_t buffer[MAX_PATH];
    UINT n = GetWindowsDirectoryW(buffer, MAX_PATH);
    // The Windows and system folders are also added from the kernel's own calls, so they stay
    // guarded even if the shell lookup fails. A return of MAX_PATH or more means the buffer was
    // too small.
    if (n > 0 && n < MAX_PATH) folders.push_back({buffer, JUNKGUARD_WINDOWS});
    n = GetSystemDirectoryW(buffer, MAX_PATH);
    if (n > 0 && n < MAX_PATH) folders.push_back({buffer, JUNKGUARD_SYSTEM});
    // ProfileList is read only on Windows NT systems.
    if (!IsWindows9x()) ProfileFolders(folders);
    const std::wstring program = ProgramFolder();
    // The program's own folder is guarded too.
    if (!program.empty()) folders.push_back({program, JUNKGUARD_PROGRAM});
}

std::wstring CJunkFolders::LongForm(const std::wstring& path)
{
    static const GetLongPathNameWFn longName = reinterpret_cast<GetLongPathNameWFn>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetLongPathNameW"));
    // The path is returned unchanged when the call is missing, on Windows 9x, or when the path
    // cannot be resolved.
    if (!longName || IsWindows9x()) return path;
    DWORD n = longName(path.c_str(), nullptr, 0);
    if (n == 0) return path;
    std::vector<wchar_t> out(n + 1);
    n = longName(path.c_str(), out.data(), n + 1);
    // The second call returns the length without the terminator; a larger value means the path
    // changed between the two calls.
    if (n == 0 || n > out.size()) return path;
    return std::wstring(out.data(), n);
}

// ---------------------------------------------------------------------------------------------
// Texts

UINT JunkFailureReasonId(DWORD error)
{
    // Groups system errors into the report's reasons; 0 means no reason of its own, and
    // JunkFailureReason then falls back to showing the number.
    switch (error) {
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
        return IDS_JUNK_REASON_IN_USE;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
        return IDS_JUNK_REASON_ACCESS_DENIED;
    case ERROR_REPARSE_TAG_INVALID:
    case ERROR_REPARSE_ATTRIBUTE_CONFLICT:
        return IDS_JUNK_REASON_LINK;
    case ERROR_DIR_NOT_EMPTY:
        return IDS_JUNK_REASON_NOT_EMPTY;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return IDS_JUNK_REASON_GONE;
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_PARAMETER:
        return IDS_JUNK_REASON_BAD_NAME;
    case ERROR_CANCELLED:
        return IDS_JUNK_REASON_CANCELLED;
    case FILETREE_ERROR_REPLACED:
        return IDS_JUNK_REASON_REPLACED;
    case FILETREE_ERROR_SHARED_READONLY:
        return IDS_JUNK_REASON_SHARED_READONLY;
    default:
        return 0;
    }
}

CString JunkFailureReason(DWORD error)
{
    UINT id = JunkFailureReasonId(error);
    if (id) return LoadStringText(id);
    CString n;
    // Unknown errors are shown as a decimal number in the IDS_JUNK_REASON_OTHER text.
    n.Format("%lu", static_cast<unsigned long>(error));
    return Fill(IDS_JUNK_REASON_OTHER, n);
}

CString JunkGuardName(int kind)
{
    // Kinds 1…kJunkGuardKindCount map to consecutive string ids from IDS_JUNK_GUARD_FIRST; any
    // other kind gives an empty text.
    if (kind < 1 || kind > kJunkGuardKindCount) return CString();
    return LoadStringText(IDS_JUNK_GUARD_FIRST + static_cast<UINT>(kind - 1));
}

CString JunkTargetErrorText(const CJunkTargetReport& r)
{
    switch (r.error) {
    case JUNKERR_NO_FOLDER: return LoadStringText(IDS_JUNK_ERROR_NO_FOLDER);
    case JUNKERR_MISSING: return Fill(IDS_JUNK_ERROR_MISSING, r.folder);
    case JUNKERR_RECYCLE_BIN: {
        CString hr;
        // The HRESULT is shown as 8 hexadecimal digits.
        hr.Format("0x%08lX", static_cast<unsigned long>(r.hresult));
        return Fill(IDS_JUNK_ERROR_RECYCLE_BIN, hr);
    }
    case JUNKERR_CANCELLED: return LoadStringText(IDS_JUNK_REASON_CANCELLED);
    // %1 takes the target folder, %2 the name of the guard's kind, and %3 the guarded path that
    // matched.
    case JUNKERR_GUARDED: return Fill(IDS_JUNK_ERROR_GUARDED, r.folder, JunkGuardName(r.guarded.kind), Narrow(r.guarded.path));
    default: return CString();
    }
}

CString JunkTargetName(int target)
{
    if (target < 1 || target > kJunkTargetCount) return CString();
    // Targets use the same scheme of consecutive ids from IDS_JUNK_NAME_FIRST; numbers out of
    // range give an empty text.
    return LoadStringText(IDS_JUNK_NAME_FIRST + static_cast<UINT>(target - 1));
}

CString JunkNumber(unsigned long long n)
{
    // Digits are written from the right into 32 characters, which is room for the 20 digits of any
    // 64-bit value. The do-while makes 0 give "0".
    char buf[32];
    int i = 31;
    buf[i] = '\0';
    do {
        buf[--i] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n);
    return CString(buf + i);
}

CString JunkSizeText(unsigned long long bytes)
{
    static const char* const kUnits[] = {"KB", "MB", "GB", "TB"};
    if (bytes < 1024) return JunkNumber(bytes) + " bytes";
    // The size is cut to tenths without rounding, and a comma is the decimal mark. For example,
    // 1535 bytes give 14 tenths, "1,4 KB". 5242880 bytes give 51200 tenths, divided once to 50,
    // "5,0 MB".
    unsigned long long scaled = bytes * 10 / 1024;  // tenths of a KB
    int unit = 0;
    // Scaling stops below 10240 tenths (1024 of a unit), or at TB.
    while (scaled >= 10240 && unit < 3) {
        scaled /= 1024;
        ++unit;
    }
    return JunkNumber(scaled / 10) + "," + JunkNumber(scaled % 10) + " " + kUnits[unit];
}

CString JunkPreviewLine(const CJunkTargetReport& r)
{
    CString number = JunkNumber(static_cast<unsigned long long>(r.target));
    // A failed target gets the error line, with %1 as its number, %2 its name and %3 the error
    // text.
    if (r.error != JUNKERR_NONE) return Fill(IDS_JUNK_LINE_ERROR, number, JunkTargetName(r.target), JunkTargetErrorText(r));
    // The recycle bin has no folder, so its name stands in the place column.
    CString place = r.folder.IsEmpty() ? JunkTargetName(r.target) : r.folder;
    return Fill(IDS_JUNK_LINE_PREVIEW, number, JunkTargetName(r.target), JunkNumber(r.files), JunkNumber(r.folders),
                JunkNumber(r.bytes), place);
}

CString JunkCleanLine(const CJunkTargetReport& r)
{
    CString number = JunkNumber(static_cast<unsigned long long>(r.target));
    if (r.error != JUNKERR_NONE) return Fill(IDS_JUNK_LINE_ERROR, number, JunkTargetName(r.target), JunkTargetErrorText(r));
    // %1 to %5 are the number, name, files, folders and bytes removed; %6 is what stayed, as a
    // count of files and a number of bytes.
    return Fill(IDS_JUNK_LINE_CLEANED, number, JunkTargetName(r.target), JunkNumber(r.files), JunkNumber(r.folders),
                JunkNumber(r.bytes), JunkNumber(r.leftFiles) + " " + LoadStringText(IDS_JUNK_WORD_FILES) + ", " +
                                         JunkNumber(r.leftBytes) + " bytes");
}

CString JunkFailureLine(int target, const CJunkFailure& f)
{
    return Fill(IDS_JUNK_LINE_FAILURE, JunkNumber(static_cast<unsigned long long>(target)), f.path,
                JunkFailureReason(f.error));
}

// ---------------------------------------------------------------------------------------------
// CJunkCleaner

CJunkCleaner::CJunkCleaner(CFileTreeSystem* fs, CJunkFolders* folders) : m_fs(fs), m_folders(folders) {}

// Each of these cleans one target and leaves its report in m_last.
int CJunkCleaner::EmptyRecycleBin() { return Clean(JUNK_RECYCLE_BIN); }
int CJunkCleaner::CleanWindowsTemp() { return Clean(JUNK_WINDOWS_TEMP); }
int CJunkCleaner::CleanRecentDocuments() { return Clean(JUNK_RECENT_DOCUMENTS); }
int CJunkCleaner::CleanCookies() { return Clean(JUNK_COOKIES); }
int CJunkCleaner::CleanHistory() { return Clean(JUNK_HISTORY); }
int CJunkCleaner::CleanLocalTemp() { return Clean(JUNK_LOCAL_TEMP); }
int CJunkCleaner::CleanInternetTempFiles() { return Clean(JUNK_INTERNET_TEMP); }

int CJunkCleaner::Clean(int target) { return CleanTarget(target, m_last); }

// Uses the injected folder source when one was given, otherwise m_shell.
CJunkFolders& CJunkCleaner::Folders() { return m_folders ? *m_folders : m_shell; }

int CJunkCleaner::TargetFolder(int target, std::wstring& folder)
{
    folder.clear();
    int csidl = JunkTargetCsidl(target);
    if (csidl < 0) return 0;
    std::wstring base;
    // If the lookup fails, 0 is returned and folder stays empty.
    if (!Folders().GetSpecialFolderPath(base, static_cast<unsigned int>(csidl))) return 0;
    // For example, a profile of C:\Documents and Settings\User gives C:\Documents and
    // Settings\User\Local Settings\Temp for the local temp target.
    folder = JunkTargetFolderFrom(target, WithoutTrailingBackslash(base));
    return folder.empty() ? 0 : 1;
}

int CJunkCleaner::TargetFolder(int target, CString& folder)
{
    std::wstring wide;
    int ok = TargetFolder(target, wide);
    // The folder is narrowed even on failure, so it is empty then.
    folder = Narrow(wide);
    return ok;
}

CJunkGuardedFolder CJunkCleaner::GuardFor(const std::wstring& folder)
{
    CJunkFolders& folders = Folders();
    std::vector<CJunkGuardedFolder> guarded;
    // The guarded list is rebuilt on every call, from the shell, the system calls and the
    // registry.
    folders.GuardedFolders(guarded);
    return JunkGuardFor(folder, guarded, [&folders](const std::wstring& path) { return folders.LongForm(path); });
}

int CJunkCleaner::Folder(int target, CJunkTargetReport& report)
{
    // The report is reset, so no field from an earlier use remains, and target is set before any
    // early return.
    report = CJunkTargetReport();
    report.target = target;
    if (!TargetFolder(target, report.folderPath)) {
        report.error = JUNKERR_NO_FOLDER;
        return 0;
    }
    report.folder = Narrow(report.folderPath);
    // The guard is checked against the wide path; the narrowed folder is kept only for the
    // report's text.
    report.guarded = GuardFor(report.folderPath);
    if (report.guarded.kind != JUNKGUARD_NONE) {
        report.error = JUNKERR_GUARDED;
        return 0;
    }
    return 1;
}

int CJunkCleaner::MeasureFolder(const std::wstring& folder, CJunkTargetReport& report)
{
    CFileTreeSystem& real = m_fs ? *m_fs : CFileTree::RealSystem();
    CFileTreeEntry self;
    // Only a missing folder stops here, as JUNKERR_MISSING. Any other Query error lets the walk go
    // on and report what it finds. This check is not cancellable; the walk is.
    DWORD rc = real.Query(CFileTree::CheckedRoot(folder), self);
    if (rc == ERROR_FILE_NOT_FOUND || rc == ERROR_PATH_NOT_FOUND) {
        report.error = JUNKERR_MISSING;
        return 0;
    }
    CCancellableSystem fs(real, m_cancel);
    CFileTree tree(&fs);
    CFileTreeReport measured;
    int ok = tree.Measure(folder, FILETREE_CONTENTS, measured);
    // Links are counted among the files.
    report.files = measured.files + measured.links;
    report.folders = measured.folders;
    report.bytes = measured.bytes;
    CopyFailures(measured, report);
    // Any failed entry makes the result 0, although the totals are still filled in.
    return ok && report.failures.empty();
}

int CJunkCleaner::MeasureRecycleBin(CJunkTargetReport& report)
{
    // cbSize must be set; a null root asks about the recycle bins of all drives.
    SHQUERYRBINFO info{};
    info.cbSize = sizeof info;
    HRESULT hr = SHQueryRecycleBinA(nullptr, &info);
    if (FAILED(hr)) {
        report.error = JUNKERR_RECYCLE_BIN;
        report.hresult = hr;
        return 0;
    }
    report.files = static_cast<unsigned long long>(info.i64NumItems);
    report.bytes = static_cast<unsigned long long>(info.i64Size);
    return 1;
}

int CJunkCleaner::MeasureTarget(int target, CJunkTargetReport& report)
{
    // The recycle bin is handled by the shell, with no folder and no guard check.
    if (target == JUNK_RECYCLE_BIN) {
        report = CJunkTargetReport();
        report.target = target;
        return MeasureRecycleBin(report);
    }
    if (!Folder(target, report)) return 0;
    return MeasureFolder(report.folderPath, report);
}

int CJunkCleaner::CleanTarget(int target, CJunkTargetReport& report)
{
    if (target == JUNK_RECYCLE_BIN) {
        report = CJunkTargetReport();
        report.target = target;
        CJunkTargetReport before;
        MeasureRecycleBin(before);
        HRESULT hr = SHEmptyRecycleBinA(nullptr, nullptr, SHERB_NOCONFIRMATION | SHERB_NOPROGRESSUI | SHERB_NOSOUND);
        CJunkTargetReport after;
        MeasureRecycleBin(after);
        report.leftFiles = after.files;
        report.leftBytes = after.bytes;
        // What was removed is the before-and-after difference, held at 0 if the bin grew during
        // the call.
        report.files = before.files > after.files ? before.files - after.files : 0;
        report.bytes = before.bytes > after.bytes ? before.bytes - after.bytes : 0;
        // Any result but S_OK is reported with its HRESULT, even though the counts were filled in.
        if (hr != S_OK) {
            report.error = JUNKERR_RECYCLE_BIN;
            report.hresult = hr;
            return 0;
        }
        return 1;
    }
    if (!Folder(target, report)) return 0;
    const std::wstring folder = report.folderPath;
    // Folder() has refused a guarded folder; the walk's details are kept in m_walk.
    EmptyCheckedFolder(folder);
    report.files = m_walk.files + m_walk.links;
    report.folders = m_walk.folders;
    report.bytes = m_walk.bytes;
    // JUNKERR_MISSING here means the folder was gone before the walk started.
    report.error = m_walkError;
    CopyFailures(m_walk, report);
    if (report.error == JUNKERR_NONE) {
        // What stays is measured again: entries in use, links that are not followed, and what
        // appeared during the run.
        CJunkTargetReport left;
        left.target = target;
        MeasureFolder(folder, left);
        report.leftFiles = left.files;
        report.leftBytes = left.bytes;
    }
    return report.Succeeded();
}

// The 8-bit entry point widens the path and keeps the guard check of EmptyFolder.
int CJunkCleaner::DeleteFolderContents(const CString& folder) { return EmptyFolder(Widen(folder)); }

int CJunkCleaner::EmptyFolder(const std::wstring& folder)
{
    // Public entry points run the guard check themselves; EmptyCheckedFolder assumes it has been
    // done.
    if (GuardFor(folder).kind != JUNKGUARD_NONE) {
        m_walk = CFileTreeReport();
        m_walkError = JUNKERR_GUARDED;
        return 0;
    }
    return EmptyCheckedFolder(folder);
}

int CJunkCleaner::EmptyCheckedFolder(const std::wstring& folder)
{
    // Reset on each call, so m_walk and m_walkError describe only this walk.
    m_walk = CFileTreeReport();
    m_walkError = JUNKERR_NONE;
    CFileTreeSystem& real = m_fs ? *m_fs : CFileTree::RealSystem();
    std::wstring root = CFileTree::CheckedRoot(folder);
    CFileTreeEntry self;
    // An empty root from CheckedRoot counts as an invalid parameter, not a missing folder, and
    // still goes on to Delete.
    DWORD rc = root.empty() ? ERROR_INVALID_PARAMETER : real.Query(root, self);
    if (rc == ERROR_FILE_NOT_FOUND || rc == ERROR_PATH_NOT_FOUND) {
        m_walkError = JUNKERR_MISSING;
        return 0;
    }
    CCancellableSystem fs(real, m_cancel);
    CFileTree tree(&fs);
    // FILETREE_CONTENTS empties the folder but keeps the folder itself.
    int ok = tree.Delete(folder, FILETREE_CONTENTS, m_walk);
    return ok && m_walk.failures.empty();
}

int CJunkCleaner::DeleteFolderTree(const CString& folder)
{
    const std::wstring wide = Widen(folder);
    // Returns an error code, with 0 for success. A guarded path gives ERROR_ACCESS_DENIED without
    // anything being touched.
    if (GuardFor(wide).kind != JUNKGUARD_NONE) return ERROR_ACCESS_DENIED;
    CFileTreeSystem& real = m_fs ? *m_fs : CFileTree::RealSystem();
    CCancellableSystem fs(real, m_cancel);
    CFileTree tree(&fs);
    CFileTreeReport report;
    tree.Delete(wide, FILETREE_WHOLE, report);
    // When entries failed, the first failure's error is returned; the folder itself is removed as
    // well when nothing failed.
    return report.failures.empty() ? 0 : static_cast<int>(report.failures.front().error);
}

void CJunkCleaner::Pause(const std::atomic<bool>* cancel)
{
    // The pause is slept in 250 ms slices, with the cancel checked before each one, so a stop
    // waits at most one slice; a pause of 1000 ms, for example, takes four sleeps.
    for (DWORD waited = 0; waited < kJunkProgressPauseMs; waited += kPauseSliceMs) {
        if (cancel && cancel->load()) return;
        VltSleep(kPauseSliceMs);
    }
}

int CJunkCleaner::Run(const bool ticked[kJunkTargetCount + 1], CJunkProgress* progress, const std::atomic<bool>* cancel)
{
    // m_cancel is swapped in for the run and restored afterwards; MeasureFolder and
    // EmptyCheckedFolder read it during CleanTarget.
    const std::atomic<bool>* previous = m_cancel;
    m_cancel = cancel;
    int all = 1;
    if (progress) progress->Stage(kJunkProgressStart);
    Pause(cancel);
    for (int target = 1; target <= kJunkTargetCount; ++target) {
        if (!ticked[target]) continue;
        CJunkTargetReport report;
        // Once cancelled, each remaining ticked target still gets a report with JUNKERR_CANCELLED,
        // so every ticked target appears in the page's list.
        if (cancel && cancel->load()) {
            report.target = target;
            report.error = JUNKERR_CANCELLED;
            all = 0;
            if (progress) progress->TargetDone(report);
            continue;
        }
        if (progress) progress->Stage(target);
        Pause(cancel);
        // A failed target sets all to 0, but the remaining targets are still cleaned.
        if (!CleanTarget(target, report)) all = 0;
        if (progress) progress->TargetDone(report);
    }
    // The end stage is reported even after a cancel.
    if (progress) progress->Stage(kJunkProgressEnd);
    m_cancel = previous;
    return all;
}
