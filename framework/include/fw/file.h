// Files: a text-mode file class (line feeds stored as CR LF), file status and a file finder.
#pragma once

#include "fw/cstring.h"
#include <cstdio>
#include <string>

struct CFileStatus {
    FILETIME m_ctime{};
    FILETIME m_mtime{};
    FILETIME m_atime{};
    ULONGLONG m_size = 0;
    DWORD m_attribute = 0;
    char m_szFullName[MAX_PATH] = {};
};

// Reads a whole file into bytes. ERROR_SUCCESS, or the system's error with bytes empty; a file of
// 256 MB or more is refused with ERROR_FILE_TOO_LARGE (nothing the program reads is near that).
VLT_FW_API DWORD ReadWholeFile(const char* path, std::string& bytes);

class VLT_FW_API CFile {
public:
    enum OpenFlags {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareDenyNone = 0x0040,
        modeNoTruncate = 0x10000,
        modeCreate = 0x1000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    // Fills the status of a file or folder; FALSE when it does not exist.
    static BOOL GetStatus(const char* pszPath, CFileStatus& status);
};

// Text-mode file through the C runtime: "\n" is written as CR LF (so "\r\n" becomes CR CR LF,
// as text mode always did) and lines are read without their line end.
class VLT_FW_API CStdioFile {
public:
    CStdioFile() = default;
    ~CStdioFile();
    CStdioFile(const CStdioFile&) = delete;
    CStdioFile& operator=(const CStdioFile&) = delete;

    // Opens with CFile flags; FALSE (and nothing open) on failure.
    BOOL Open(const char* pszPath, UINT nOpenFlags);
    void Close();
    bool IsOpen() const { return m_fp != nullptr; }
    // Writes the text; returns FALSE when the write failed (a full disk, a read-only file).
    BOOL WriteString(const char* psz);
    // Reads one line without its line end; FALSE at the end of the file.
    BOOL ReadString(CString& line);
    ULONGLONG SeekToEnd();
    ULONGLONG GetLength() const;
    const CString& GetFilePath() const { return m_path; }

private:
    FILE* m_fp = nullptr;
    CString m_path;
};

// Finds files by pattern. Typical use: BOOL more = f.FindFile(p); while (more) { more = f.FindNextFile(); ... }
class VLT_FW_API CFileFind {
public:
    CFileFind() = default;
    ~CFileFind();
    CFileFind(const CFileFind&) = delete;
    CFileFind& operator=(const CFileFind&) = delete;

    BOOL FindFile(const char* pszPattern = "*.*");
    BOOL FindNextFile();
    void Close();

    CString GetFileName() const;
    CString GetFilePath() const;
    CString GetRoot() const { return m_root; }
    ULONGLONG GetLength() const;
    DWORD GetAttributes() const { return m_found.dwFileAttributes; }
    BOOL IsDirectory() const { return (m_found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
    BOOL IsHidden() const { return (m_found.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) != 0; }
    BOOL IsReadOnly() const { return (m_found.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0; }
    BOOL IsSystem() const { return (m_found.dwFileAttributes & FILE_ATTRIBUTE_SYSTEM) != 0; }
    // A junction or symbolic link: cleaners never walk into one.
    BOOL IsReparsePoint() const { return (m_found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }
    BOOL IsDots() const;

private:
    HANDLE m_h = INVALID_HANDLE_VALUE;
    WIN32_FIND_DATAA m_next{};
    WIN32_FIND_DATAA m_found{};
    bool m_haveNext = false;
    CString m_root;
};
