// A file system held in memory, as the file tree deleter sees one: entries with file ids, folders
// that hold named entries, and links that lead to other entries. Tests make here what Wine cannot
// (junctions, reparse tags, links to files, hard links) and swap an entry for a link at the exact
// step of a walk.
#pragma once

#include "file_tree.h"

#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vlttest {

class CMemoryFileTree : public CFileTreeSystem {
public:
    // What opening a link gives: the link itself (Windows, with FILE_OPEN_REPARSE_POINT), or its
    // target, which a listing then also shows with the target's id (Wine with a Unix link).
    enum LinkOpen { OPEN_LINK_ITSELF, OPEN_FOLLOWS_LINK };

    CMemoryFileTree();

    // Each makes the missing folders above it. Paths are absolute ("C:\T\a").
    void Folder(const std::wstring& path, DWORD attributes = 0);
    void File(const std::wstring& path, unsigned long long size, DWORD attributes = FILE_ATTRIBUTE_ARCHIVE,
              DWORD hardLinks = 1);
    // A link entry at path leading to target (which may not exist): a folder link, or a link to a
    // file (or a file whose data lives elsewhere) with the given size.
    void Link(const std::wstring& path, const std::wstring& target, DWORD tag, bool folder = true,
              unsigned long long size = 0);
    // Renames the entry at path to path + ".old" and puts a folder link to target in its place.
    void SwapForLink(const std::wstring& path, const std::wstring& target, DWORD tag);

    // Whether the entry exists (a link as itself, not followed).
    bool Has(const std::wstring& path) const;
    // The entry's attributes; INVALID_FILE_ATTRIBUTES when absent.
    DWORD AttributesOf(const std::wstring& path) const;

    LinkOpen linkOpen = OPEN_LINK_ITSELF;
    // Called after each call with its record (see calls): a test makes its swap at that step.
    std::function<void(const std::wstring&)> afterCall;
    // Every call: "query P", "open P", "list P", "attributes P", "remove P" (P the path the walk
    // reached the entry by), and "gone P" when a removed entry goes at its close.
    std::vector<std::wstring> calls;
    // Paths whose listing, opening, attribute change or removal fails with the error.
    std::map<std::wstring, DWORD> failList, failOpen, failAttributes, failRemove;
    // Set once the first entry has gone (a run stopped in its middle).
    std::atomic<bool>* cancelAfterFirstRemove = nullptr;
    // Removed entries, in the order they went.
    std::vector<std::wstring> removed;
    // Whether any handle is still open.
    bool AnyOpen() const;

    DWORD Query(const std::wstring& path, CFileTreeEntry& entry) override;
    DWORD OpenPath(const std::wstring& path, bool folder, FileTreeAccess access, FileTreeNode& node,
                   CFileTreeOpened& self) override;
    DWORD Open(FileTreeNode parent, const std::wstring& name, bool folder, FileTreeAccess access, FileTreeNode& node,
               CFileTreeOpened& self) override;
    DWORD List(FileTreeNode folder, std::vector<CFileTreeEntry>& entries) override;
    DWORD SetAttributes(FileTreeNode node, DWORD attributes) override;
    DWORD Remove(FileTreeNode node) override;
    void Close(FileTreeNode node) override;

private:
    struct Item {
        DWORD attributes = 0;
        DWORD tag = 0;
        unsigned long long size = 0;
        unsigned long long id = 0;
        DWORD hardLinks = 1;
        bool link = false;
        std::wstring target;                  // a link's target, found when the link is followed
        std::map<std::wstring, int> entries;  // a folder's entries
        int parent = -1;
        std::wstring name;
    };
    struct Handle {
        int item = -1;
        std::wstring path;
        bool removing = false;
        bool open = false;
    };

    int NewItem(DWORD attributes, int parent, const std::wstring& name);
    int Make(const std::wstring& path);           // the folder at path, made when missing
    int Resolve(const std::wstring& path, bool followLast) const;
    int Follow(int item) const;
    CFileTreeEntry Listed(int item) const;
    DWORD OpenItem(int parent, const std::wstring& name, const std::wstring& path, bool folder, FileTreeNode& node,
                   CFileTreeOpened& self);
    Handle* Of(FileTreeNode node);
    void Record(const std::wstring& call);

    std::vector<Item> m_items;
    std::map<std::wstring, int> m_drives;
    std::vector<Handle> m_handles;
};

}  // namespace vlttest
