/*
 * Wraps Win32 and C stdio file access in MFC-style classes. CFile::GetStatus reports the times,
 * size and full path of a path. CStdioFile opens a stdio stream from CFile mode flags, flushes
 * after each written string and reads line by line. CFileFind walks a FindFirstFile search one
 * entry ahead of the entry it reports, and ReadWholeFile loads a file of capped size into a
 * string.
 */
#include "fw/file.h"

#include <cstring>

BOOL CFile::GetStatus(const char* pszPath, CFileStatus& status)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!pszPath || !GetFileAttributesExA(pszPath, GetFileExInfoStandard, &data)) return FALSE;
    status.m_ctime = data.ftCreationTime;
    status.m_mtime = data.ftLastWriteTime;
    status.m_atime = data.ftLastAccessTime;
    // The size is split into two 32-bit halves; for example, high 1 and low 0 give 4 GiB.
    status.m_size = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    status.m_attribute = data.dwFileAttributes;
    // A path that cannot be made full still counts as success, with an empty full name.
    if (!GetFullPathNameA(pszPath, MAX_PATH, status.m_szFullName, nullptr)) status.m_szFullName[0] = '\0';
    return TRUE;
}

CStdioFile::~CStdioFile() { Close(); }

BOOL CStdioFile::Open(const char* pszPath, UINT flags)
{
    Close();
    if (!pszPath) return FALSE;
    const bool text = (flags & CFile::typeBinary) == 0;
    const bool write = (flags & (CFile::modeWrite | CFile::modeReadWrite)) != 0;
    const bool create = (flags & CFile::modeCreate) != 0;
    const bool keep = (flags & CFile::modeNoTruncate) != 0;
    // A read-only file refuses writing, whoever runs the program.
    if (write) {
        DWORD attributes = GetFileAttributesA(pszPath);
        // Missing attributes, as for a file not yet created, do not block; fopen decides below.
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) return FALSE;
    }
    std::string mode;
    // For example, modeWrite|modeCreate gives "w", which truncates, while
    // modeReadWrite|modeCreate|modeNoTruncate creates the file if needed and then uses "r+".
    // modeWrite alone gives "r+", so the file must already exist.
    if (!write) mode = "r";
    else if (create && !keep) mode = (flags & CFile::modeReadWrite) ? "w+" : "w";
    else {
        // Open an existing file for update; create it first when asked and it is missing.
        if (create && GetFileAttributesA(pszPath) == INVALID_FILE_ATTRIBUTES) {
            // "r+" fails on a missing file, so an empty one is made first and closed.
            FILE* fp = std::fopen(pszPath, "w");
            if (!fp) return FALSE;
            std::fclose(fp);
        }
        mode = "r+";
    }
    // In text mode the C runtime translates line endings; "b" keeps the bytes as they are.
    mode += text ? "t" : "b";
    m_fp = std::fopen(pszPath, mode.c_str());
    if (!m_fp) return FALSE;
    // The path is kept because GetLength asks the file system, not the stream.
    m_path = pszPath;
    return TRUE;
}

void CStdioFile::Close()
{
    if (m_fp) std::fclose(m_fp);
    m_fp = nullptr;
}

BOOL CStdioFile::WriteString(const char* psz)
{
    if (!m_fp || !psz) return FALSE;
    size_t n = std::strlen(psz);
    // Success needs both the full write and the flush, so each string has reached the file before
    // the call returns.
    return std::fwrite(psz, 1, n, m_fp) == n && std::fflush(m_fp) == 0;
}

BOOL CStdioFile::ReadString(CString& line)
{
    line.Empty();
    if (!m_fp) return FALSE;
    char buf[512];
    bool any = false;
    // fgets hands back at most 511 characters, so a longer line arrives in pieces that are
    // appended until its newline. The newline itself is dropped.
    while (std::fgets(buf, sizeof buf, m_fp)) {
        any = true;
        size_t n = std::strlen(buf);
        if (n && buf[n - 1] == '\n') {
            line.Append(buf, static_cast<int>(n - 1));
            return TRUE;
        }
        line.Append(buf, static_cast<int>(n));
    }
    // A last line without a newline still returns TRUE; FALSE means nothing was left to read.
    return any ? TRUE : FALSE;
}

ULONGLONG CStdioFile::SeekToEnd()
{
    if (!m_fp) return 0;
    std::fseek(m_fp, 0, SEEK_END);
    return static_cast<ULONGLONG>(std::ftell(m_fp));
}

ULONGLONG CStdioFile::GetLength() const
{
    CFileStatus st;
    // Because the size is read by path, unflushed stream data would not count; WriteString flushes
    // every call.
    return CFile::GetStatus(m_path, st) ? st.m_size : 0;
}

CFileFind::~CFileFind() { Close(); }

void CFileFind::Close()
{
    if (m_h != INVALID_HANDLE_VALUE) FindClose(m_h);
    m_h = INVALID_HANDLE_VALUE;
    m_haveNext = false;
}

BOOL CFileFind::FindFile(const char* pattern)
{
    Close();
    if (!pattern) pattern = "*.*";
    // The first entry goes into m_next, not m_found: each FindNextFile call moves the entry read
    // ahead into m_found before fetching the next one.
    m_h = FindFirstFileA(pattern, &m_next);
    if (m_h == INVALID_HANDLE_VALUE) return FALSE;
    m_haveNext = true;
    CString p(pattern);
    // Only backslashes split the root, so "C:\logs\*.txt" gives "C:\logs", while a pattern without
    // one gives an empty root and bare names from GetFilePath.
    int slash = p.ReverseFind('\\');
    m_root = slash >= 0 ? p.Left(slash) : CString();
    return TRUE;
}

BOOL CFileFind::FindNextFile()
{
    if (!m_haveNext) return FALSE;
    m_found = m_next;
    m_haveNext = ::FindNextFileA(m_h, &m_next) != 0;
    // FALSE means the entry just made current was the last; m_found still holds it, so the caller
    // should handle that entry before stopping.
    return m_haveNext ? TRUE : FALSE;
}

CString CFileFind::GetFileName() const { return CString(m_found.cFileName); }

CString CFileFind::GetFilePath() const
{
    return m_root.IsEmpty() ? GetFileName() : m_root + "\\" + m_found.cFileName;
}

ULONGLONG CFileFind::GetLength() const
{
    return (static_cast<ULONGLONG>(m_found.nFileSizeHigh) << 32) | m_found.nFileSizeLow;
}

BOOL CFileFind::IsDots() const
{
    return IsDirectory() && (std::strcmp(m_found.cFileName, ".") == 0 || std::strcmp(m_found.cFileName, "..") == 0);
}

DWORD ReadWholeFile(const char* path, std::string& bytes)
{
    bytes.clear();
    // Other processes may read the file meanwhile but not write it.
    HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return GetLastError();
    DWORD rc = ERROR_SUCCESS;
    DWORD high = 0;
    const DWORD low = GetFileSize(h, &high);
    // INVALID_FILE_SIZE can also be a real low half, so only a set error code marks a failure.
    if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) {
        rc = GetLastError();
    } else if (high != 0 || low >= 0x10000000) {
        rc = ERROR_FILE_TOO_LARGE;
    } else {
        bytes.resize(low);
        DWORD got = 0;
        // An empty file skips ReadFile and succeeds. A short read fails, with ERROR_READ_FAULT
        // when Windows reports no code.
        if (!bytes.empty() && !(ReadFile(h, &bytes[0], static_cast<DWORD>(bytes.size()), &got, nullptr) && got == bytes.size()))
            rc = GetLastError() ? GetLastError() : ERROR_READ_FAULT;
    }
    CloseHandle(h);
    // On any failure the caller gets an empty string along with the code.
    if (rc != ERROR_SUCCESS) bytes.clear();
    return rc;
}
