// The owners of registry keys, kernel handles and GDI objects, the whole-file reader and the
// system-error text, against Wine's real registry, files and objects.
#include "fw/file.h"
#include "fw/handles.h"
#include "fw/system_error.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace vlttest;

namespace {

// Scratch key under HKEY_CURRENT_USER; the fixture deletes it and reseeds it with a Seed value
// before each test and removes it after, so each Open on it succeeds.
const char* const kScratch = "Software\\VeltraTest\\Owners";

// A closed key handle is refused by every call on it.
bool KeyHandleWorks(HKEY key)
{
    DWORD subkeys = 0;
    // Only the subkey count is asked for; the call succeeds on an open key and fails once the
    // handle is closed.
    return RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr) == ERROR_SUCCESS;
}

bool KernelHandleWorks(HANDLE h)
{
    DWORD flags = 0;
    return GetHandleInformation(h, &flags) != FALSE;
}

class RegKeyOwner : public ::testing::Test {
protected:
    void SetUp() override
    {
        DeleteTree(HKEY_CURRENT_USER, kScratch);
        WriteDword(HKEY_CURRENT_USER, kScratch, "Seed", 1);
    }
    void TearDown() override { DeleteTree(HKEY_CURRENT_USER, kScratch); }
};

}  // namespace

TEST_F(RegKeyOwner, ClosesTheKeyWhenItGoesAndNotWhenItWasHandedOver)
{
    HKEY seen = nullptr;
    {
        CRegKey key;
        ASSERT_EQ(ERROR_SUCCESS, key.Open(HKEY_CURRENT_USER, kScratch));
        // Reading the key as an HKEY leaves ownership with the owner, so the destructor at the
        // closing brace closes it.
        seen = key;
        EXPECT_TRUE(KeyHandleWorks(seen));
    }
    EXPECT_FALSE(KeyHandleWorks(seen));

    HKEY kept = nullptr;
    {
        CRegKey key;
        ASSERT_EQ(ERROR_SUCCESS, key.Open(HKEY_CURRENT_USER, kScratch));
        // Detach gives up the handle without closing it and leaves the owner empty; the test
        // closes the key itself below.
        kept = key.Detach();
        EXPECT_FALSE(key.IsOpen());
    }
    EXPECT_TRUE(KeyHandleWorks(kept));
    RegCloseKey(kept);

    CRegKey first;
    ASSERT_EQ(ERROR_SUCCESS, first.Open(HKEY_CURRENT_USER, kScratch));
    const HKEY moved = first;
    // Moving leaves the first owner empty and the second holding the same handle, which stays
    // open.
    CRegKey second(std::move(first));
    EXPECT_FALSE(first.IsOpen());
    EXPECT_EQ(moved, second.Get());
    EXPECT_TRUE(KeyHandleWorks(moved));
}

TEST_F(RegKeyOwner, AFailedOpenGivesTheSystemsErrorAndClosesWhatWasOpen)
{
    CRegKey key;
    ASSERT_EQ(ERROR_SUCCESS, key.Open(HKEY_CURRENT_USER, kScratch));
    const HKEY before = key;
    // Opening over an already open key: the failure comes back as the system's own code, and the
    // key held before is closed too, leaving the owner null.
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, key.Open(HKEY_CURRENT_USER, "Software\\VeltraTest\\Owners\\Missing"));
    EXPECT_FALSE(key.IsOpen());
    EXPECT_EQ(nullptr, key.Get());
    EXPECT_FALSE(KeyHandleWorks(before));
}

TEST_F(RegKeyOwner, CreateMakesTheMissingKeysAndSaysWhetherItDid)
{
    CRegKey key;
    DWORD disposition = 0;
    // The intermediate key A is missing as well and is made along with B; the disposition tells a
    // new key from an existing one.
    ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_CURRENT_USER, "Software\\VeltraTest\\Owners\\A\\B", KEY_ALL_ACCESS,
                                        &disposition));
    EXPECT_EQ(static_cast<DWORD>(REG_CREATED_NEW_KEY), disposition);
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, "Software\\VeltraTest\\Owners\\A\\B"));
    ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_CURRENT_USER, "Software\\VeltraTest\\Owners\\A\\B", KEY_ALL_ACCESS,
                                        &disposition));
    EXPECT_EQ(static_cast<DWORD>(REG_OPENED_EXISTING_KEY), disposition);
}

TEST(HandleOwner, ClosesTheHandleWhenItGoesAndNoneStandsForInvalid)
{
    HANDLE seen = nullptr;
    {
        CHandle event(CreateEventA(nullptr, TRUE, FALSE, nullptr));
        ASSERT_TRUE(event.IsValid());
        seen = event;
        EXPECT_TRUE(KernelHandleWorks(seen));
    }
    EXPECT_FALSE(KernelHandleWorks(seen));

    CHandle kept(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    // Detach empties kept; Attach hands the same handle to owner, and Close then ends it.
    HANDLE h = kept.Detach();
    EXPECT_FALSE(kept.IsValid());
    EXPECT_TRUE(KernelHandleWorks(h));
    CHandle owner;
    owner.Attach(h);
    owner.Close();
    EXPECT_FALSE(KernelHandleWorks(h));

    // Both INVALID_HANDLE_VALUE and a default-constructed owner count as holding no handle.
    EXPECT_FALSE(CHandle(INVALID_HANDLE_VALUE).IsValid());
    EXPECT_FALSE(CHandle().IsValid());
}

TEST(GdiOwner, DeletesTheObjectWhenItGoesOrIsReplaced)
{
    HBRUSH seen = nullptr;
    {
        CBrushHandle brush(CreateSolidBrush(RGB(1, 2, 3)));
        seen = brush;
        EXPECT_EQ(static_cast<DWORD>(OBJ_BRUSH), GetObjectType(seen));
    }
    // GetObjectType returns 0 once the brush has been deleted.
    EXPECT_EQ(0u, GetObjectType(seen));

    CRegionHandle region(CreateRectRgn(0, 0, 4, 4));
    HRGN old = region;
    // Attaching a new region deletes the one held before.
    region.Attach(CreateRectRgn(0, 0, 2, 2));
    EXPECT_EQ(0u, GetObjectType(old));
    // Detach gives the region back undeleted, so the test deletes it itself.
    HRGN handed = region.Detach();
    EXPECT_EQ(nullptr, region.Get());
    EXPECT_EQ(static_cast<DWORD>(OBJ_REGION), GetObjectType(handed));
    DeleteObject(handed);
}

namespace {

// One case for ReadWholeFile: the file to read, whether to write it first, and the error code and
// contents expected.
struct ReadRow {
    const char* what;
    const char* file;  // under the test's folder; written from bytes when write is set
    bool write;
    std::string bytes;
    DWORD expected;
    std::string read;
};

}  // namespace

TEST(WholeFileReader, GivesTheBytesAsStoredOrTheSystemsError)
{
    const CString folder = FreshFolder("wholefile");
    // The length 18 is given so that the zero byte and the bytes after it stay in the string: 4 +
    // 2 + 4 + 1 + 5 + 2.
    const std::string binary("line\r\nzero\0after\xFF\x80", 18);
    const ReadRow rows[] = {
        {"bytes kept as they are", "data.bin", true, binary, ERROR_SUCCESS, binary},
        {"empty file", "empty.txt", true, "", ERROR_SUCCESS, ""},
        {"missing file", "missing.txt", false, "", ERROR_FILE_NOT_FOUND, ""},
        {"missing folder", "nowhere\\missing.txt", false, "", ERROR_PATH_NOT_FOUND, ""},
    };
    for (const ReadRow& r : rows) {
        const CString path = folder + "\\" + r.file;
        if (r.write) WriteFileBytes(path, r.bytes);
        // Filled first so that each row shows the result replaces the old contents, and that a
        // failure empties it.
        std::string got = "left from before";
        EXPECT_EQ(r.expected, ReadWholeFile(path, got)) << r.what;
        EXPECT_EQ(r.read, got) << r.what;
    }

    // A file another program holds without sharing it.
    const CString held = folder + "\\held.txt";
    WriteFileBytes(held, "kept");
    // Share mode 0: while this handle is open, the reader's own open fails with a sharing
    // violation.
    HANDLE h = CreateFileA(held, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    std::string got = "left from before";
    EXPECT_EQ(static_cast<DWORD>(ERROR_SHARING_VIOLATION), ReadWholeFile(held, got));
    EXPECT_EQ("", got);
    CloseHandle(h);
}

TEST(SystemErrorText, TheSystemsWordsWithoutTheLineEndOrTheNumberWhenItHasNone)
{
    // The system's message comes without its trailing line end.
    EXPECT_STREQ("Access denied.", SystemErrorText(ERROR_ACCESS_DENIED));
    // A code the system has no words for gives "error" and the code in decimal: 0xFFFFFF00 is
    // 4294967040.
    EXPECT_STREQ("error 4294967040", SystemErrorText(0xFFFFFF00u));
}
