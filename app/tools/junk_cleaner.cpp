#include "junk_cleaner.h"
#include "resource.h"
#include "system32.h"

#include "fw/clock.h"

#include <shellapi.h>
#include <shlobj.h>

namespace {

// The folder targets that start from the profile, and what they add to it.
const char* const kLocalTempTail = "\\Local Settings\\Temp";
const char* const kInternetTempTail = "\\Local Settings\\Temporary Internet Files";
// The pause between progress steps is waited in slices, so a cancelled run ends soon.
const DWORD kPauseSliceMs = 250;

bool IsFolderTarget(int target) { return target >= JUNK_WINDOWS_TEMP && target <= JUNK_INTERNET_TEMP; }

std::wstring Widen(const CString& text)
{
    int n = MultiByteToWideChar(CP_ACP, 0, text.GetString(), -1, nullptr, 0);
    if (n <= 0) return std::wstring();
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.GetString(), -1, &wide[0], n);
    wide.resize(static_cast<size_t>(n - 1));
    return wide;
}

CString Narrow(const std::wstring& text)
{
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
    bool Stopped() const { return m_cancel && m_cancel->load(); }
    CFileTreeSystem& m_inner;
    const std::atomic<bool>* m_cancel;
};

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

CString JunkWindowsTempFolder(const CString& windowsFolder)
{
    int slash = windowsFolder.ReverseFind('\\');
    if (slash < 0) return CString();
    return windowsFolder.Left(slash + 1) + "TEMP";
}

CString JunkTargetFolderFrom(int target, const CString& baseFolder)
{
    if (!IsFolderTarget(target) || baseFolder.IsEmpty()) return CString();
    switch (target) {
    case JUNK_WINDOWS_TEMP: return JunkWindowsTempFolder(baseFolder);
    case JUNK_LOCAL_TEMP: return baseFolder + kLocalTempTail;
    case JUNK_INTERNET_TEMP: return baseFolder + kInternetTempTail;
    default: return baseFolder;
    }
}

int CJunkFolders::GetSpecialFolderPath(CString& path, unsigned int csidl)
{
    return CSystem32::GetSpecialFolderPath(path, csidl);
}

// ---------------------------------------------------------------------------------------------
// Texts

UINT JunkFailureReasonId(DWORD error)
{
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
    default:
        return 0;
    }
}

CString JunkFailureReason(DWORD error)
{
    UINT id = JunkFailureReasonId(error);
    if (id) return LoadStringText(id);
    CString n;
    n.Format("%lu", static_cast<unsigned long>(error));
    return Fill(IDS_JUNK_REASON_OTHER, n);
}

CString JunkTargetErrorText(const CJunkTargetReport& r)
{
    switch (r.error) {
    case JUNKERR_NO_FOLDER: return LoadStringText(IDS_JUNK_ERROR_NO_FOLDER);
    case JUNKERR_MISSING: return Fill(IDS_JUNK_ERROR_MISSING, r.folder);
    case JUNKERR_RECYCLE_BIN: {
        CString hr;
        hr.Format("0x%08lX", static_cast<unsigned long>(r.hresult));
        return Fill(IDS_JUNK_ERROR_RECYCLE_BIN, hr);
    }
    case JUNKERR_CANCELLED: return LoadStringText(IDS_JUNK_REASON_CANCELLED);
    default: return CString();
    }
}

CString JunkTargetName(int target)
{
    if (target < 1 || target > kJunkTargetCount) return CString();
    return LoadStringText(IDS_JUNK_NAME_FIRST + static_cast<UINT>(target - 1));
}

CString JunkNumber(unsigned long long n)
{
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
    unsigned long long scaled = bytes * 10 / 1024;  // tenths of a KB
    int unit = 0;
    while (scaled >= 10240 && unit < 3) {
        scaled /= 1024;
        ++unit;
    }
    return JunkNumber(scaled / 10) + "," + JunkNumber(scaled % 10) + " " + kUnits[unit];
}

CString JunkPreviewLine(const CJunkTargetReport& r)
{
    CString number = JunkNumber(static_cast<unsigned long long>(r.target));
    if (r.error != JUNKERR_NONE) return Fill(IDS_JUNK_LINE_ERROR, number, JunkTargetName(r.target), JunkTargetErrorText(r));
    CString place = r.folder.IsEmpty() ? JunkTargetName(r.target) : r.folder;
    return Fill(IDS_JUNK_LINE_PREVIEW, number, JunkTargetName(r.target), JunkNumber(r.files), JunkNumber(r.folders),
                JunkNumber(r.bytes), place);
}

CString JunkCleanLine(const CJunkTargetReport& r)
{
    CString number = JunkNumber(static_cast<unsigned long long>(r.target));
    if (r.error != JUNKERR_NONE) return Fill(IDS_JUNK_LINE_ERROR, number, JunkTargetName(r.target), JunkTargetErrorText(r));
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

int CJunkCleaner::EmptyRecycleBin() { return Clean(JUNK_RECYCLE_BIN); }
int CJunkCleaner::CleanWindowsTemp() { return Clean(JUNK_WINDOWS_TEMP); }
int CJunkCleaner::CleanRecentDocuments() { return Clean(JUNK_RECENT_DOCUMENTS); }
int CJunkCleaner::CleanCookies() { return Clean(JUNK_COOKIES); }
int CJunkCleaner::CleanHistory() { return Clean(JUNK_HISTORY); }
int CJunkCleaner::CleanLocalTemp() { return Clean(JUNK_LOCAL_TEMP); }
int CJunkCleaner::CleanInternetTempFiles() { return Clean(JUNK_INTERNET_TEMP); }

int CJunkCleaner::Clean(int target) { return CleanTarget(target, m_last); }

int CJunkCleaner::TargetFolder(int target, CString& folder)
{
    folder.Empty();
    int csidl = JunkTargetCsidl(target);
    if (csidl < 0) return 0;
    CJunkFolders shell;
    CJunkFolders& folders = m_folders ? *m_folders : shell;
    CString base;
    if (!folders.GetSpecialFolderPath(base, static_cast<unsigned int>(csidl))) return 0;
    folder = JunkTargetFolderFrom(target, base);
    return folder.IsEmpty() ? 0 : 1;
}

int CJunkCleaner::Folder(int target, CJunkTargetReport& report)
{
    report = CJunkTargetReport();
    report.target = target;
    if (!TargetFolder(target, report.folder)) {
        report.error = JUNKERR_NO_FOLDER;
        return 0;
    }
    return 1;
}

int CJunkCleaner::MeasureFolder(const CString& folder, CJunkTargetReport& report)
{
    CFileTreeSystem& real = m_fs ? *m_fs : CFileTree::RealSystem();
    CFileTreeEntry self;
    DWORD rc = real.Query(CFileTree::CheckedRoot(Widen(folder)), self);
    if (rc == ERROR_FILE_NOT_FOUND || rc == ERROR_PATH_NOT_FOUND) {
        report.error = JUNKERR_MISSING;
        return 0;
    }
    CCancellableSystem fs(real, m_cancel);
    CFileTree tree(&fs);
    CFileTreeReport measured;
    int ok = tree.Measure(Widen(folder), FILETREE_CONTENTS, measured);
    report.files = measured.files + measured.links;
    report.folders = measured.folders;
    report.bytes = measured.bytes;
    CopyFailures(measured, report);
    return ok && report.failures.empty();
}

int CJunkCleaner::MeasureRecycleBin(CJunkTargetReport& report)
{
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
    if (target == JUNK_RECYCLE_BIN) {
        report = CJunkTargetReport();
        report.target = target;
        return MeasureRecycleBin(report);
    }
    if (!Folder(target, report)) return 0;
    return MeasureFolder(report.folder, report);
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
        report.files = before.files > after.files ? before.files - after.files : 0;
        report.bytes = before.bytes > after.bytes ? before.bytes - after.bytes : 0;
        if (hr != S_OK) {
            report.error = JUNKERR_RECYCLE_BIN;
            report.hresult = hr;
            return 0;
        }
        return 1;
    }
    if (!Folder(target, report)) return 0;
    CString folder = report.folder;
    // DeleteFolderContents keeps the details of its walk in m_walk.
    DeleteFolderContents(folder);
    report.files = m_walk.files + m_walk.links;
    report.folders = m_walk.folders;
    report.bytes = m_walk.bytes;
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

int CJunkCleaner::DeleteFolderContents(const CString& folder)
{
    m_walk = CFileTreeReport();
    m_walkError = JUNKERR_NONE;
    CFileTreeSystem& real = m_fs ? *m_fs : CFileTree::RealSystem();
    std::wstring root = CFileTree::CheckedRoot(Widen(folder));
    CFileTreeEntry self;
    DWORD rc = root.empty() ? ERROR_INVALID_PARAMETER : real.Query(root, self);
    if (rc == ERROR_FILE_NOT_FOUND || rc == ERROR_PATH_NOT_FOUND) {
        m_walkError = JUNKERR_MISSING;
        return 0;
    }
    CCancellableSystem fs(real, m_cancel);
    CFileTree tree(&fs);
    int ok = tree.Delete(Widen(folder), FILETREE_CONTENTS, m_walk);
    return ok && m_walk.failures.empty();
}

int CJunkCleaner::DeleteFolderTree(const CString& folder)
{
    CFileTreeSystem& real = m_fs ? *m_fs : CFileTree::RealSystem();
    CCancellableSystem fs(real, m_cancel);
    CFileTree tree(&fs);
    CFileTreeReport report;
    tree.Delete(Widen(folder), FILETREE_WHOLE, report);
    return report.failures.empty() ? 0 : static_cast<int>(report.failures.front().error);
}

void CJunkCleaner::Pause(const std::atomic<bool>* cancel)
{
    for (DWORD waited = 0; waited < kJunkProgressPauseMs; waited += kPauseSliceMs) {
        if (cancel && cancel->load()) return;
        VltSleep(kPauseSliceMs);
    }
}

int CJunkCleaner::Run(const bool ticked[kJunkTargetCount + 1], CJunkProgress* progress, const std::atomic<bool>* cancel)
{
    const std::atomic<bool>* previous = m_cancel;
    m_cancel = cancel;
    int all = 1;
    if (progress) progress->Stage(kJunkProgressStart);
    Pause(cancel);
    for (int target = 1; target <= kJunkTargetCount; ++target) {
        if (!ticked[target]) continue;
        CJunkTargetReport report;
        if (cancel && cancel->load()) {
            report.target = target;
            report.error = JUNKERR_CANCELLED;
            all = 0;
            if (progress) progress->TargetDone(report);
            continue;
        }
        if (progress) progress->Stage(target);
        Pause(cancel);
        if (!CleanTarget(target, report)) all = 0;
        if (progress) progress->TargetDone(report);
    }
    if (progress) progress->Stage(kJunkProgressEnd);
    m_cancel = previous;
    return all;
}
