/*
 * Provides an in-memory file tree for tests. Items live in a vector and are addressed by index;
 * each folder maps child names to indexes, and drive names map to root items. Tests build the tree
 * with Folder, File, Link and SwapForLink. The code under test then works through handles:
 * OpenPath and Open return 1-based indexes into m_handles, List, SetAttributes and Remove act on
 * an open handle, and Close deletes an entry only if Remove marked it. Each handle operation
 * appends to calls and runs afterCall, and the fail maps, keyed by full path, inject error codes.
 */
#include "memory_file_tree.h"

namespace vlttest {

namespace {

// The only attribute bits SetAttributes may change; directory and reparse-point bits keep their
// stored value.
const DWORD kSettable = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                        FILE_ATTRIBUTE_NOT_CONTENT_INDEXED | FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_OFFLINE;

// Splits on backslashes and drops empty pieces, so "C:\\a\\\\b\\" gives C:, a, b and an empty path
// gives none.
std::vector<std::wstring> Parts(const std::wstring& path)
{
    std::vector<std::wstring> parts;
    size_t at = 0;
    // The <= bound lets the piece after the last backslash be taken.
    while (at <= path.size()) {
        size_t end = path.find(L'\\', at);
        if (end == std::wstring::npos) end = path.size();
        if (end > at) parts.push_back(path.substr(at, end - at));
        at = end + 1;
    }
    return parts;
}

// Without a backslash, rfind gives npos: Parent then returns the whole path and Name, starting at
// npos+1 = 0, does too; "C:\\a\\f" gives "C:\\a" and "f".
std::wstring Parent(const std::wstring& path) { return path.substr(0, path.rfind(L'\\')); }
std::wstring Name(const std::wstring& path) { return path.substr(path.rfind(L'\\') + 1); }

}  // namespace

CMemoryFileTree::CMemoryFileTree() = default;

// Items are never erased from the vector, so indexes stay valid; a parent of -1 marks a drive
// root.
int CMemoryFileTree::NewItem(DWORD attributes, int parent, const std::wstring& name)
{
    Item item;
    item.attributes = attributes;
    item.id = 0x5000 + m_items.size() * 7;  // unlike any index, so a test cannot mistake one for the other
    item.parent = parent;
    item.name = name;
    m_items.push_back(item);
    const int index = static_cast<int>(m_items.size()) - 1;
    // A new item under an existing name takes over that name; the old item stays in the vector,
    // unreachable.
    if (parent >= 0) m_items[parent].entries[name] = index;
    return index;
}

int CMemoryFileTree::Make(const std::wstring& path)
{
    std::vector<std::wstring> parts = Parts(path);
    auto drive = m_drives.find(parts[0]);
    // The drive root is created on first use of its name.
    int at = drive != m_drives.end() ? drive->second : (m_drives[parts[0]] = NewItem(FILE_ATTRIBUTE_DIRECTORY, -1, parts[0]));
    for (size_t i = 1; i < parts.size(); ++i) {
        auto it = m_items[at].entries.find(parts[i]);
        // Existing entries are followed through links, so a path through a linked folder lands
        // inside the link's target.
        at = it != m_items[at].entries.end() ? Follow(it->second) : NewItem(FILE_ATTRIBUTE_DIRECTORY, at, parts[i]);
    }
    return at;
}

// Replaces a link by the item its target path names, for at most 8 hops; returns -1 if a target is
// missing or the item is still a link after 8 hops, as with a loop.
int CMemoryFileTree::Follow(int item) const
{
    for (int hops = 0; item >= 0 && m_items[item].link && hops < 8; ++hops) item = Resolve(m_items[item].target, false);
    return item >= 0 && m_items[item].link ? -1 : item;
}

// Returns -1 for an empty path, an unknown drive or a missing name. Every part but the last is
// followed through links, and the last only when followLast is set.
int CMemoryFileTree::Resolve(const std::wstring& path, bool followLast) const
{
    std::vector<std::wstring> parts = Parts(path);
    if (parts.empty()) return -1;
    auto drive = m_drives.find(parts[0]);
    if (drive == m_drives.end()) return -1;
    int at = drive->second;
    for (size_t i = 1; i < parts.size() && at >= 0; ++i) {
        auto it = m_items[at].entries.find(parts[i]);
        if (it == m_items[at].entries.end()) return -1;
        // A dangling link in the middle makes at -1, which ends the loop and is returned.
        at = (i + 1 < parts.size() || followLast) ? Follow(it->second) : it->second;
    }
    return at;
}

void CMemoryFileTree::Folder(const std::wstring& path, DWORD attributes)
{
    m_items[Make(path)].attributes = FILE_ATTRIBUTE_DIRECTORY | attributes;
}

// Missing parent folders are created on the way.
void CMemoryFileTree::File(const std::wstring& path, unsigned long long size, DWORD attributes, DWORD hardLinks)
{
    const int item = NewItem(attributes, Make(Parent(path)), Name(path));
    m_items[item].size = size;
    m_items[item].hardLinks = hardLinks;
}

// The target is stored as text and not checked, so dangling links can be built.
void CMemoryFileTree::Link(const std::wstring& path, const std::wstring& target, DWORD tag, bool folder,
                           unsigned long long size)
{
    const int item = NewItem((folder ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE) | FILE_ATTRIBUTE_REPARSE_POINT,
                             Make(Parent(path)), Name(path));
    m_items[item].link = true;
    m_items[item].target = target;
    m_items[item].tag = tag;
    m_items[item].size = size;
}

// Renames the existing item to name + ".old" in the same folder, then puts a folder link at the
// original path; nothing happens when the path does not resolve.
void CMemoryFileTree::SwapForLink(const std::wstring& path, const std::wstring& target, DWORD tag)
{
    // followLast false: an existing link at the path is itself renamed, not its target.
    const int item = Resolve(path, false);
    if (item < 0) return;
    Item& parent = m_items[m_items[item].parent];
    parent.entries.erase(m_items[item].name);
    m_items[item].name += L".old";
    parent.entries[m_items[item].name] = item;
    Link(path, target, tag, true);
}

bool CMemoryFileTree::Has(const std::wstring& path) const { return Resolve(path, false) >= 0; }

DWORD CMemoryFileTree::AttributesOf(const std::wstring& path) const
{
    const int item = Resolve(path, false);
    return item < 0 ? INVALID_FILE_ATTRIBUTES : m_items[item].attributes;
}

bool CMemoryFileTree::AnyOpen() const
{
    for (const Handle& h : m_handles) {
        if (h.open) return true;
    }
    return false;
}

CFileTreeEntry CMemoryFileTree::Listed(int item) const
{
    const Item& i = m_items[item];
    CFileTreeEntry e;
    e.name = i.name;
    e.attributes = i.attributes;
    e.reparseTag = i.tag;
    e.size = i.size;
    e.id = i.id;
    if (i.link && linkOpen == OPEN_FOLLOWS_LINK) {
        // Wine lists a Unix link with its target's id (none when the target is missing).
        const int target = Follow(item);
        e.id = target >= 0 ? m_items[target].id : 0;
    }
    return e;
}

CMemoryFileTree::Handle* CMemoryFileTree::Of(FileTreeNode node)
{
    // Nodes are index + 1, so node 1 is m_handles[0]; a null node wraps to the largest size_t and
    // fails the bound, as does a closed handle.
    const size_t index = reinterpret_cast<size_t>(node) - 1;
    return index < m_handles.size() && m_handles[index].open ? &m_handles[index] : nullptr;
}

void CMemoryFileTree::Record(const std::wstring& call)
{
    calls.push_back(call);
    if (afterCall) afterCall(call);
}

DWORD CMemoryFileTree::Query(const std::wstring& path, CFileTreeEntry& entry)
{
    const int item = Resolve(path, false);
    // As with Win32, a missing item whose parent resolves gives ERROR_FILE_NOT_FOUND, and an
    // unresolvable parent gives ERROR_PATH_NOT_FOUND.
    const DWORD rc = item >= 0 ? ERROR_SUCCESS : Resolve(Parent(path), true) < 0 ? ERROR_PATH_NOT_FOUND : ERROR_FILE_NOT_FOUND;
    if (item >= 0) entry = Listed(item);
    Record(L"query " + path);
    return rc;
}

DWORD CMemoryFileTree::OpenItem(int parent, const std::wstring& name, const std::wstring& path, bool folder,
                                FileTreeNode& node, CFileTreeOpened& self)
{
    // Recorded first, so failed opens also appear in calls.
    Record(L"open " + path);
    node = nullptr;
    auto failed = failOpen.find(path);
    if (failed != failOpen.end()) return failed->second;
    // An injected failure is checked before the parent; then the parent must exist and be a
    // folder.
    if (parent < 0 || !(m_items[parent].attributes & FILE_ATTRIBUTE_DIRECTORY)) return ERROR_PATH_NOT_FOUND;
    auto it = m_items[parent].entries.find(name);
    if (it == m_items[parent].entries.end()) return ERROR_FILE_NOT_FOUND;
    int item = it->second;
    if (m_items[item].link && linkOpen == OPEN_FOLLOWS_LINK) {
        item = Follow(item);
        if (item < 0) return ERROR_FILE_NOT_FOUND;
    }
    const bool isFolder = (m_items[item].attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    // Asking for a folder but finding a file gives ERROR_DIRECTORY, and asking for a file but
    // finding a folder gives ERROR_ACCESS_DENIED.
    if (folder != isFolder) return folder ? ERROR_DIRECTORY : ERROR_ACCESS_DENIED;
    self = CFileTreeOpened();
    self.attributes = m_items[item].attributes;
    self.reparseTag = m_items[item].tag;
    self.id = m_items[item].id;
    self.links = m_items[item].hardLinks;
    Handle h;
    h.item = item;
    h.path = path;
    h.open = true;
    m_handles.push_back(h);
    // Handles are appended and never reused, so the node is never null and stays distinct after
    // Close.
    node = reinterpret_cast<FileTreeNode>(m_handles.size());
    return ERROR_SUCCESS;
}

DWORD CMemoryFileTree::OpenPath(const std::wstring& path, bool folder, FileTreeAccess, FileTreeNode& node,
                                CFileTreeOpened& self)
{
    // The parent is resolved following links all the way, so a path under a linked folder opens
    // inside its target.
    return OpenItem(Resolve(Parent(path), true), Name(path), path, folder, node, self);
}

DWORD CMemoryFileTree::Open(FileTreeNode parent, const std::wstring& name, bool folder, FileTreeAccess,
                            FileTreeNode& node, CFileTreeOpened& self)
{
    Handle* h = Of(parent);
    if (!h) return ERROR_INVALID_HANDLE;
    // The child's path is built from the handle's path as opened, so records and fail maps see
    // that path, not the resolved one.
    return OpenItem(h->item, name, h->path + L"\\" + name, folder, node, self);
}

DWORD CMemoryFileTree::List(FileTreeNode folder, std::vector<CFileTreeEntry>& entries)
{
    Handle* h = Of(folder);
    if (!h) return ERROR_INVALID_HANDLE;
    const std::wstring path = h->path;
    // On an injected failure the list stays empty and the injected code is returned after the call
    // is recorded.
    auto failed = failList.find(path);
    entries.clear();
    if (failed == failList.end()) {
        for (const auto& e : m_items[h->item].entries) entries.push_back(Listed(e.second));
    }
    Record(L"list " + path);
    return failed == failList.end() ? ERROR_SUCCESS : failed->second;
}

DWORD CMemoryFileTree::SetAttributes(FileTreeNode node, DWORD attributes)
{
    Handle* h = Of(node);
    if (!h) return ERROR_INVALID_HANDLE;
    Record(L"attributes " + h->path);
    auto failed = failAttributes.find(h->path);
    if (failed != failAttributes.end()) return failed->second;
    Item& item = m_items[h->item];
    // Only kSettable bits are replaced; e.g. asking for FILE_ATTRIBUTE_DIRECTORY on a file leaves
    // that bit as stored.
    item.attributes = (item.attributes & ~kSettable) | (attributes & kSettable);
    return ERROR_SUCCESS;
}

DWORD CMemoryFileTree::Remove(FileTreeNode node)
{
    Handle* h = Of(node);
    if (!h) return ERROR_INVALID_HANDLE;
    Record(L"remove " + h->path);
    auto failed = failRemove.find(h->path);
    if (failed != failRemove.end()) return failed->second;
    const Item& item = m_items[h->item];
    // Read-only items refuse removal, and folders refuse it while they still have entries, unless
    // the item is a link.
    if (item.attributes & FILE_ATTRIBUTE_READONLY) return ERROR_ACCESS_DENIED;
    if (!item.link && !item.entries.empty()) return ERROR_DIR_NOT_EMPTY;
    // Removal only marks the handle; the entry goes when Close runs.
    h->removing = true;
    return ERROR_SUCCESS;
}

void CMemoryFileTree::Close(FileTreeNode node)
{
    Handle* h = Of(node);
    if (!h) return;
    h->open = false;
    if (!h->removing) return;
    // The entry goes from wherever it is now, under whatever name.
    Item& item = m_items[h->item];
    // The parent is set to -1 so a later removal through another handle does not erase a name
    // again from that folder.
    if (item.parent >= 0) m_items[item.parent].entries.erase(item.name);
    item.parent = -1;
    Record(L"gone " + h->path);
    removed.push_back(h->path);
    // When a test supplies the flag, it is set once the first entry is gone.
    if (cancelAfterFirstRemove && removed.size() == 1) *cancelAfterFirstRemove = true;
}

}  // namespace vlttest
