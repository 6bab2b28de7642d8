// The file tree deleter and its measuring pass: links and reparse tags through a synthetic file
// system (Wine can make neither a junction nor a link to a file), real trees in the prefix, and a
// Unix symbolic link to a folder that the test's preparation step put into the prefix.
#include "file_tree.h"
#include "memory_file_tree.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

using namespace vlttest;

namespace {

std::string Narrow(const std::wstring& w) { return std::string(w.begin(), w.end()); }

const DWORD kDir = FILE_ATTRIBUTE_DIRECTORY;
const DWORD kReparse = FILE_ATTRIBUTE_REPARSE_POINT;
const DWORD kReadOnly = FILE_ATTRIBUTE_READONLY;

// C:\T with a plain subtree and every kind of link; what the links lead to lies outside, in C:\Behind.
class FileTreeSeam : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs.Folder(L"C:\\T");
        fs.File(L"C:\\T\\a.txt", 10);
        fs.File(L"C:\\T\\sub\\b.bin", 100, kReadOnly | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
        fs.Folder(L"C:\\T\\sub\\empty");
        fs.File(L"C:\\Behind\\j\\behind.txt", 5);
        fs.File(L"C:\\Behind\\d\\behind.txt", 5);
        fs.File(L"C:\\Behind\\f.txt", 5);
        // A junction and a directory symbolic link.
        fs.Link(L"C:\\T\\junction", L"C:\\Behind\\j", IO_REPARSE_TAG_MOUNT_POINT);
        fs.Link(L"C:\\T\\sub\\dirlink", L"C:\\Behind\\d", IO_REPARSE_TAG_SYMLINK);
        // A symbolic link to a file: the entry goes, its size is not counted.
        fs.Link(L"C:\\T\\filelink.txt", L"C:\\Behind\\f.txt", IO_REPARSE_TAG_SYMLINK, false, 0);
        // A deduplicated file: a file whose data lives elsewhere, deleted and counted as a file.
        fs.Link(L"C:\\T\\dedup.dat", L"C:\\Behind\\store", IO_REPARSE_TAG_DEDUP, false, 1000);
    }
    bool Called(const std::wstring& call) const
    {
        for (const auto& c : fs.calls) {
            if (c == call) return true;
        }
        return false;
    }
    // Whether any call reached an entry below the folder (the folder itself excluded).
    bool Below(const std::wstring& folder) const
    {
        for (const auto& c : fs.calls) {
            if (c.find(L" " + folder + L"\\") != std::wstring::npos) return true;
        }
        return false;
    }
    bool BehindIsWhole() const
    {
        return fs.Has(L"C:\\Behind\\j\\behind.txt") && fs.Has(L"C:\\Behind\\d\\behind.txt") &&
               fs.Has(L"C:\\Behind\\f.txt");
    }

    CMemoryFileTree fs;
};

}  // namespace

TEST_F(FileTreeSeam, LinksGoAsTheirOwnEntriesAndAreNeverWalked)
{
    CFileTree tree(&fs);
    CFileTreeReport report;
    EXPECT_EQ(1, tree.Delete(L"C:\\T", FILETREE_WHOLE, report));
    EXPECT_TRUE(report.failures.empty());
    EXPECT_FALSE(fs.Has(L"C:\\T"));
    EXPECT_FALSE(fs.AnyOpen());
    EXPECT_FALSE(Below(L"C:\\T\\junction"));
    EXPECT_FALSE(Below(L"C:\\T\\sub\\dirlink"));
    EXPECT_TRUE(Called(L"gone C:\\T\\junction"));
    EXPECT_TRUE(Called(L"gone C:\\T\\sub\\dirlink"));
    EXPECT_TRUE(Called(L"gone C:\\T\\filelink.txt"));
    // A link's attributes could be its target's: they are left alone.
    EXPECT_FALSE(Called(L"attributes C:\\T\\filelink.txt"));
    EXPECT_TRUE(Called(L"attributes C:\\T\\sub\\b.bin"));
    EXPECT_TRUE(BehindIsWhole());
    EXPECT_EQ(3u, report.files);     // a.txt, b.bin, dedup.dat
    EXPECT_EQ(3u, report.folders);   // T, sub, empty
    EXPECT_EQ(3u, report.links);     // junction, dirlink, filelink.txt
    EXPECT_EQ(1110u, report.bytes);
}

TEST_F(FileTreeSeam, MeasuringSeesWhatDeletingRemovesAndChangesNothing)
{
    CFileTree tree(&fs);
    for (FileTreeScope scope : {FILETREE_WHOLE, FILETREE_CONTENTS}) {
        fs = CMemoryFileTree();
        SetUp();
        CFileTreeReport measured, deleted;
        EXPECT_EQ(1, tree.Measure(L"C:\\T", scope, measured));
        for (const auto& c : fs.calls) {
            const std::wstring verb = c.substr(0, c.find(L' '));
            EXPECT_TRUE(verb == L"query" || verb == L"open" || verb == L"list") << Narrow(c);
        }
        EXPECT_FALSE(fs.AnyOpen());
        EXPECT_EQ(kReadOnly | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM, fs.AttributesOf(L"C:\\T\\sub\\b.bin"));
        EXPECT_EQ(1, tree.Delete(L"C:\\T", scope, deleted));
        EXPECT_EQ(deleted.files, measured.files);
        EXPECT_EQ(deleted.folders, measured.folders);
        EXPECT_EQ(deleted.links, measured.links);
        EXPECT_EQ(deleted.bytes, measured.bytes);
        EXPECT_EQ(scope == FILETREE_WHOLE ? 3u : 2u, measured.folders);
        EXPECT_EQ(scope == FILETREE_CONTENTS, fs.Has(L"C:\\T"));
    }
}

// Under Wine a Unix symbolic link shows as a reparse point without a tag, and opening it opens its
// target. Such an entry is left and reported without being opened, and the folders above it stay.
TEST_F(FileTreeSeam, AReparsePointWithoutATagIsNeverOpenedAndIsReported)
{
    fs.File(L"C:\\Behind\\u\\behind.txt", 5);
    fs.Link(L"C:\\T\\sub\\unixlink", L"C:\\Behind\\u", 0);
    CFileTree tree(&fs);
    CFileTreeReport measured, report;
    EXPECT_EQ(0, tree.Measure(L"C:\\T", FILETREE_WHOLE, measured));
    EXPECT_EQ(0, tree.Delete(L"C:\\T", FILETREE_WHOLE, report));
    ASSERT_EQ(1u, report.failures.size());
    EXPECT_EQ(L"C:\\T\\sub\\unixlink", report.failures[0].path);
    EXPECT_EQ(static_cast<DWORD>(ERROR_REPARSE_TAG_INVALID), report.failures[0].error);
    ASSERT_EQ(1u, measured.failures.size());
    EXPECT_EQ(report.failures[0].path, measured.failures[0].path);
    EXPECT_FALSE(Called(L"open C:\\T\\sub\\unixlink"));
    EXPECT_FALSE(Below(L"C:\\T\\sub\\unixlink"));
    EXPECT_TRUE(fs.Has(L"C:\\Behind\\u\\behind.txt"));
    EXPECT_TRUE(fs.Has(L"C:\\T\\sub"));
    EXPECT_TRUE(fs.Has(L"C:\\T"));
    EXPECT_FALSE(fs.Has(L"C:\\T\\a.txt"));  // the rest still went
    EXPECT_FALSE(fs.Has(L"C:\\T\\sub\\empty"));
}

TEST_F(FileTreeSeam, FailuresAreReportedPerItemAndTheWalkGoesOn)
{
    fs.File(L"C:\\T\\locked\\x", 1);
    fs.failList[L"C:\\T\\locked"] = ERROR_ACCESS_DENIED;
    fs.failRemove[L"C:\\T\\a.txt"] = ERROR_SHARING_VIOLATION;
    fs.failOpen[L"C:\\T\\sub\\empty"] = ERROR_SHARING_VIOLATION;
    CFileTree tree(&fs);
    CFileTreeReport report;
    EXPECT_EQ(0, tree.Delete(L"C:\\T", FILETREE_WHOLE, report));
    ASSERT_EQ(3u, report.failures.size());
    EXPECT_EQ(L"C:\\T\\a.txt", report.failures[0].path);
    EXPECT_EQ(static_cast<DWORD>(ERROR_SHARING_VIOLATION), report.failures[0].error);
    EXPECT_EQ(L"C:\\T\\locked", report.failures[1].path);
    EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), report.failures[1].error);
    EXPECT_EQ(L"C:\\T\\sub\\empty", report.failures[2].path);
    EXPECT_FALSE(fs.Has(L"C:\\T\\sub\\b.bin"));
    EXPECT_FALSE(fs.Has(L"C:\\T\\dedup.dat"));
    EXPECT_TRUE(fs.Has(L"C:\\T\\sub"));
    EXPECT_TRUE(fs.Has(L"C:\\T"));
    EXPECT_FALSE(fs.AnyOpen());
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
        {L"C:\\T\\<", FILETREE_WHOLE, 0, ERROR_INVALID_PARAMETER},
        {L"\\\\server\\share", FILETREE_CONTENTS, 0, ERROR_INVALID_PARAMETER},
        {L"C:\\T\\junction", FILETREE_CONTENTS, 0, ERROR_REPARSE_ATTRIBUTE_CONFLICT},
        {L"C:\\T\\a.txt", FILETREE_CONTENTS, 0, ERROR_DIRECTORY},
        {L"C:\\Nowhere", FILETREE_WHOLE, 1, 0},
        {L"C:\\Nowhere\\deeper", FILETREE_CONTENTS, 1, 0},
    };
    for (const Row& r : rows) {
        fs.calls.clear();
        CFileTreeReport report;
        EXPECT_EQ(r.result, tree.Delete(r.path, r.scope, report)) << Narrow(r.path);
        for (const auto& c : fs.calls) EXPECT_EQ(0u, c.find(L"query ")) << Narrow(r.path) << ": " << Narrow(c);
        if (r.error) {
            ASSERT_EQ(1u, report.failures.size()) << Narrow(r.path);
            EXPECT_EQ(r.error, report.failures[0].error) << Narrow(r.path);
        } else {
            EXPECT_TRUE(report.failures.empty()) << Narrow(r.path);
        }
    }
    EXPECT_TRUE(BehindIsWhole());
    // The root that is a link goes as the link in the whole-tree mode.
    CFileTreeReport report;
    EXPECT_EQ(1, tree.Delete(L"C:\\T\\junction", FILETREE_WHOLE, report));
    EXPECT_EQ(1u, report.links);
    EXPECT_FALSE(fs.Has(L"C:\\T\\junction"));
    EXPECT_TRUE(BehindIsWhole());
}

// Someone who may write the tree swaps a folder for a link to C:\Outside at the exact step between
// the walk's listing of its folder and the walk's opening of it. Windows opens the link itself
// (another id, the reparse-point attribute); Wine follows it (the target's id). Either way the
// opened entry is not the listed one: it is left and reported, and nothing outside is touched.
TEST(FileTreeSwap, AFolderSwappedForALinkAfterTheListingIsLeftAndNothingOutsideIsTouched)
{
    struct Row {
        CMemoryFileTree::LinkOpen linkOpen;
        DWORD tag;
        const wchar_t* step;     // the call after which the swap is made
        const wchar_t* swapped;  // the folder that becomes a link
    } rows[] = {
        {CMemoryFileTree::OPEN_LINK_ITSELF, IO_REPARSE_TAG_MOUNT_POINT, L"list C:\\TEMP", L"C:\\TEMP\\d1"},
        {CMemoryFileTree::OPEN_FOLLOWS_LINK, 0, L"list C:\\TEMP", L"C:\\TEMP\\d1"},
        {CMemoryFileTree::OPEN_LINK_ITSELF, IO_REPARSE_TAG_SYMLINK, L"list C:\\TEMP\\d2", L"C:\\TEMP\\d2\\inner"},
        {CMemoryFileTree::OPEN_FOLLOWS_LINK, 0, L"list C:\\TEMP\\d2", L"C:\\TEMP\\d2\\inner"},
        // Between the root's own listing and its opening.
        {CMemoryFileTree::OPEN_LINK_ITSELF, IO_REPARSE_TAG_MOUNT_POINT, L"query C:\\TEMP\\d1", L"C:\\TEMP\\d1"},
        {CMemoryFileTree::OPEN_FOLLOWS_LINK, 0, L"query C:\\TEMP\\d1", L"C:\\TEMP\\d1"},
    };
    for (const Row& r : rows) {
        for (bool remove : {false, true}) {
            const std::string label = Narrow(r.step) + (r.linkOpen == CMemoryFileTree::OPEN_FOLLOWS_LINK ? " (Wine)" : "") +
                                      (remove ? " delete" : " measure");
            CMemoryFileTree fs;
            fs.linkOpen = r.linkOpen;
            fs.File(L"C:\\TEMP\\d1\\x.txt", 10);
            fs.File(L"C:\\TEMP\\d1\\sub\\y.txt", 20);
            fs.File(L"C:\\TEMP\\d2\\inner\\x.txt", 30);
            fs.File(L"C:\\TEMP\\d2\\z.txt", 40);
            fs.File(L"C:\\Outside\\x.txt", 1);
            fs.File(L"C:\\Outside\\sub\\y.txt", 2);
            fs.File(L"C:\\Outside\\inner\\x.txt", 3);
            bool swapped = false;
            fs.afterCall = [&](const std::wstring& call) {
                if (call != r.step || swapped) return;
                swapped = true;
                fs.SwapForLink(r.swapped, L"C:\\Outside", r.tag);
            };
            const bool rootSwap = std::wstring(r.step).find(L"query") == 0;
            CFileTree tree(&fs);
            CFileTreeReport report;
            const std::wstring root = rootSwap ? L"C:\\TEMP\\d1" : L"C:\\TEMP";
            EXPECT_EQ(0, remove ? tree.Delete(root, FILETREE_CONTENTS, report) : tree.Measure(root, FILETREE_CONTENTS, report))
                << label;
            ASSERT_TRUE(swapped) << label;
            ASSERT_EQ(1u, report.failures.size()) << label;
            EXPECT_EQ(std::wstring(r.swapped), report.failures[0].path) << label;
            EXPECT_EQ(FILETREE_ERROR_REPLACED, report.failures[0].error) << label;
            for (const auto& c : fs.calls) {
                EXPECT_EQ(std::wstring::npos, c.find(std::wstring(r.swapped) + L"\\")) << label << ": " << Narrow(c);
                EXPECT_EQ(std::wstring::npos, c.find(L"Outside")) << label << ": " << Narrow(c);
            }
            EXPECT_TRUE(fs.Has(L"C:\\Outside\\x.txt")) << label;
            EXPECT_TRUE(fs.Has(L"C:\\Outside\\sub\\y.txt")) << label;
            EXPECT_TRUE(fs.Has(L"C:\\Outside\\inner\\x.txt")) << label;
            // The moved folder keeps what it held; the rest of the tree went.
            EXPECT_TRUE(fs.Has(std::wstring(r.swapped) + L".old\\x.txt")) << label;
            EXPECT_EQ(rootSwap || !remove, fs.Has(L"C:\\TEMP\\d2\\z.txt")) << label;
            EXPECT_FALSE(fs.AnyOpen()) << label;
        }
    }
}

// A read-only file's attribute is cleared only when the file has no other hard link: clearing it
// would change the file under its other names too, which may lie outside the tree.
TEST(FileTreeHardLinks, AReadOnlyFileWithOtherLinksIsLeftUnchangedAndReported)
{
    CMemoryFileTree fs;
    fs.File(L"C:\\T\\shared-ro.txt", 5, kReadOnly | FILE_ATTRIBUTE_HIDDEN, 2);
    fs.File(L"C:\\T\\alone-ro.txt", 6, kReadOnly | FILE_ATTRIBUTE_HIDDEN, 1);
    fs.File(L"C:\\T\\shared.txt", 7, FILE_ATTRIBUTE_ARCHIVE, 3);
    CFileTree tree(&fs);
    CFileTreeReport measured, report;
    EXPECT_EQ(0, tree.Measure(L"C:\\T", FILETREE_CONTENTS, measured));
    EXPECT_EQ(0, tree.Delete(L"C:\\T", FILETREE_CONTENTS, report));
    for (const CFileTreeReport* r : {&measured, &report}) {
        ASSERT_EQ(1u, r->failures.size());
        EXPECT_EQ(L"C:\\T\\shared-ro.txt", r->failures[0].path);
        EXPECT_EQ(FILETREE_ERROR_SHARED_READONLY, r->failures[0].error);
        EXPECT_EQ(2u, r->files);
        EXPECT_EQ(13u, r->bytes);
    }
    EXPECT_EQ(kReadOnly | FILE_ATTRIBUTE_HIDDEN, fs.AttributesOf(L"C:\\T\\shared-ro.txt"));
    const std::vector<std::wstring> changed = {L"attributes C:\\T\\alone-ro.txt"};
    std::vector<std::wstring> attributeCalls;
    for (const auto& c : fs.calls) {
        if (c.find(L"attributes ") == 0) attributeCalls.push_back(c);
    }
    EXPECT_EQ(changed, attributeCalls);
    EXPECT_FALSE(fs.Has(L"C:\\T\\alone-ro.txt"));
    EXPECT_FALSE(fs.Has(L"C:\\T\\shared.txt"));
}

TEST(FileTreeHardLinks, AReadOnlyFileThatCannotBeRemovedGetsItsAttributeBack)
{
    CMemoryFileTree fs;
    fs.File(L"C:\\T\\ro.txt", 5, kReadOnly | FILE_ATTRIBUTE_SYSTEM);
    fs.failRemove[L"C:\\T\\ro.txt"] = ERROR_SHARING_VIOLATION;
    CFileTree tree(&fs);
    CFileTreeReport report;
    EXPECT_EQ(0, tree.Delete(L"C:\\T", FILETREE_CONTENTS, report));
    ASSERT_EQ(1u, report.failures.size());
    EXPECT_EQ(static_cast<DWORD>(ERROR_SHARING_VIOLATION), report.failures[0].error);
    EXPECT_EQ(kReadOnly | FILE_ATTRIBUTE_SYSTEM, fs.AttributesOf(L"C:\\T\\ro.txt"));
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

// Each real-tree test runs with the walk through handles (Windows NT) and with the walk by path
// (Windows 9x).
class FileTreeReal : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { m_root = Wide(FreshFolder("filetree")); }
    CFileTreeSystem* System() const { return GetParam() ? &CFileTree::PathSystem() : nullptr; }
    void TearDown() override
    {
        // Anything left read-only goes with the helper's own removal.
        RemoveTree(CString(Narrow(m_root).c_str()));
    }
    std::wstring m_root;
};

}  // namespace

TEST_P(FileTreeReal, DeletesReadOnlyHiddenSystemFilesAndPathsBeyond260Characters)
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

    CFileTree tree(System());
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

TEST_P(FileTreeReal, EmptyingAFolderKeepsIt)
{
    const std::wstring t = m_root + L"\\keep";
    MakeFolderW(t);
    MakeFolderW(t + L"\\sub");
    MakeFileW(t + L"\\sub\\x.txt", "x");
    MakeFileW(t + L"\\y.txt", "yy");
    CFileTree tree(System());
    CFileTreeReport report;
    EXPECT_EQ(1, tree.Delete(CString(Narrow(t).c_str()).GetString(), FILETREE_CONTENTS, report));
    EXPECT_TRUE(ExistsW(t));
    EXPECT_FALSE(ExistsW(t + L"\\sub"));
    EXPECT_FALSE(ExistsW(t + L"\\y.txt"));
    EXPECT_EQ(2u, report.files);
    EXPECT_EQ(1u, report.folders);
    EXPECT_EQ(3u, report.bytes);
}

// A hard link from outside the tree to a read-only file inside it: the file is left read-only and
// whole, the walk reports it, and a hard-linked file that is not read-only loses only its name
// inside the tree.
TEST_P(FileTreeReal, AReadOnlyFileWithAnotherHardLinkIsNotChanged)
{
    const std::wstring t = m_root + L"\\linked";
    const std::wstring outside = m_root + L"\\outside";
    MakeFolderW(t);
    MakeFolderW(outside);
    MakeFileW(t + L"\\ro.txt", "read-only data", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
    MakeFileW(t + L"\\rw.txt", "writable data");
    ASSERT_TRUE(CreateHardLinkW((outside + L"\\ro-link.txt").c_str(), (t + L"\\ro.txt").c_str(), nullptr));
    ASSERT_TRUE(CreateHardLinkW((outside + L"\\rw-link.txt").c_str(), (t + L"\\rw.txt").c_str(), nullptr));
    CFileTree tree(System());
    CFileTreeReport measured, report;
    EXPECT_EQ(0, tree.Measure(t, FILETREE_CONTENTS, measured));
    EXPECT_EQ(0, tree.Delete(t, FILETREE_CONTENTS, report));
    for (const CFileTreeReport* r : {&measured, &report}) {
        ASSERT_EQ(1u, r->failures.size());
        EXPECT_EQ(t + L"\\ro.txt", r->failures[0].path);
        EXPECT_EQ(FILETREE_ERROR_SHARED_READONLY, r->failures[0].error);
        EXPECT_EQ(1u, r->files);
    }
    EXPECT_EQ(static_cast<DWORD>(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE),
              GetFileAttributesW((outside + L"\\ro-link.txt").c_str()));
    EXPECT_EQ("read-only data", ReadFileBytes(CString(Narrow(outside + L"\\ro-link.txt").c_str())));
    EXPECT_TRUE(ExistsW(t + L"\\ro.txt"));
    EXPECT_FALSE(ExistsW(t + L"\\rw.txt"));
    EXPECT_EQ("writable data", ReadFileBytes(CString(Narrow(outside + L"\\rw-link.txt").c_str())));
    SetFileAttributesW((t + L"\\ro.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
}

INSTANTIATE_TEST_SUITE_P(Walks, FileTreeReal, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "ByPath" : "ByHandle"; });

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
