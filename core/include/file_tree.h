// The one file tree deleter, and its measuring pass. The junk cleaner previews with Measure and
// cleans with Delete; the backups and the uninstaller delete through it too. Both passes walk the
// same way, so a preview shows exactly what a deletion would remove; the measuring pass only leaves
// plain files and links unopened, since their listing says all it counts.
//
// The walk goes through handles, never twice through a path. A folder's entries are listed through
// the folder's own handle; each entry is opened relative to that handle without following a link in
// it (FILE_OPEN_REPARSE_POINT), and before anything is done to it the opened entry must be the one
// the listing showed: the same file id, the same kind (folder or file) and no reparse point the
// listing did not show. A folder is then listed through its new handle, and an entry is deleted
// through its own handle (FileDispositionInformation). Someone who can write a folder of the tree
// (every user can write C:\TEMP) and swaps a folder for a junction between the listing and the
// deletion therefore finds the swap refused (FILETREE_ERROR_REPLACED): nothing behind the junction
// is listed, changed or deleted.
//
// What a Unix symbolic link to a folder (the test double of a junction; Wine cannot make junctions)
// does under Wine 8, measured with a probe program on a 32-bit prefix:
//  - the listing (NtQueryDirectoryFile, FileIdBothDirectoryInformation) shows it with the attributes
//    0x410 (DIRECTORY | REPARSE_POINT), no reparse tag, and the file id of its target (the target's
//    inode number), not its own;
//  - NtCreateFile with FILE_OPEN_REPARSE_POINT follows it all the same: the handle is the target's,
//    FileAttributeTagInformation reports 0x10 and tag 0, FileInternalInformation the target's id;
//  - so a link that was there when the folder was listed is caught by the listing's attributes
//    (a reparse point without a tag is never opened, see below), and a folder swapped for a link
//    after the listing is caught by the id: the listing gave the folder's inode, the handle gives the
//    target's (inode 0x51c0ea listed, 0x51c0ee opened). On Windows the handle is the junction itself,
//    and its reparse-point attribute and its own id both differ from the listed folder's.
//  - A folder handle that is held keeps meaning that folder when its path is swapped for a link:
//    an entry opened relative to it is the folder's own (same inode as listed), not the link
//    target's entry of the same name. A file marked for deletion whose folder is swapped before the
//    handle closes is not deleted at all (Wine removes the name only while it still leads to the
//    same inode), and the same-named file behind the link stays.
//  - Against a process that swaps folders of C:\TEMP for links to a throwaway folder some 3000 to
//    6000 times while vltclean cleans (tests/cleaner/junk_race.sh), the walk by path lost the whole
//    throwaway folder in 8 of 8 runs; the walk by handles changed none of it in 40 runs.
// Under Wine a Unix symbolic link to a file is listed as a plain file (0x20) with its target's id,
// and opened it is its target: deleting it through its handle (as DeleteFile does) deletes the
// target and leaves the link (measured). A file swapped for such a link after the listing is caught
// by the id; one that was a link all along cannot be told from a file under Wine. On Windows a
// file symbolic link is a reparse point with its tag, removed as itself.
//
// Rules of the walk:
//  - A folder that carries FILE_ATTRIBUTE_REPARSE_POINT (a junction, a symbolic link, a mount point,
//    any other reparse point) is never walked through. The entry itself is removed through a handle
//    opened on the link (never its target), and counted as a link.
//  - A file that carries a reparse point (a file symbolic link, a deduplicated or cloud file) is
//    removed as the entry itself.
//  - An entry that carries the reparse-point attribute with no reparse tag cannot be told apart from
//    a link whose removal would reach its target (Wine shows a Unix symbolic link that way, and
//    opening it opens its target): it is left in place, never opened, and reported with
//    ERROR_REPARSE_TAG_INVALID.
//  - An entry that is no longer the listed one when opened is left and reported with
//    FILETREE_ERROR_REPLACED.
//  - Only the read-only attribute is cleared, and only where it stops a removal. It is never cleared
//    on a file with more than one hard link: the attribute belongs to the file, so clearing it
//    would change the file under its other names, which may lie outside the tree. Such a file is
//    left as it is and reported with FILETREE_ERROR_SHARED_READONLY. When a removal fails after the
//    attribute was cleared, the attribute is put back.
//  - Paths of any length: paths are absolute and taken in their \\?\ form (\??\ for the native calls).
//  - Nothing stops the walk: each entry that cannot be listed or removed is reported with its path
//    and Win32 error, and the walk goes on. A folder kept because something inside it stays is not
//    reported again.
//  - Only absolute paths are taken (X:\..., \\server\share\...), and never a drive or share root:
//    anything else is refused with ERROR_INVALID_PARAMETER. A missing root is nothing to delete.
//    Emptying a root that is itself a link is refused with ERROR_REPARSE_ATTRIBUTE_CONFLICT (its
//    contents are its target's), and one that is a file with ERROR_DIRECTORY.
// It never uses the shell's FO_DELETE, which follows links into their targets.
//
// Windows 9x has neither the native calls nor handles to folders: there the walk goes by path (the
// same rules, without the identity check), as it always did.
#pragma once

#include "core_api.h"

#include <string>
#include <vector>

// The walk's own errors, in the range Windows leaves to applications (bit 29 set).
// The opened entry is not the one its folder listed (another file id, another kind, or a reparse
// point the listing did not show): it was replaced while the walk was at it, and is left alone.
const DWORD FILETREE_ERROR_REPLACED = 0x20000001;
// A read-only file with more than one hard link: it is left as it is.
const DWORD FILETREE_ERROR_SHARED_READONLY = 0x20000002;

// One entry of a folder, as the folder's listing gives it.
struct CFileTreeEntry {
    std::wstring name;
    DWORD attributes = 0;
    DWORD reparseTag = 0;         // meaningful only with FILE_ATTRIBUTE_REPARSE_POINT
    unsigned long long size = 0;
    unsigned long long id = 0;    // the file system's id of the entry; 0 when the listing gives none
};

// What an opened entry says of itself, through its handle.
struct CFileTreeOpened {
    DWORD attributes = 0;
    DWORD reparseTag = 0;
    unsigned long long id = 0;    // 0 when the system gives none
    DWORD links = 1;              // hard links of a file; asked only for a read-only one
};

// An open folder or file of the walk: a handle of the system (or a test double's own token).
typedef struct CFileTreeNodeToken* FileTreeNode;

// What an entry is opened for.
enum FileTreeAccess {
    FILETREE_LOOK = 0,      // its attributes and, for a folder, its listing
    FILETREE_REMOVE = 1,    // the same, and its removal
    FILETREE_UNLOCK = 2,    // the same, its removal and its attributes (a read-only entry)
};

// The file system under the walk: the real one by default, a synthetic one in tests (links to files,
// reparse tags and swaps at an exact step cannot be made under Wine). Paths are absolute, without
// the \\?\ prefix. Every node that an Open call gives back is closed with Close.
class VLT_CORE_API CFileTreeSystem {
public:
    virtual ~CFileTreeSystem() = default;
    // The entry at path as its folder lists it; ERROR_FILE_NOT_FOUND/ERROR_PATH_NOT_FOUND if absent.
    // Where the folder may not be listed, what the path itself says (no id).
    virtual DWORD Query(const std::wstring& path, CFileTreeEntry& entry) = 0;
    // Opens the entry at path (folder: a folder, else a file) without following it when it is a link
    // (the folders above it are followed, as any path).
    virtual DWORD OpenPath(const std::wstring& path, bool folder, FileTreeAccess access, FileTreeNode& node,
                           CFileTreeOpened& self) = 0;
    // Opens the entry name of an open folder the same way.
    virtual DWORD Open(FileTreeNode parent, const std::wstring& name, bool folder, FileTreeAccess access,
                       FileTreeNode& node, CFileTreeOpened& self) = 0;
    // The entries of an open folder, without "." and "..".
    virtual DWORD List(FileTreeNode folder, std::vector<CFileTreeEntry>& entries) = 0;
    virtual DWORD SetAttributes(FileTreeNode node, DWORD attributes) = 0;
    // Removes an open entry (a folder must be empty); it is gone once closed.
    virtual DWORD Remove(FileTreeNode node) = 0;
    virtual void Close(FileTreeNode node) = 0;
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
    // An absolute path in its parts: the volume ("C:", or "\\" for a share, whose server and share
    // name are then the first two parts) and the names below it, as written ("." and ".." kept;
    // slashes, doubled and trailing backslashes and a \\?\ or \??\ prefix taken out). False for a
    // path that is neither X:, X:\... nor \\server....
    static bool SplitPath(const std::wstring& path, std::wstring& volume, std::vector<std::wstring>& parts);

    // The real file system: through handles where the system has them (NT), else by path.
    static CFileTreeSystem& RealSystem();
    // The walk by path alone, as on Windows 9x (also used by tests on NT).
    static CFileTreeSystem& PathSystem();

private:
    int Walk(const std::wstring& path, FileTreeScope scope, bool remove, CFileTreeReport& report);
    CFileTreeSystem* m_system;
};
