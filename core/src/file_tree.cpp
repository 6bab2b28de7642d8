#include "file_tree.h"

namespace {

const DWORD kClearedAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

// How the walk treats an entry.
enum EntryKind {
    KIND_FILE,          // removed with its bytes counted
    KIND_FOLDER,        // walked, then removed
    KIND_LINK,          // removed as the entry itself, never walked
    KIND_UNKNOWN_LINK,  // a reparse point without a tag: left in place and reported
};

EntryKind Classify(const CFileTreeEntry& e)
{
    const bool folder = (e.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (!(e.attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return folder ? KIND_FOLDER : KIND_FILE;
    if (e.reparseTag == 0) return KIND_UNKNOWN_LINK;
    if (folder) return KIND_LINK;
    // A file's reparse point is either a link to another name (a name surrogate) or the file's
    // own data kept elsewhere (deduplication, cloud files): the latter is deleted as a file.
    return IsReparseTagNameSurrogate(e.reparseTag) ? KIND_LINK : KIND_FILE;
}

bool IsDriveLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

class CRealFileTreeSystem : public CFileTreeSystem {
public:
    static void Fill(const WIN32_FIND_DATAW& data, CFileTreeEntry& entry)
    {
        entry.name = data.cFileName;
        entry.attributes = data.dwFileAttributes;
        // The tag is defined only for entries with the reparse-point attribute.
        entry.reparseTag = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ? data.dwReserved0 : 0;
        entry.size = (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    }

    DWORD Query(const std::wstring& path, CFileTreeEntry& entry) override
    {
        WIN32_FIND_DATAW data;
        HANDLE h = FindFirstFileW(CFileTree::ExtendedPath(path).c_str(), &data);
        if (h == INVALID_HANDLE_VALUE) return GetLastError();
        FindClose(h);
        Fill(data, entry);
        return ERROR_SUCCESS;
    }

    DWORD List(const std::wstring& folder, std::vector<CFileTreeEntry>& entries) override
    {
        entries.clear();
        WIN32_FIND_DATAW data;
        HANDLE h = FindFirstFileW((CFileTree::ExtendedPath(folder) + L"\\*").c_str(), &data);
        if (h == INVALID_HANDLE_VALUE) {
            DWORD rc = GetLastError();
            return rc == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : rc;
        }
        DWORD rc = ERROR_SUCCESS;
        do {
            if (wcscmp(data.cFileName, L".") == 0 || wcscmp(data.cFileName, L"..") == 0) continue;
            CFileTreeEntry e;
            Fill(data, e);
            entries.push_back(e);
        } while (FindNextFileW(h, &data));
        if (GetLastError() != ERROR_NO_MORE_FILES) rc = GetLastError();
        FindClose(h);
        return rc;
    }

    DWORD SetAttributes(const std::wstring& path, DWORD attributes) override
    {
        return SetFileAttributesW(CFileTree::ExtendedPath(path).c_str(), attributes) ? ERROR_SUCCESS : GetLastError();
    }

    DWORD RemoveFile(const std::wstring& path) override
    {
        return DeleteFileW(CFileTree::ExtendedPath(path).c_str()) ? ERROR_SUCCESS : GetLastError();
    }

    DWORD RemoveFolder(const std::wstring& path) override
    {
        return RemoveDirectoryW(CFileTree::ExtendedPath(path).c_str()) ? ERROR_SUCCESS : GetLastError();
    }
};

class CWalk {
public:
    CWalk(CFileTreeSystem& fs, bool remove, CFileTreeReport& report) : m_fs(fs), m_remove(remove), m_report(report) {}

    // Removes (or counts) path with all it holds; true when it is gone (or would go).
    bool Entry(const std::wstring& path, const CFileTreeEntry& e)
    {
        switch (Classify(e)) {
        case KIND_UNKNOWN_LINK:
            return Fail(path, ERROR_REPARSE_TAG_INVALID);
        case KIND_LINK: {
            // A link's attributes are left alone: changing them could reach its target.
            if (m_remove) {
                DWORD rc = (e.attributes & FILE_ATTRIBUTE_DIRECTORY) ? m_fs.RemoveFolder(path) : m_fs.RemoveFile(path);
                if (rc != ERROR_SUCCESS) return Fail(path, rc);
            }
            ++m_report.links;
            return true;
        }
        case KIND_FILE:
            if (m_remove) {
                ClearAttributes(path, e.attributes);
                DWORD rc = m_fs.RemoveFile(path);
                if (rc != ERROR_SUCCESS) return Fail(path, rc);
            }
            ++m_report.files;
            m_report.bytes += e.size;
            return true;
        case KIND_FOLDER:
        default:
            if (!Contents(path)) return false;
            if (m_remove) {
                ClearAttributes(path, e.attributes);
                DWORD rc = m_fs.RemoveFolder(path);
                if (rc != ERROR_SUCCESS) return Fail(path, rc);
            }
            ++m_report.folders;
            return true;
        }
    }

    // Removes (or counts) everything in a folder; true when all of it is gone (or would go).
    bool Contents(const std::wstring& folder)
    {
        std::vector<CFileTreeEntry> entries;
        DWORD rc = m_fs.List(folder, entries);
        if (rc != ERROR_SUCCESS) return Fail(folder, rc);
        bool all = true;
        for (const CFileTreeEntry& e : entries) {
            // A name that would lead out of the folder or back into it is never used.
            if (e.name.empty() || e.name == L"." || e.name == L".." ||
                e.name.find_first_of(L"\\/") != std::wstring::npos) {
                all = Fail(folder + L"\\" + e.name, ERROR_INVALID_NAME) && all;
                continue;
            }
            all = Entry(folder + L"\\" + e.name, e) && all;
        }
        return all;
    }

    bool Fail(const std::wstring& path, DWORD error)
    {
        CFileTreeFailure f;
        f.path = path;
        f.error = error;
        m_report.failures.push_back(f);
        return false;
    }

private:
    void ClearAttributes(const std::wstring& path, DWORD attributes)
    {
        if (!(attributes & kClearedAttributes)) return;
        DWORD kept = attributes & ~kClearedAttributes &
                     (FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED | FILE_ATTRIBUTE_TEMPORARY);
        m_fs.SetAttributes(path, kept ? kept : FILE_ATTRIBUTE_NORMAL);
    }

    CFileTreeSystem& m_fs;
    bool m_remove;
    CFileTreeReport& m_report;
};

std::wstring Widen(const char* text)
{
    if (!text) return std::wstring();
    int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (n <= 0) return std::wstring();
    std::vector<wchar_t> wide(n);
    MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), n);
    return std::wstring(wide.data());
}

}  // namespace

CFileTree::CFileTree(CFileTreeSystem* system) : m_system(system ? system : &RealSystem()) {}

CFileTreeSystem& CFileTree::RealSystem()
{
    static CRealFileTreeSystem real;
    return real;
}

std::wstring CFileTree::CheckedRoot(const std::wstring& path)
{
    std::wstring p = path;
    for (wchar_t& c : p) {
        if (c == L'/') c = L'\\';
    }
    // The caller's own \\?\ form is taken back to the plain one; the calls add it again.
    if (p.compare(0, 8, L"\\\\?\\UNC\\") == 0) p = L"\\\\" + p.substr(8);
    else if (p.compare(0, 4, L"\\\\?\\") == 0) p = p.substr(4);

    std::wstring prefix;
    size_t rest = 0;
    int rootParts = 0;  // components that only name the volume
    if (p.size() >= 3 && IsDriveLetter(p[0]) && p[1] == L':' && p[2] == L'\\') {
        prefix = p.substr(0, 2);
        rest = 3;
    } else if (p.size() >= 3 && p[0] == L'\\' && p[1] == L'\\' && p[2] != L'\\') {
        prefix = L"\\";
        rest = 2;
        rootParts = 2;  // server and share
    } else {
        return std::wstring();
    }

    std::wstring out = prefix;
    int parts = 0;
    size_t i = rest;
    while (i <= p.size()) {
        size_t end = p.find(L'\\', i);
        if (end == std::wstring::npos) end = p.size();
        std::wstring part = p.substr(i, end - i);
        i = end + 1;
        if (part.empty()) continue;  // doubled or trailing backslashes
        // The \\?\ form takes "." and ".." literally: such a path is refused rather than guessed.
        if (part == L"." || part == L".." || part.find_first_of(L"*?") != std::wstring::npos) return std::wstring();
        out += L"\\" + part;
        ++parts;
    }
    if (parts <= rootParts) return std::wstring();
    return out;
}

std::wstring CFileTree::ExtendedPath(const std::wstring& path)
{
    if (path.compare(0, 4, L"\\\\?\\") == 0) return path;
    if (path.compare(0, 2, L"\\\\") == 0) return L"\\\\?\\UNC\\" + path.substr(2);
    return L"\\\\?\\" + path;
}

int CFileTree::Walk(const std::wstring& path, FileTreeScope scope, bool remove, CFileTreeReport& report)
{
    report = CFileTreeReport();
    CWalk walk(*m_system, remove, report);
    const std::wstring root = CheckedRoot(path);
    if (root.empty()) return walk.Fail(path, ERROR_INVALID_PARAMETER) ? 1 : 0;

    CFileTreeEntry self;
    DWORD rc = m_system->Query(root, self);
    if (rc == ERROR_FILE_NOT_FOUND || rc == ERROR_PATH_NOT_FOUND) return 1;
    if (rc != ERROR_SUCCESS) return walk.Fail(root, rc) ? 1 : 0;

    if (scope == FILETREE_CONTENTS) {
        if (Classify(self) != KIND_FOLDER) {
            // The contents of a link are its target's: never emptied through it.
            const bool folder = (self.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            return walk.Fail(root, folder ? ERROR_REPARSE_ATTRIBUTE_CONFLICT : ERROR_DIRECTORY) ? 1 : 0;
        }
        return walk.Contents(root) ? 1 : 0;
    }
    return walk.Entry(root, self) ? 1 : 0;
}

int CFileTree::Delete(const std::wstring& path, FileTreeScope scope, CFileTreeReport& report)
{
    return Walk(path, scope, true, report);
}

int CFileTree::Delete(const char* path, FileTreeScope scope, CFileTreeReport& report)
{
    return Walk(Widen(path), scope, true, report);
}

int CFileTree::Measure(const std::wstring& path, FileTreeScope scope, CFileTreeReport& report)
{
    return Walk(path, scope, false, report);
}

int CFileTree::Measure(const char* path, FileTreeScope scope, CFileTreeReport& report)
{
    return Walk(Widen(path), scope, false, report);
}
