// The file tree deleter and its measuring pass: links and reparse tags through a synthetic file
// system (Wine can make neither a junction nor a link to a file), real trees in the prefix, and a
// Unix symbolic link to a folder that the test's preparation step put into the prefix.
#include "file_tree.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

using namespace vlttest;

namespace {

std::string Narrow(const std::wstring& w) { return std::string(w.begin(), w.end()); }

// A file system held in memory: each path maps to its entry; a folder's entries are the paths one
// level below it. Every call is recorded.
class CMemoryFileSystem : public CFileTreeSystem {
public:
    void Add(const std::wstring& path, DWORD attributes, DWORD tag = 0, unsigned long long size = 0)
    {
        CFileTreeEntry e;
        e.name = path.substr(path.rfind(L'\\') + 1);
        e.attributes = attributes;
        e.reparseTag = tag;
        e.size = size;
        m_entries[path] = e;
    }
    void Folder(const std::wstring& path) { Add(path, FILE_ATTRIBUTE_DIRECTORY); }
    void File(const std::wstring& path, unsigned long long size, DWORD attributes = FILE_ATTRIBUTE_ARCHIVE)
    {
        Add(path, attributes, 0, size);
    }
    bool Has(const std::wstring& path) const { return m_entries.count(path) != 0; }

    DWORD Query(const std::wstring& path, CFileTreeEntry& entry) override
    {
        auto it = m_entries.find(path);
        if (it == m_entries.end()) return ERROR_FILE_NOT_FOUND;
        entry = it->second;
        return ERROR_SUCCESS;
    }
    DWORD List(const std::wstring& folder, std::vector<CFileTreeEntry>& entries) override
    {
        calls.push_back(L"list " + folder);
        if (denyList.count(folder)) return ERROR_ACCESS_DENIED;
        entries.clear();
        for (const auto& p : m_entries) {
            if (p.first.size() > folder.size() + 1 && p.first.compare(0, folder.size() + 1, folder + L"\\") == 0 &&
                p.first.find(L'\\', folder.size() + 1) == std::wstring::npos)
                entries.push_back(p.second);
        }
        return ERROR_SUCCESS;
    }
    DWORD SetAttributes(const std::wstring& path, DWORD attributes) override
    {
        calls.push_back(L"attributes " + path);
        auto it = m_entries.find(path);
        if (it == m_entries.end()) return ERROR_FILE_NOT_FOUND;
        it->second.attributes = (it->second.attributes & FILE_ATTRIBUTE_DIRECTORY) |
                                (attributes == FILE_ATTRIBUTE_NORMAL ? 0 : attributes);
        return ERROR_SUCCESS;
    }
    DWORD RemoveFile(const std::wstring& path) override
    {
        calls.push_back(L"delete " + path);
        auto it = m_entries.find(path);
        if (it == m_entries.end()) return ERROR_FILE_NOT_FOUND;
        if (it->second.attributes & FILE_ATTRIBUTE_DIRECTORY) return ERROR_ACCESS_DENIED;
        if (it->second.attributes & FILE_ATTRIBUTE_READONLY) return ERROR_ACCESS_DENIED;
        if (denyRemove.count(path)) return ERROR_SHARING_VIOLATION;
        m_entries.erase(it);
        return ERROR_SUCCESS;
    }
    DWORD RemoveFolder(const std::wstring& path) override
    {
        calls.push_back(L"rmdir " + path);
        auto it = m_entries.find(path);
        if (it == m_entries.end()) return ERROR_FILE_NOT_FOUND;
        if (!(it->second.attributes & FILE_ATTRIBUTE_DIRECTORY)) return ERROR_DIRECTORY;
        if (it->second.attributes & FILE_ATTRIBUTE_READONLY) return ERROR_ACCESS_DENIED;
        // A link goes as the entry; a plain folder must be empty.
        if (!(it->second.attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
            std::vector<CFileTreeEntry> inside;
            List(path, inside);
            calls.pop_back();
            if (!inside.empty()) return ERROR_DIR_NOT_EMPTY;
        }
        m_entries.erase(it);
        return ERROR_SUCCESS;
    }

    std::vector<std::wstring> calls;
    std::set<std::wstring> denyList, denyRemove;

private:
    std::map<std::wstring, CFileTreeEntry> m_entries;
};

const DWORD kDir = FILE_ATTRIBUTE_DIRECTORY;
const DWORD kReparse = FILE_ATTRIBUTE_REPARSE_POINT;

// C:\T with a plain subtree and every kind of link.
class FileTreeSeam : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs.Folder(L"C:\\T");
        fs.File(L"C:\\T\\a.txt", 10);
        fs.Folder(L"C:\\T\\sub");
        fs.File(L"C:\\T\\sub\\b.bin", 100, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
        fs.Folder(L"C:\\T\\sub\\empty");
        // A junction and a directory symbolic link, each with something behind them in the fake
        // file system that must never be listed.
        fs.Add(L"C:\\T\\junction", kDir | kReparse, IO_REPARSE_TAG_MOUNT_POINT);
        fs.File(L"C:\\T\\junction\\behind.txt", 5);
        fs.Add(L"C:\\T\\sub\\dirlink", kDir | kReparse, IO_REPARSE_TAG_SYMLINK);
        fs.File(L"C:\\T\\sub\\dirlink\\behind.txt", 5);
        // A symbolic link to a file: the entry goes, its size is not counted.
        fs.Add(L"C:\\T\\filelink.txt", kReparse, IO_REPARSE_TAG_SYMLINK, 0);
        // A deduplicated file: a file whose data lives elsewhere, deleted and counted as a file.
        fs.Add(L"C:\\T\\dedup.dat", kReparse, IO_REPARSE_TAG_DEDUP, 1000);
    }
    bool Called(const std::wstring& call) const
    {
        for (const auto& c : fs.calls) {
            if (c == call) return true;
        }
        return false;
    }
    bool ListedBelow(const std::wstring& prefix) const
    {
        for (const auto& c : fs.calls) {
            if (c.compare(0, 5 + prefix.size(), L"list " + prefix) == 0) return true;
        }
        return false;
    }

    CMemoryFileSystem fs;
};

}  // namespace

TEST_F(FileTreeSeam, LinksGoAsTheirOwnEntriesAndAreNeverWalked)
{
    CFileTree tree(&fs);
    CFileTreeReport report;
    EXPECT_EQ(1, tree.Delete(L"C:\\T", FILETREE_WHOLE, report));
    EXPECT_TRUE(report.failures.empty());
    EXPECT_FALSE(fs.Has(L"C:\\T"));
    EXPECT_FALSE(ListedBelow(L"C:\\T\\junction"));
    EXPECT_FALSE(ListedBelow(L"C:\\T\\sub\\dirlink"));
    EXPECT_TRUE(Called(L"rmdir C:\\T\\junction"));
    EXPECT_TRUE(Called(L"rmdir C:\\T\\sub\\dirlink"));
    EXPECT_TRUE(Called(L"delete C:\\T\\filelink.txt"));
    // A link's attributes could be its target's: they are left alone.
    EXPECT_FALSE(Called(L"attributes C:\\T\\filelink.txt"));
    EXPECT_TRUE(Called(L"attributes C:\\T\\sub\\b.bin"));
    // What was behind the links is still there (the fake keeps it under the removed names).
    EXPECT_TRUE(fs.Has(L"C:\\T\\junction\\behind.txt"));
    EXPECT_TRUE(fs.Has(L"C:\\T\\sub\\dirlink\\behind.txt"));
    EXPECT_EQ(3u, report.files);     // a.txt, b.bin, dedup.dat
    EXPECT_EQ(3u, report.folders);   // T, sub, empty
    EXPECT_EQ(3u, report.links);     // junction, dirlink, filelink.txt
    EXPECT_EQ(1110u, report.bytes);
}

TEST_F(FileTreeSeam, MeasuringSeesWhatDeletingRemovesAndChangesNothing)
{
    CFileTree tree(&fs);
    for (FileTreeScope scope : {FILETREE_WHOLE, FILETREE_CONTENTS}) {
        SetUp();
        fs.calls.clear();
        CFileTreeReport measured, deleted;
        EXPECT_EQ(1, tree.Measure(L"C:\\T", scope, measured));
        for (const auto& c : fs.calls) EXPECT_EQ(0u, c.find(L"list ")) << Narrow(c);
        EXPECT_TRUE(fs.Has(L"C:\\T\\sub\\b.bin"));
        EXPECT_EQ(1, tree.Delete(L"C:\\T", scope, deleted));
        EXPECT_EQ(deleted.files, measured.files);
        EXPECT_EQ(deleted.folders, measured.folders);
        EXPECT_EQ(deleted.links, measured.links);
        EXPECT_EQ(deleted.bytes, measured.bytes);
        EXPECT_EQ(scope == FILETREE_WHOLE ? 3u : 2u, measured.folders);
        EXPECT_EQ(scope == FILETREE_CONTENTS, fs.Has(L"C:\\T"));
    }
}

// Under Wine a Unix symbolic link shows as a reparse point without a tag; removing it deletes its
// target when that is empty. Such an entry is left and reported, and the folders above it stay.
TEST_F(FileTreeSeam, AReparsePointWithoutATagIsLeftAndReported)
{
    fs.Add(L"C:\\T\\sub\\unixlink", kDir | kReparse, 0);
    fs.File(L"C:\\T\\sub\\unixlink\\behind.txt", 5);
    CFileTree tree(&fs);
    CFileTreeReport measured, report;
    EXPECT_EQ(0, tree.Measure(L"C:\\T", FILETREE_WHOLE, measured));
    EXPECT_EQ(0, tree.Delete(L"C:\\T", FILETREE_WHOLE, report));
    ASSERT_EQ(1u, report.failures.size());
    EXPECT_EQ(L"C:\\T\\sub\\unixlink", report.failures[0].path);
    EXPECT_EQ(static_cast<DWORD>(ERROR_REPARSE_TAG_INVALID), report.failures[0].error);
    ASSERT_EQ(1u, measured.failures.size());
    EXPECT_EQ(report.failures[0].path, measured.failures[0].path);
    EXPECT_FALSE(Called(L"rmdir C:\\T\\sub\\unixlink"));
    EXPECT_FALSE(ListedBelow(L"C:\\T\\sub\\unixlink"));
    EXPECT_TRUE(fs.Has(L"C:\\T\\sub\\unixlink\\behind.txt"));
    EXPECT_TRUE(fs.Has(L"C:\\T\\sub"));
    EXPECT_TRUE(fs.Has(L"C:\\T"));
    EXPECT_FALSE(fs.Has(L"C:\\T\\a.txt"));  // the rest still went
    EXPECT_FALSE(fs.Has(L"C:\\T\\sub\\empty"));
}

TEST_F(FileTreeSeam, FailuresAreReportedPerItemAndTheWalkGoesOn)
{
    fs.Folder(L"C:\\T\\locked");
    fs.File(L"C:\\T\\locked\\x", 1);
    fs.denyList.insert(L"C:\\T\\locked");
    fs.denyRemove.insert(L"C:\\T\\a.txt");
    CFileTree tree(&fs);
    CFileTreeReport report;
    EXPECT_EQ(0, tree.Delete(L"C:\\T", FILETREE_WHOLE, report));
    ASSERT_EQ(2u, report.failures.size());
    EXPECT_EQ(L"C:\\T\\a.txt", report.failures[0].path);
    EXPECT_EQ(static_cast<DWORD>(ERROR_SHARING_VIOLATION), report.failures[0].error);
    EXPECT_EQ(L"C:\\T\\locked", report.failures[1].path);
    EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), report.failures[1].error);
    EXPECT_FALSE(fs.Has(L"C:\\T\\sub"));
    EXPECT_FALSE(fs.Has(L"C:\\T\\dedup.dat"));
    EXPECT_TRUE(fs.Has(L"C:\\T"));
}

TEST_F(FileTreeSeam, TheRootIsCheckedBeforeAnythingIsTouched)
{
    CFileTree tree(&fs);
    struct Row {
        const wchar_t* path;
        FileTreeScope scope;
        int result;
        DWORD error;  // 0: no failure
    } rows[] = {
        {L"", FILETREE_WHOLE, 0, ERROR_INVALID_PARAMETER},
        {L"T", FILETREE_WHOLE, 0, ERROR_INVALID_PARAMETER},
        {L"C:", FILETREE_CONTENTS, 0, ERROR_INVALID_PARAMETER},
        {L"C:\\", FILETREE_CONTENTS, 0, ERROR_INVALID_PARAMETER},
        {L"C:\\T\\..", FILETREE_WHOLE, 0, ERROR_INVALID_PARAMETER},
        {L"\\\\server\\share", FILETREE_CONTENTS, 0, ERROR_INVALID_PARAMETER},
        {L"C:\\T\\junction", FILETREE_CONTENTS, 0, ERROR_REPARSE_ATTRIBUTE_CONFLICT},
        {L"C:\\T\\a.txt", FILETREE_CONTENTS, 0, ERROR_DIRECTORY},
        {L"C:\\Nowhere", FILETREE_WHOLE, 1, 0},
    };
    for (const Row& r : rows) {
        fs.calls.clear();
        CFileTreeReport report;
        EXPECT_EQ(r.result, tree.Delete(r.path, r.scope, report)) << Narrow(r.path);
        for (const auto& c : fs.calls) EXPECT_EQ(0u, c.find(L"list ")) << Narrow(r.path) << ": " << Narrow(c);
        if (r.error) {
            ASSERT_EQ(1u, report.failures.size()) << Narrow(r.path);
            EXPECT_EQ(r.error, report.failures[0].error) << Narrow(r.path);
        } else {
            EXPECT_TRUE(report.failures.empty()) << Narrow(r.path);
        }
    }
    EXPECT_TRUE(fs.Has(L"C:\\T\\junction\\behind.txt"));
    // The root that is a link goes as the link in the whole-tree mode.
    CFileTreeReport report;
    EXPECT_EQ(1, tree.Delete(L"C:\\T\\junction", FILETREE_WHOLE, report));
    EXPECT_EQ(1u, report.links);
    EXPECT_TRUE(fs.Has(L"C:\\T\\junction\\behind.txt"));
}

TEST(FileTreePaths, CheckedRootsAndTheirExtendedForms)
{
    struct Row {
        const wchar_t* given;
        const wchar_t* checked;   // empty: refused
        const wchar_t* extended;
    } rows[] = {
        {L"C:\\Temp\\junk", L"C:\\Temp\\junk", L"\\\\?\\C:\\Temp\\junk"},
        {L"c:/Temp//junk\\\\", L"c:\\Temp\\junk", L"\\\\?\\c:\\Temp\\junk"},
        {L"\\\\?\\C:\\Temp", L"C:\\Temp", L"\\\\?\\C:\\Temp"},
        {L"\\\\srv\\share\\dir", L"\\\\srv\\share\\dir", L"\\\\?\\UNC\\srv\\share\\dir"},
        {L"\\\\?\\UNC\\srv\\share\\dir", L"\\\\srv\\share\\dir", L"\\\\?\\UNC\\srv\\share\\dir"},
        {L"\\\\srv\\share", L"", L""},
        {L"\\\\srv\\share\\", L"", L""},
        {L"C:\\", L"", L""},
        {L"C:relative", L"", L""},
        {L"relative\\dir", L"", L""},
        {L"\\rooted", L"", L""},
        {L"C:\\a\\.\\b", L"", L""},
        {L"C:\\a\\*", L"", L""},
    };
    for (const Row& r : rows) {
        std::wstring checked = CFileTree::CheckedRoot(r.given);
        EXPECT_EQ(std::wstring(r.checked), checked) << Narrow(r.given);
        if (!checked.empty()) {
            EXPECT_EQ(std::wstring(r.extended), CFileTree::ExtendedPath(checked)) << Narrow(r.given);
        }
    }
}

// ----------------------------------------------------------------------------------------------
// Real trees in the prefix

namespace {

std::wstring Wide(const CString& s) { return std::wstring(s.GetString(), s.GetString() + s.GetLength()); }

void MakeFolderW(const std::wstring& path) { ASSERT_TRUE(CreateDirectoryW(CFileTree::ExtendedPath(path).c_str(), nullptr)) << Narrow(path); }

void MakeFileW(const std::wstring& path, const std::string& bytes, DWORD attributes = FILE_ATTRIBUTE_NORMAL)
{
    HANDLE h = CreateFileW(CFileTree::ExtendedPath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h) << Narrow(path);
    DWORD written = 0;
    WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(h);
    if (attributes != FILE_ATTRIBUTE_NORMAL) SetFileAttributesW(CFileTree::ExtendedPath(path).c_str(), attributes);
}

bool ExistsW(const std::wstring& path)
{
    return GetFileAttributesW(CFileTree::ExtendedPath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Every name below a folder with its bytes ("name/" for folders), read with the plain Win32 calls.
void Snapshot(const std::wstring& folder, const std::wstring& prefix, std::map<std::wstring, std::string>& out)
{
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW((folder + L"\\*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return;
    do {
        std::wstring name = fd.cFileName;
        if (name == L"." || name == L"..") continue;
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            out[prefix + name + L"/"] = "";
            Snapshot(folder + L"\\" + name, prefix + name + L"/", out);
        } else {
            out[prefix + name] = ReadFileBytes(CString(Narrow(folder + L"\\" + name).c_str()));
        }
    } while (FindNextFileW(h, &fd));
    FindClose(h);
}

class FileTreeReal : public ::testing::Test {
protected:
    void SetUp() override { m_root = Wide(FreshFolder("filetree")); }
    void TearDown() override
    {
        // Anything left read-only goes with the helper's own removal.
        RemoveTree(CString(Narrow(m_root).c_str()));
    }
    std::wstring m_root;
};

}  // namespace

TEST_F(FileTreeReal, DeletesReadOnlyHiddenSystemFilesAndPathsBeyond260Characters)
{
    const std::wstring t = m_root + L"\\tree";
    MakeFolderW(t);
    MakeFileW(t + L"\\plain.txt", "12345");
    MakeFileW(t + L"\\locked.txt", "abc", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    MakeFolderW(t + L"\\ro");
    SetFileAttributesW(CFileTree::ExtendedPath(t + L"\\ro").c_str(), FILE_ATTRIBUTE_READONLY);
    MakeFileW(t + L"\\ro\\inside.txt", "x");
    std::wstring deep = t;
    for (int i = 0; i < 6; ++i) {
        deep += L"\\" + std::wstring(60, static_cast<wchar_t>(L'a' + i));
        MakeFolderW(deep);
    }
    ASSERT_GT(deep.size(), 300u);
    MakeFileW(deep + L"\\far.txt", "far away");
    MakeFileW(t + L"\\\x041A\x043B\x044E\x0447.txt", "\xce\xba");  // a name outside the ANSI code page

    CFileTree tree;
    CFileTreeReport measured;
    EXPECT_EQ(1, tree.Measure(t, FILETREE_WHOLE, measured));
    EXPECT_EQ(5u, measured.files);
    EXPECT_EQ(8u, measured.folders);  // tree, ro and the six deep ones
    EXPECT_EQ(0u, measured.links);
    EXPECT_EQ(5u + 3u + 1u + 8u + 2u, measured.bytes);
    EXPECT_TRUE(ExistsW(deep + L"\\far.txt"));

    CFileTreeReport report;
    EXPECT_EQ(1, tree.Delete(t, FILETREE_WHOLE, report));
    for (const auto& f : report.failures) ADD_FAILURE() << Narrow(f.path) << ": " << f.error;
    EXPECT_FALSE(ExistsW(t));
    EXPECT_EQ(measured.files, report.files);
    EXPECT_EQ(measured.folders, report.folders);
    EXPECT_EQ(measured.bytes, report.bytes);
}

TEST_F(FileTreeReal, EmptyingAFolderKeepsIt)
{
    const std::wstring t = m_root + L"\\keep";
    MakeFolderW(t);
    MakeFolderW(t + L"\\sub");
    MakeFileW(t + L"\\sub\\x.txt", "x");
    MakeFileW(t + L"\\y.txt", "yy");
    CFileTree tree;
    CFileTreeReport report;
    EXPECT_EQ(1, tree.Delete(CString(Narrow(t).c_str()).GetString(), FILETREE_CONTENTS, report));
    EXPECT_TRUE(ExistsW(t));
    EXPECT_FALSE(ExistsW(t + L"\\sub"));
    EXPECT_FALSE(ExistsW(t + L"\\y.txt"));
    EXPECT_EQ(2u, report.files);
    EXPECT_EQ(1u, report.folders);
    EXPECT_EQ(3u, report.bytes);
}

// The preparation step of this test program (file_tree_links.sh) puts a Unix symbolic link at
// C:\VeltraLinks\tree\sub\dirlink, leading to C:\VeltraLinks\target. Windows code sees it as a
// folder with the reparse-point attribute. Wine follows it when renaming, so the link stays where
// the step put it: the test builds its tree around it and removes only what it made.
class FileTreeUnixLink : public ::testing::Test {
protected:
    const std::wstring kTree = L"C:\\VeltraLinks\\tree";
    const std::wstring kLink = L"C:\\VeltraLinks\\tree\\sub\\dirlink";
    const std::wstring kTarget = L"C:\\VeltraLinks\\target";

    void SetUp() override
    {
        DWORD attributes = GetFileAttributesW(kLink.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
            GTEST_SKIP() << "no Unix link in the prefix: the test runs without its preparation step";
        RemoveMine();
        // A non-empty, throwaway target: removing the link under Wine would delete an empty one.
        MakeFileW(kTarget + L"\\keep.txt", "keep me");
        CreateDirectoryW((kTarget + L"\\inner").c_str(), nullptr);
        MakeFileW(kTarget + L"\\inner\\deep.txt", "deep data");
        MakeFileW(kTree + L"\\a.txt", "a");
        MakeFileW(kTree + L"\\sub\\b.txt", "b");
    }
    void TearDown() override { RemoveMine(); }
    // Only what the test makes; the tree's folders and the link are the preparation step's.
    void RemoveMine()
    {
        DeleteFileW((kTree + L"\\a.txt").c_str());
        DeleteFileW((kTree + L"\\sub\\b.txt").c_str());
    }
};

TEST_F(FileTreeUnixLink, TheLinkIsNeverFollowedAndIsReportedWhenItStays)
{
    const std::wstring t = kTree;
    const std::wstring m_link = kLink;
    DWORD attributes = GetFileAttributesW(m_link.c_str());
    ASSERT_EQ(static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT),
              attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));
    ASSERT_TRUE(ExistsW(m_link + L"\\inner\\deep.txt")) << "the link leads to its target";
    std::map<std::wstring, std::string> before, after;
    Snapshot(kTarget, L"", before);
    ASSERT_EQ(3u, before.size());

    CFileTree tree;
    CFileTreeReport measured, report;
    tree.Measure(t, FILETREE_WHOLE, measured);
    EXPECT_EQ(0, tree.Delete(t, FILETREE_WHOLE, report));

    Snapshot(kTarget, L"", after);
    EXPECT_EQ(before, after) << "0 bytes of the link's target may change";
    EXPECT_FALSE(ExistsW(t + L"\\a.txt"));
    EXPECT_FALSE(ExistsW(t + L"\\sub\\b.txt"));
    // Under Wine the link cannot be removed without reaching its target: it stays, reported.
    ASSERT_EQ(1u, report.failures.size());
    EXPECT_EQ(m_link, report.failures[0].path);
    EXPECT_EQ(static_cast<DWORD>(ERROR_REPARSE_TAG_INVALID), report.failures[0].error);
    EXPECT_TRUE(ExistsW(m_link));
    // The preview saw the same: the two files, and the link it would leave.
    EXPECT_EQ(2u, measured.files);
    ASSERT_EQ(1u, measured.failures.size());
    EXPECT_EQ(m_link, measured.failures[0].path);
    // Emptying the link itself is refused.
    EXPECT_EQ(0, tree.Delete(m_link, FILETREE_CONTENTS, report));
    after.clear();
    Snapshot(kTarget, L"", after);
    EXPECT_EQ(before, after);
}
