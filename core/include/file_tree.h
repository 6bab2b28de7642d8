// The one file tree deleter, and its measuring pass. The junk cleaner previews with Measure and
// cleans with Delete; the backups and the uninstaller delete through it too. Both passes walk the
// same way, so a preview shows exactly what a deletion would remove.
//
// Rules of the walk:
//  - A folder that carries FILE_ATTRIBUTE_REPARSE_POINT (a junction, a symbolic link, a mount point,
//    any other reparse point) is never walked through. The entry itself is removed (RemoveDirectoryW,
//    which on Windows removes the link and never its target), and counted as a link.
//  - A file that carries a reparse point (a file symbolic link, a deduplicated or cloud file) is
//    removed as the entry itself (DeleteFileW does not follow it).
//  - An entry that carries the reparse-point attribute with no reparse tag cannot be told apart from
//    a link whose removal would reach its target (Wine shows a Unix symbolic link that way, and its
//    RemoveDirectory deletes an empty target): it is left in place and reported with
//    ERROR_REPARSE_TAG_INVALID.
//  - Read-only, hidden and system attributes are cleared before a file or folder is removed.
//  - Paths of any length: the Win32 calls get the \\?\ form of the path (\\?\UNC\ for shares).
//  - Nothing stops the walk: each entry that cannot be listed or removed is reported with its path
//    and Win32 error, and the walk goes on. A folder kept because something inside it stays is not
//    reported again.
//  - Only absolute paths are taken (X:\..., \\server\share\...), and never a drive or share root:
//    anything else is refused with ERROR_INVALID_PARAMETER. A missing root is nothing to delete.
//    Emptying a root that is itself a link is refused with ERROR_REPARSE_ATTRIBUTE_CONFLICT (its
//    contents are its target's), and one that is a file with ERROR_DIRECTORY.
// It never uses the shell's FO_DELETE, which follows links into their targets.
#pragma once

#include "core_api.h"

#include <string>
#include <vector>

// One entry of a folder, as the enumeration gives it.
struct CFileTreeEntry {
    std::wstring name;
    DWORD attributes = 0;
    DWORD reparseTag = 0;         // meaningful only with FILE_ATTRIBUTE_REPARSE_POINT
    unsigned long long size = 0;
};

// The file system under the walk: the real one by default, a synthetic one in tests (links to files
// and reparse tags cannot be made under Wine). Paths are absolute, without the \\?\ prefix.
class VLT_CORE_API CFileTreeSystem {
public:
    virtual ~CFileTreeSystem() = default;
    // The attributes, tag and size of path itself; ERROR_FILE_NOT_FOUND/ERROR_PATH_NOT_FOUND if absent.
    virtual DWORD Query(const std::wstring& path, CFileTreeEntry& entry) = 0;
    // The entries of a folder, without "." and "..".
    virtual DWORD List(const std::wstring& folder, std::vector<CFileTreeEntry>& entries) = 0;
    virtual DWORD SetAttributes(const std::wstring& path, DWORD attributes) = 0;
    virtual DWORD RemoveFile(const std::wstring& path) = 0;
    virtual DWORD RemoveFolder(const std::wstring& path) = 0;
};

struct CFileTreeFailure {
    std::wstring path;
    DWORD error = 0;
};

struct CFileTreeReport {
    unsigned long long files = 0;     // files removed (Delete) or found (Measure)
    unsigned long long folders = 0;   // folders removed or found, the root included in the whole-tree mode
    unsigned long long links = 0;     // link entries removed or found (never walked)
    unsigned long long bytes = 0;     // the sizes of those files
    std::vector<CFileTreeFailure> failures;
};

enum FileTreeScope {
    FILETREE_WHOLE = 0,     // the folder and everything in it
    FILETREE_CONTENTS = 1,  // everything in the folder; the folder stays
};

class VLT_CORE_API CFileTree {
public:
    // system: the file system to walk; null for the real one. Not owned.
    explicit CFileTree(CFileTreeSystem* system = nullptr);

    // Deletes path (a folder, or a single file in the whole-tree mode). Returns 1 when all that was
    // to go is gone (or was never there), 0 when the report lists failures. The report is cleared first.
    int Delete(const std::wstring& path, FileTreeScope scope, CFileTreeReport& report);
    int Delete(const char* path, FileTreeScope scope, CFileTreeReport& report);
    // Counts what Delete would remove, by the same walk; nothing is changed. Returns 1 when every
    // folder could be listed, 0 when the report lists failures.
    int Measure(const std::wstring& path, FileTreeScope scope, CFileTreeReport& report);
    int Measure(const char* path, FileTreeScope scope, CFileTreeReport& report);

    // The checked, absolute form of a path (slashes turned into backslashes, trailing backslashes
    // removed), or empty when the path is refused: relative, empty, or a drive or share root.
    static std::wstring CheckedRoot(const std::wstring& path);
    // The \\?\ form that the wide Win32 calls take for a path of any length.
    static std::wstring ExtendedPath(const std::wstring& path);

    // The real file system.
    static CFileTreeSystem& RealSystem();

private:
    int Walk(const std::wstring& path, FileTreeScope scope, bool remove, CFileTreeReport& report);
    CFileTreeSystem* m_system;
};
