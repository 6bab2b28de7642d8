#include "file_tree.h"

#include <winternl.h>

namespace {

// ---------------------------------------------------------------------------------------------
// Rules of the walk

// How the walk treats an entry.
enum EntryKind {
    KIND_FILE,          // removed with its bytes counted
    KIND_FOLDER,        // walked, then removed
    KIND_LINK,          // removed as the entry itself, never walked
    KIND_UNKNOWN_LINK,  // a reparse point without a tag: left in place, never opened, and reported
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

// Whether the opened entry is the one the listing showed. Each side's id counts only where that
// side gives one (Windows 2000 lists no ids; some network file systems give none).
bool IsListedEntry(const CFileTreeEntry& listed, const CFileTreeOpened& opened)
{
    const DWORD kind = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
    if ((listed.attributes & kind) != (opened.attributes & kind)) return false;
    if (listed.id != 0 && opened.id != 0 && listed.id != opened.id) return false;
    if ((listed.attributes & FILE_ATTRIBUTE_REPARSE_POINT) && listed.reparseTag != opened.reparseTag) return false;
    return true;
}

bool IsDriveLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

bool IsMissing(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

// The open node of a walk, closed when the walk leaves it.
class CNode {
public:
    explicit CNode(CFileTreeSystem& fs) : m_fs(fs) {}
    ~CNode()
    {
        if (node) m_fs.Close(node);
    }
    CNode(const CNode&) = delete;
    CNode& operator=(const CNode&) = delete;
    FileTreeNode node = nullptr;
    CFileTreeOpened self;

private:
    CFileTreeSystem& m_fs;
};

// ---------------------------------------------------------------------------------------------
// The walk by handles (Windows NT): ntdll's file calls, looked up at run time so that the program
// still loads on Windows 9x.

typedef NTSTATUS(NTAPI* NtCreateFileFn)(PHANDLE, ACCESS_MASK, POBJECT_ATTRIBUTES, PIO_STATUS_BLOCK, PLARGE_INTEGER,
                                        ULONG, ULONG, ULONG, ULONG, PVOID, ULONG);
typedef NTSTATUS(NTAPI* NtQueryDirectoryFileFn)(HANDLE, HANDLE, PVOID, PVOID, PIO_STATUS_BLOCK, PVOID, ULONG,
                                                FILE_INFORMATION_CLASS, BOOLEAN, PUNICODE_STRING, BOOLEAN);
typedef NTSTATUS(NTAPI* NtQueryInformationFileFn)(HANDLE, PIO_STATUS_BLOCK, PVOID, ULONG, FILE_INFORMATION_CLASS);
typedef NTSTATUS(NTAPI* NtSetInformationFileFn)(HANDLE, PIO_STATUS_BLOCK, PVOID, ULONG, FILE_INFORMATION_CLASS);
typedef NTSTATUS(NTAPI* NtCloseFn)(HANDLE);
typedef ULONG(NTAPI* RtlNtStatusToDosErrorFn)(NTSTATUS);

const NTSTATUS kStatusNoMoreFiles = static_cast<NTSTATUS>(0x80000006L);
const NTSTATUS kStatusNoSuchFile = static_cast<NTSTATUS>(0xC000000FL);
const NTSTATUS kStatusInvalidInfoClass = static_cast<NTSTATUS>(0xC0000003L);
const NTSTATUS kStatusInvalidParameter = static_cast<NTSTATUS>(0xC000000DL);
const NTSTATUS kStatusNotSupported = static_cast<NTSTATUS>(0xC00000BBL);
const NTSTATUS kStatusNotImplemented = static_cast<NTSTATUS>(0xC0000002L);
const ULONG kListBufferBytes = 64 * 1024;

struct CNtFileCalls {
    NtCreateFileFn createFile = nullptr;
    NtQueryDirectoryFileFn queryDirectory = nullptr;
    NtQueryInformationFileFn queryInformation = nullptr;
    NtSetInformationFileFn setInformation = nullptr;
    NtCloseFn close = nullptr;
    RtlNtStatusToDosErrorFn toDosError = nullptr;
    CNtFileCalls()
    {
        // Windows 9x lacks these calls; there the walk goes by path.
        HMODULE ntdll = GetModuleHandleA("ntdll.dll");
        if (!ntdll) return;
        createFile = reinterpret_cast<NtCreateFileFn>(GetProcAddress(ntdll, "NtCreateFile"));
        queryDirectory = reinterpret_cast<NtQueryDirectoryFileFn>(GetProcAddress(ntdll, "NtQueryDirectoryFile"));
        queryInformation = reinterpret_cast<NtQueryInformationFileFn>(GetProcAddress(ntdll, "NtQueryInformationFile"));
        setInformation = reinterpret_cast<NtSetInformationFileFn>(GetProcAddress(ntdll, "NtSetInformationFile"));
        close = reinterpret_cast<NtCloseFn>(GetProcAddress(ntdll, "NtClose"));
        toDosError = reinterpret_cast<RtlNtStatusToDosErrorFn>(GetProcAddress(ntdll, "RtlNtStatusToDosError"));
    }
    bool Complete() const
    {
        return createFile && queryDirectory && queryInformation && setInformation && close && toDosError;
    }
    DWORD Error(NTSTATUS status) const { return status == 0 ? ERROR_SUCCESS : toDosError(status); }
};

const CNtFileCalls& NtFileCalls()
{
    static const CNtFileCalls calls;
    return calls;
}

class CHandleFileTreeSystem : public CFileTreeSystem {
public:
    CHandleFileTreeSystem() : m_nt(NtFileCalls()) {}

    DWORD Query(const std::wstring& path, CFileTreeEntry& entry) override
    {
        const size_t slash = path.rfind(L'\\');
        if (slash == std::wstring::npos) return ERROR_INVALID_PARAMETER;
        const std::wstring name = path.substr(slash + 1);
        HANDLE folder = nullptr;
        // The folder of a root is a drive or share root: its path keeps the backslash.
        NTSTATUS status = OpenNt(nullptr, NativePath(path.substr(0, slash + 1)), true, FILETREE_LOOK, folder);
        if (status == 0) {
            std::vector<CFileTreeEntry> found;
            DWORD rc = ListHandle(folder, &name, found);
            m_nt.close(folder);
            if (rc == ERROR_SUCCESS && found.empty()) return ERROR_FILE_NOT_FOUND;
            if (rc == ERROR_SUCCESS) {
                entry = found.front();
                return ERROR_SUCCESS;
            }
            if (rc != ERROR_ACCESS_DENIED) return rc;
        } else if (m_nt.Error(status) != ERROR_ACCESS_DENIED) {
            return m_nt.Error(status);
        }
        // A folder that may be passed through but not listed (Vista's compatibility junctions such
        // as "Local Settings" deny listing): what the path says of itself, without an id.
        WIN32_FILE_ATTRIBUTE_DATA data;
        if (!GetFileAttributesExW(CFileTree::ExtendedPath(path).c_str(), GetFileExInfoStandard, &data))
            return GetLastError();
        entry = CFileTreeEntry();
        entry.name = name;
        entry.attributes = data.dwFileAttributes;
        entry.size = (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        if (entry.attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
            // Its tag, from the link itself.
            HANDLE h = nullptr;
            if (OpenNt(nullptr, NativePath(path), (entry.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0, FILETREE_LOOK, h) == 0) {
                CFileTreeOpened self;
                Describe(h, false, self);
                entry.reparseTag = self.reparseTag;
                m_nt.close(h);
            }
        }
        return ERROR_SUCCESS;
    }

    DWORD OpenPath(const std::wstring& path, bool folder, FileTreeAccess access, FileTreeNode& node,
                   CFileTreeOpened& self) override
    {
        NTSTATUS status = OpenNt(nullptr, NativePath(path), folder, access, *Handle(node));
        return Opened(status, folder, node, self);
    }

    DWORD Open(FileTreeNode parent, const std::wstring& name, bool folder, FileTreeAccess access, FileTreeNode& node,
               CFileTreeOpened& self) override
    {
        NTSTATUS status = OpenNt(reinterpret_cast<HANDLE>(parent), name, folder, access, *Handle(node));
        return Opened(status, folder, node, self);
    }

    DWORD List(FileTreeNode folder, std::vector<CFileTreeEntry>& entries) override
    {
        return ListHandle(reinterpret_cast<HANDLE>(folder), nullptr, entries);
    }

    DWORD SetAttributes(FileTreeNode node, DWORD attributes) override
    {
        FILE_BASIC_INFORMATION basic{};  // times of 0 are left as they are
        basic.FileAttributes = attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
        IO_STATUS_BLOCK io;
        return m_nt.Error(m_nt.setInformation(reinterpret_cast<HANDLE>(node), &io, &basic, sizeof basic,
                                              FileBasicInformation));
    }

    DWORD Remove(FileTreeNode node) override
    {
        FILE_DISPOSITION_INFORMATION disposition{};
        disposition.DoDeleteFile = TRUE;
        IO_STATUS_BLOCK io;
        return m_nt.Error(m_nt.setInformation(reinterpret_cast<HANDLE>(node), &io, &disposition, sizeof disposition,
                                              FileDispositionInformation));
    }

    void Close(FileTreeNode node) override { m_nt.close(reinterpret_cast<HANDLE>(node)); }

private:
    static HANDLE* Handle(FileTreeNode& node) { return reinterpret_cast<HANDLE*>(&node); }

    // \??\C:\... or \??\UNC\server\share\...: the native form of the \\?\ path.
    static std::wstring NativePath(const std::wstring& path)
    {
        std::wstring extended = CFileTree::ExtendedPath(path);
        return L"\\??\\" + extended.substr(4);
    }

    NTSTATUS OpenNt(HANDLE parent, const std::wstring& name, bool folder, FileTreeAccess access, HANDLE& handle) const
    {
        ACCESS_MASK rights = FILE_READ_ATTRIBUTES | SYNCHRONIZE;
        if (folder) rights |= FILE_LIST_DIRECTORY;
        if (access != FILETREE_LOOK) rights |= DELETE;
        if (access == FILETREE_UNLOCK) rights |= FILE_WRITE_ATTRIBUTES;
        // Nobody may rename or delete a folder while the walk is inside it.
        const ULONG share = folder ? FILE_SHARE_READ | FILE_SHARE_WRITE : FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
        ULONG options = FILE_OPEN_REPARSE_POINT | FILE_SYNCHRONOUS_IO_NONALERT |
                        (folder ? FILE_DIRECTORY_FILE : FILE_NON_DIRECTORY_FILE);
        UNICODE_STRING text;
        text.Buffer = const_cast<wchar_t*>(name.c_str());
        text.Length = text.MaximumLength = static_cast<USHORT>(name.size() * sizeof(wchar_t));
        OBJECT_ATTRIBUTES object;
        InitializeObjectAttributes(&object, &text, OBJ_CASE_INSENSITIVE, parent, nullptr);
        IO_STATUS_BLOCK io;
        handle = nullptr;
        if (name.size() * sizeof(wchar_t) > 0xFFFE) return kStatusInvalidParameter;
        NTSTATUS status = m_nt.createFile(&handle, rights, &object, &io, nullptr, 0, share, FILE_OPEN, options, nullptr, 0);
        if (status == kStatusInvalidParameter) {
            // Windows NT 4 has no reparse points, and may not know the option that asks not to follow them.
            options &= ~static_cast<ULONG>(FILE_OPEN_REPARSE_POINT);
            status = m_nt.createFile(&handle, rights, &object, &io, nullptr, 0, share, FILE_OPEN, options, nullptr, 0);
        }
        if (status != 0) handle = nullptr;
        return status;
    }

    DWORD Opened(NTSTATUS status, bool folder, FileTreeNode node, CFileTreeOpened& self) const
    {
        if (status != 0) return m_nt.Error(status);
        return Describe(reinterpret_cast<HANDLE>(node), !folder, self);
    }

    // The handle's own attributes, tag and id, and for a read-only file its hard links.
    DWORD Describe(HANDLE handle, bool file, CFileTreeOpened& self) const
    {
        self = CFileTreeOpened();
        IO_STATUS_BLOCK io;
        FILE_ATTRIBUTE_TAG_INFORMATION tag{};
        NTSTATUS status = m_nt.queryInformation(handle, &io, &tag, sizeof tag, FileAttributeTagInformation);
        if (status == 0) {
            self.attributes = tag.FileAttributes;
            self.reparseTag = (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ? tag.ReparseTag : 0;
        } else {
            // Windows NT 4 knows no tags (and no reparse points).
            FILE_BASIC_INFORMATION basic{};
            status = m_nt.queryInformation(handle, &io, &basic, sizeof basic, FileBasicInformation);
            if (status != 0) return m_nt.Error(status);
            self.attributes = basic.FileAttributes;
        }
        FILE_INTERNAL_INFORMATION internal{};
        if (m_nt.queryInformation(handle, &io, &internal, sizeof internal, FileInternalInformation) == 0)
            self.id = static_cast<unsigned long long>(internal.IndexNumber.QuadPart);
        if (file && (self.attributes & FILE_ATTRIBUTE_READONLY)) {
            FILE_STANDARD_INFORMATION standard{};
            status = m_nt.queryInformation(handle, &io, &standard, sizeof standard, FileStandardInformation);
            if (status != 0) return m_nt.Error(status);
            self.links = standard.NumberOfLinks;
        }
        return ERROR_SUCCESS;
    }

    // The entries of a folder handle (only the one named `only`, when given). The listing with ids
    // is asked first; a file system without it (Windows 2000 and older, some network ones) lists
    // without ids.
    DWORD ListHandle(HANDLE folder, const std::wstring* only, std::vector<CFileTreeEntry>& entries) const
    {
        entries.clear();
        std::vector<unsigned char> buffer(kListBufferBytes);
        FILE_INFORMATION_CLASS kind = FileIdBothDirectoryInformation;
        UNICODE_STRING mask{};
        if (only) {
            mask.Buffer = const_cast<wchar_t*>(only->c_str());
            mask.Length = mask.MaximumLength = static_cast<USHORT>(only->size() * sizeof(wchar_t));
        }
        bool first = true;
        for (;;) {
            IO_STATUS_BLOCK io{};
            NTSTATUS status = m_nt.queryDirectory(folder, nullptr, nullptr, nullptr, &io, buffer.data(), kListBufferBytes,
                                                  kind, FALSE, only ? &mask : nullptr, first ? TRUE : FALSE);
            if (first && kind == FileIdBothDirectoryInformation &&
                (status == kStatusInvalidInfoClass || status == kStatusInvalidParameter ||
                 status == kStatusNotSupported || status == kStatusNotImplemented)) {
                kind = FileBothDirectoryInformation;
                continue;
            }
            first = false;
            if (status == kStatusNoMoreFiles || status == kStatusNoSuchFile) return ERROR_SUCCESS;
            if (status != 0) return m_nt.Error(status);
            if (io.Information == 0) return ERROR_SUCCESS;
            size_t at = 0;
            for (;;) {
                CFileTreeEntry e;
                ULONG next = 0;
                if (kind == FileIdBothDirectoryInformation) {
                    const FILE_ID_BOTH_DIR_INFORMATION* d = reinterpret_cast<const FILE_ID_BOTH_DIR_INFORMATION*>(&buffer[at]);
                    Fill(d->FileName, d->FileNameLength, d->FileAttributes, d->EaSize, d->EndOfFile, e);
                    e.id = static_cast<unsigned long long>(d->FileId.QuadPart);
                    next = d->NextEntryOffset;
                } else {
                    const FILE_BOTH_DIR_INFORMATION* d = reinterpret_cast<const FILE_BOTH_DIR_INFORMATION*>(&buffer[at]);
                    Fill(d->FileName, d->FileNameLength, d->FileAttributes, d->EaSize, d->EndOfFile, e);
                    next = d->NextEntryOffset;
                }
                if (e.name != L"." && e.name != L"..") entries.push_back(e);
                if (next == 0) break;
                at += next;
                if (at >= kListBufferBytes) return ERROR_INVALID_DATA;
            }
        }
    }

    static void Fill(const WCHAR* name, ULONG nameBytes, ULONG attributes, ULONG eaSize, LARGE_INTEGER end,
                     CFileTreeEntry& e)
    {
        e.name.assign(name, nameBytes / sizeof(WCHAR));
        e.attributes = attributes;
        // With the reparse-point attribute the listing puts the tag where the extended attributes'
        // size would be.
        e.reparseTag = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) ? eaSize : 0;
        e.size = static_cast<unsigned long long>(end.QuadPart);
    }

    const CNtFileCalls& m_nt;
};

// ---------------------------------------------------------------------------------------------
// The walk by path (Windows 9x): a node is the entry's path and what its listing said.

struct CPathNode {
    std::wstring path;
    bool folder = false;
};

class CPathFileTreeSystem : public CFileTreeSystem {
public:
    static void Fill(const WIN32_FIND_DATAW& data, CFileTreeEntry& entry)
    {
        entry = CFileTreeEntry();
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

    DWORD OpenPath(const std::wstring& path, bool folder, FileTreeAccess access, FileTreeNode& node,
                   CFileTreeOpened& self) override
    {
        node = nullptr;
        CFileTreeEntry entry;
        DWORD rc = Query(path, entry);
        if (rc != ERROR_SUCCESS) return rc;
        self = CFileTreeOpened();
        self.attributes = entry.attributes;
        self.reparseTag = entry.reparseTag;
        if (!folder && (entry.attributes & FILE_ATTRIBUTE_READONLY)) self.links = HardLinks(path);
        CPathNode* opened = new CPathNode;
        opened->path = path;
        opened->folder = folder;
        node = reinterpret_cast<FileTreeNode>(opened);
        return ERROR_SUCCESS;
    }

    DWORD Open(FileTreeNode parent, const std::wstring& name, bool folder, FileTreeAccess access, FileTreeNode& node,
               CFileTreeOpened& self) override
    {
        return OpenPath(Path(parent) + L"\\" + name, folder, access, node, self);
    }

    DWORD List(FileTreeNode folder, std::vector<CFileTreeEntry>& entries) override
    {
        entries.clear();
        WIN32_FIND_DATAW data;
        HANDLE h = FindFirstFileW((CFileTree::ExtendedPath(Path(folder)) + L"\\*").c_str(), &data);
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

    DWORD SetAttributes(FileTreeNode node, DWORD attributes) override
    {
        return SetFileAttributesW(CFileTree::ExtendedPath(Path(node)).c_str(), attributes ? attributes : FILE_ATTRIBUTE_NORMAL)
                   ? ERROR_SUCCESS
                   : GetLastError();
    }

    DWORD Remove(FileTreeNode node) override
    {
        const std::wstring path = CFileTree::ExtendedPath(Path(node));
        const BOOL done = reinterpret_cast<CPathNode*>(node)->folder ? RemoveDirectoryW(path.c_str()) : DeleteFileW(path.c_str());
        return done ? ERROR_SUCCESS : GetLastError();
    }

    void Close(FileTreeNode node) override { delete reinterpret_cast<CPathNode*>(node); }

private:
    static const std::wstring& Path(FileTreeNode node) { return reinterpret_cast<CPathNode*>(node)->path; }

    // The hard links of a file; 1 where the system cannot say (Windows 9x has none).
    static DWORD HardLinks(const std::wstring& path)
    {
        HANDLE h = CreateFileW(CFileTree::ExtendedPath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (h == INVALID_HANDLE_VALUE) return 1;
        BY_HANDLE_FILE_INFORMATION info;
        const DWORD links = GetFileInformationByHandle(h, &info) ? info.nNumberOfLinks : 1;
        CloseHandle(h);
        return links;
    }
};

// ---------------------------------------------------------------------------------------------

class CWalk {
public:
    CWalk(CFileTreeSystem& fs, bool remove, CFileTreeReport& report) : m_fs(fs), m_remove(remove), m_report(report) {}

    // Removes (or counts) the listed entry `e` of the open folder `parent` (null: the root, by its
    // path) with all it holds; true when it is gone (or would go).
    bool Entry(FileTreeNode parent, const std::wstring& path, const CFileTreeEntry& e)
    {
        const EntryKind kind = Classify(e);
        if (kind == KIND_UNKNOWN_LINK) return Fail(path, ERROR_REPARSE_TAG_INVALID);
        // A link's attributes are left alone: changing them could reach its target.
        const bool unlock = kind != KIND_LINK && (e.attributes & FILE_ATTRIBUTE_READONLY);
        if (!m_remove && kind != KIND_FOLDER && !unlock) {
            // Measuring learns nothing more from opening a file or a link than its listing says
            // (only a read-only file's hard links), and opening each would cost the preview several
            // times the listing.
            Count(kind, e);
            return true;
        }
        CNode node(m_fs);
        DWORD rc = Open(parent, path, e, !m_remove ? FILETREE_LOOK : unlock ? FILETREE_UNLOCK : FILETREE_REMOVE, node);
        if (rc != ERROR_SUCCESS) return Fail(path, rc);

        if (kind == KIND_FOLDER && !Contents(node.node, path)) return false;
        if (kind == KIND_FILE && (node.self.attributes & FILE_ATTRIBUTE_READONLY) && node.self.links > 1)
            return Fail(path, FILETREE_ERROR_SHARED_READONLY);
        if (m_remove) {
            rc = RemoveUnlocked(node, kind != KIND_LINK);
            if (rc != ERROR_SUCCESS) return Fail(path, rc);
        }
        Count(kind, e);
        return true;
    }

    // Removes (or counts) everything in the open folder; true when all of it is gone (or would go).
    bool Contents(FileTreeNode folder, const std::wstring& path)
    {
        std::vector<CFileTreeEntry> entries;
        DWORD rc = m_fs.List(folder, entries);
        if (rc != ERROR_SUCCESS) return Fail(path, rc);
        bool all = true;
        for (const CFileTreeEntry& e : entries) {
            // A name that would lead out of the folder or back into it is never used.
            if (e.name.empty() || e.name == L"." || e.name == L".." ||
                e.name.find_first_of(L"\\/") != std::wstring::npos) {
                all = Fail(path + L"\\" + e.name, ERROR_INVALID_NAME) && all;
                continue;
            }
            all = Entry(folder, path + L"\\" + e.name, e) && all;
        }
        return all;
    }

    // Opens the root folder to walk its contents; true when they are all gone (or would go).
    bool RootContents(const std::wstring& root, const CFileTreeEntry& e)
    {
        CNode node(m_fs);
        DWORD rc = Open(nullptr, root, e, FILETREE_LOOK, node);
        if (rc != ERROR_SUCCESS) return Fail(root, rc);
        return Contents(node.node, root);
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
    void Count(EntryKind kind, const CFileTreeEntry& e)
    {
        if (kind == KIND_LINK) ++m_report.links;
        else if (kind == KIND_FOLDER) ++m_report.folders;
        else {
            ++m_report.files;
            m_report.bytes += e.size;
        }
    }

    // Opens the listed entry for what the walk will do to it, and checks that it is still the listed one.
    DWORD Open(FileTreeNode parent, const std::wstring& path, const CFileTreeEntry& e, FileTreeAccess access, CNode& node)
    {
        const bool folder = (e.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        DWORD rc = parent ? m_fs.Open(parent, e.name, folder, access, node.node, node.self)
                          : m_fs.OpenPath(path, folder, access, node.node, node.self);
        if (rc != ERROR_SUCCESS) return rc;
        return IsListedEntry(e, node.self) ? ERROR_SUCCESS : FILETREE_ERROR_REPLACED;
    }

    // Removes the open entry; a read-only one (never a link) loses that attribute first, and gets it
    // back when the removal fails.
    DWORD RemoveUnlocked(CNode& node, bool mayUnlock)
    {
        const DWORD attributes = node.self.attributes;
        const bool locked = mayUnlock && (attributes & FILE_ATTRIBUTE_READONLY);
        if (locked) {
            DWORD rc = m_fs.SetAttributes(node.node, Settable(attributes & ~FILE_ATTRIBUTE_READONLY));
            if (rc != ERROR_SUCCESS) return rc;
        }
        DWORD rc = m_fs.Remove(node.node);
        if (rc != ERROR_SUCCESS && locked) m_fs.SetAttributes(node.node, Settable(attributes));
        return rc;
    }

    // The attributes that may be set on an entry (not the folder, link or other state bits).
    static DWORD Settable(DWORD attributes)
    {
        return attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                             FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED | FILE_ATTRIBUTE_TEMPORARY |
                             FILE_ATTRIBUTE_OFFLINE);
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
    if (!NtFileCalls().Complete()) return PathSystem();
    static CHandleFileTreeSystem real;
    return real;
}

CFileTreeSystem& CFileTree::PathSystem()
{
    static CPathFileTreeSystem paths;
    return paths;
}

bool CFileTree::SplitPath(const std::wstring& path, std::wstring& volume, std::vector<std::wstring>& parts)
{
    volume.clear();
    parts.clear();
    std::wstring p = path;
    for (wchar_t& c : p) {
        if (c == L'/') c = L'\\';
    }
    // The \\?\ and \??\ forms are taken back to the plain one.
    if (p.compare(0, 8, L"\\\\?\\UNC\\") == 0) p = L"\\\\" + p.substr(8);
    else if (p.compare(0, 4, L"\\\\?\\") == 0 || p.compare(0, 4, L"\\??\\") == 0) p = p.substr(4);

    size_t rest = 0;
    if (p.size() >= 2 && IsDriveLetter(p[0]) && p[1] == L':' && (p.size() == 2 || p[2] == L'\\')) {
        volume = p.substr(0, 2);
        rest = 2;
    } else if (p.size() >= 3 && p[0] == L'\\' && p[1] == L'\\' && p[2] != L'\\') {
        volume = L"\\";
        rest = 2;
    } else {
        return false;
    }
    size_t i = rest;
    while (i <= p.size()) {
        size_t end = p.find(L'\\', i);
        if (end == std::wstring::npos) end = p.size();
        if (end > i) parts.push_back(p.substr(i, end - i));  // doubled and trailing backslashes go
        i = end + 1;
    }
    return true;
}

std::wstring CFileTree::CheckedRoot(const std::wstring& path)
{
    std::wstring volume;
    std::vector<std::wstring> parts;
    if (!SplitPath(path, volume, parts)) return std::wstring();
    // A share's server and share name only name the volume.
    if (parts.size() <= (volume == L"\\" ? 2u : 0u)) return std::wstring();
    std::wstring out = volume;
    for (const std::wstring& part : parts) {
        // The \\?\ form takes "." and ".." literally: such a path is refused rather than guessed.
        // Wildcards (the native listing's "<", ">" and '"' among them) never name one entry.
        if (part == L"." || part == L".." || part.find_first_of(L"*?<>\"|") != std::wstring::npos) return std::wstring();
        out += L"\\" + part;
    }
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
    if (IsMissing(rc)) return 1;
    if (rc != ERROR_SUCCESS) return walk.Fail(root, rc) ? 1 : 0;

    if (scope == FILETREE_CONTENTS) {
        if (Classify(self) != KIND_FOLDER) {
            // The contents of a link are its target's: never emptied through it.
            const bool folder = (self.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            return walk.Fail(root, folder ? ERROR_REPARSE_ATTRIBUTE_CONFLICT : ERROR_DIRECTORY) ? 1 : 0;
        }
        return walk.RootContents(root, self) ? 1 : 0;
    }
    return walk.Entry(nullptr, root, self) ? 1 : 0;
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
