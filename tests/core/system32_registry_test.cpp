#include "system32.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace vlttest;

namespace {
const char* const kBase = "Software\\VeltraTest\\System32";

class System32Registry : public ::testing::Test {
protected:
    ScratchKey scratch{HKEY_CURRENT_USER, kBase};
    CString Key(const char* sub = nullptr) const { return sub ? scratch.Sub(sub) : scratch.path(); }
};
}

TEST_F(System32Registry, IntReadsOfMissingOrOversizedValuesGiveMinusOne)
{
    WriteString(HKEY_CURRENT_USER, Key(), "Long", "12345");
    WriteDword(HKEY_CURRENT_USER, Key(), "Dword", 7);
    struct Row { const char* key; const char* value; } rows[] = {
        {"Software\\VeltraTest\\System32\\NoSuchKey", "X"},
        {kBase, "NoSuchValue"},
        {kBase, "Long"},  // 6 bytes do not fit the 4-byte read
    };
    for (const Row& r : rows) {
        int i = 99;
        long l = 99;
        EXPECT_EQ(0, CSystem32::GetRegistryValue(r.key, r.value, i, HKEY_CURRENT_USER)) << r.key << " " << r.value;
        EXPECT_EQ(-1, i) << r.value;
        EXPECT_EQ(0, CSystem32::GetRegistryValue(r.key, r.value, l, HKEY_CURRENT_USER)) << r.value;
        EXPECT_EQ(-1L, l) << r.value;
    }
    int i = 0;
    EXPECT_EQ(1, CSystem32::GetRegistryValue(kBase, "Dword", i, HKEY_CURRENT_USER));
    EXPECT_EQ(7, i);
}

TEST_F(System32Registry, StoredMinusOneReadsLikeMissingExceptForTheResult)
{
    ASSERT_EQ(1, CSystem32::SetRegistryValue(kBase, "Neg", -1, HKEY_CURRENT_USER));
    int v = 0;
    EXPECT_EQ(1, CSystem32::GetRegistryValue(kBase, "Neg", v, HKEY_CURRENT_USER));
    EXPECT_EQ(-1, v);
}

TEST_F(System32Registry, IntReadAcceptsAnyTypeOfUpToFourBytes)
{
    const char text[] = "ab";  // 3 bytes with the terminator
    WriteRaw(HKEY_CURRENT_USER, Key(), "Short", REG_SZ, text, 3);
    int v = 0;
    EXPECT_EQ(1, CSystem32::GetRegistryValue(kBase, "Short", v, HKEY_CURRENT_USER));
    EXPECT_EQ(0x00006261, v);
}

TEST_F(System32Registry, StringReadLimitIs256BytesAndFailureLeavesTheTextAlone)
{
    std::string max(255, 'a');
    std::string over(256, 'b');
    WriteRaw(HKEY_CURRENT_USER, Key(), "Max", REG_SZ, max.c_str(), 256);
    WriteRaw(HKEY_CURRENT_USER, Key(), "Over", REG_SZ, over.c_str(), 257);
    CString s = "before";
    EXPECT_EQ(1, CSystem32::GetRegistryValue(kBase, "Max", s, HKEY_CURRENT_USER));
    EXPECT_EQ(255, s.GetLength());
    s = "before";
    EXPECT_EQ(0, CSystem32::GetRegistryValue(kBase, "Over", s, HKEY_CURRENT_USER));
    EXPECT_STREQ("before", s);
    EXPECT_EQ(0, CSystem32::GetRegistryValue(kBase, "Missing", s, HKEY_CURRENT_USER));
    EXPECT_EQ(0, CSystem32::GetRegistryValue("Software\\VeltraTest\\Nowhere", "X", s, HKEY_CURRENT_USER));
    EXPECT_STREQ("before", s);
}

TEST_F(System32Registry, StringReadTakesTextUpToTheFirstZeroWhateverTheType)
{
    WriteDword(HKEY_CURRENT_USER, Key(), "Dword", 0x00434241);
    const char multi[] = "one\0two\0";
    WriteRaw(HKEY_CURRENT_USER, Key(), "Multi", REG_MULTI_SZ, multi, sizeof multi);
    CString s;
    EXPECT_EQ(1, CSystem32::GetRegistryValue(kBase, "Dword", s, HKEY_CURRENT_USER));
    EXPECT_STREQ("ABC", s);
    EXPECT_EQ(1, CSystem32::GetRegistryValue(kBase, "Multi", s, HKEY_CURRENT_USER));
    EXPECT_STREQ("one", s);
}

TEST_F(System32Registry, WritesCreateTheKeyPathAndStoreExactBytes)
{
    CString deep = Key("a\\b\\c");
    EXPECT_EQ(1, CSystem32::SetRegistryValue(deep, "Text", CString("hola!"), HKEY_CURRENT_USER));
    RawValue text = ReadRaw(HKEY_CURRENT_USER, deep, "Text");
    ASSERT_TRUE(text.found);
    EXPECT_EQ(static_cast<DWORD>(REG_SZ), text.type);
    EXPECT_EQ(6u, text.data.size());  // the terminator is stored
    EXPECT_EQ(0, text.data[5]);

    EXPECT_EQ(1, CSystem32::SetRegistryValue(deep, "Int", 0x12345678, HKEY_CURRENT_USER));
    EXPECT_EQ(1, CSystem32::SetRegistryValue(deep, "Long", 5L, HKEY_CURRENT_USER));
    RawValue dword = ReadRaw(HKEY_CURRENT_USER, deep, "Int");
    ASSERT_TRUE(dword.found);
    EXPECT_EQ(static_cast<DWORD>(REG_DWORD), dword.type);
    ASSERT_EQ(4u, dword.data.size());
    EXPECT_EQ(0x78, dword.data[0]);
    EXPECT_EQ(0x12, dword.data[3]);

    EXPECT_EQ(1, CSystem32::SetRegistryValue(deep, "", CString("default"), HKEY_CURRENT_USER));
    CString def;
    EXPECT_EQ(1, CSystem32::GetRegistryValue(deep, "", def, HKEY_CURRENT_USER));
    EXPECT_STREQ("default", def);
}

TEST_F(System32Registry, OverlongTextIsRefusedAndNothingWritten)
{
    EXPECT_EQ(1, CSystem32::SetRegistryValue(kBase, "T", CString(std::string(255, 'x')), HKEY_CURRENT_USER));
    EXPECT_EQ(0, CSystem32::SetRegistryValue(kBase, "T2", CString(std::string(256, 'x')), HKEY_CURRENT_USER));
    EXPECT_FALSE(ReadRaw(HKEY_CURRENT_USER, kBase, "T2").found);
}

TEST_F(System32Registry, ExistenceCreationAndValueDeletion)
{
    EXPECT_EQ(0, CSystem32::IsExistRegistryKey(kBase, HKEY_CURRENT_USER));
    EXPECT_EQ(1, CSystem32::CreateRegistryKey(Key("x\\y"), HKEY_CURRENT_USER));
    EXPECT_EQ(1, CSystem32::CreateRegistryKey(Key("x\\y"), HKEY_CURRENT_USER));
    EXPECT_EQ(1, CSystem32::IsExistRegistryKey(Key("x\\y"), HKEY_CURRENT_USER));
    EXPECT_EQ(0, CSystem32::IsExistRegistryValue(Key("x"), "V", HKEY_CURRENT_USER));
    WriteDword(HKEY_CURRENT_USER, Key("x"), "V", 1);
    EXPECT_EQ(1, CSystem32::IsExistRegistryValue(Key("x"), "V", HKEY_CURRENT_USER));
    EXPECT_EQ(1, CSystem32::DeleteRegistryValue(Key("x"), "V", HKEY_CURRENT_USER));
    EXPECT_EQ(0, CSystem32::DeleteRegistryValue(Key("x"), "V", HKEY_CURRENT_USER));
    EXPECT_EQ(0, CSystem32::DeleteRegistryValue(Key("nokey"), "V", HKEY_CURRENT_USER));
    EXPECT_EQ(0, CSystem32::IsExistRegistryValue(Key("nokey"), "V", HKEY_CURRENT_USER));
}

TEST_F(System32Registry, DeleteKeyRemovesNestedSubkeysAndMissingKeyCountsAsDeleted)
{
    WriteDword(HKEY_CURRENT_USER, Key("t\\l1\\l2\\l3"), "V", 1);
    WriteDword(HKEY_CURRENT_USER, Key("t\\l1\\other"), "V", 1);
    WriteDword(HKEY_CURRENT_USER, Key("t\\second"), "V", 1);
    WriteDword(HKEY_CURRENT_USER, Key("sibling"), "V", 1);
    EXPECT_EQ(1, CSystem32::DeleteRegistryKey(Key("t"), HKEY_CURRENT_USER));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, Key("t")));
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, Key("sibling")));
    EXPECT_EQ(1, CSystem32::DeleteRegistryKey(Key("t"), HKEY_CURRENT_USER));
    EXPECT_EQ(1, CSystem32::RegDelNode(HKEY_CURRENT_USER, Key("never\\there")));
}

TEST_F(System32Registry, DeleteNodeReturnsThePathWithoutItsTrailingBackslash)
{
    WriteDword(HKEY_CURRENT_USER, Key("n\\child"), "V", 1);
    char path[520];
    strcpy(path, Key("n\\"));
    EXPECT_EQ(1, CSystem32::RegDelNodeRecurse(HKEY_CURRENT_USER, path));
    EXPECT_STREQ(Key("n"), path);
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, Key("n")));
}

TEST_F(System32Registry, DeleteNodeRefusesPathsBeyondItsBufferAndEmptyPaths)
{
    EXPECT_EQ(0, CSystem32::RegDelNode(HKEY_CURRENT_USER, CString(std::string(600, 'k'))));
    // An empty path names the root itself: nothing is deleted.
    WriteDword(HKEY_CURRENT_USER, Key(), "V", 1);
    EXPECT_EQ(0, CSystem32::DeleteRegistryKey("", HKEY_CURRENT_USER));
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, Key()));
}

TEST_F(System32Registry, DeleteNodeEndsOnADeepTree)
{
    CString deep = Key("deep");
    for (int i = 0; i < 30; ++i) deep += "\\k";
    WriteDword(HKEY_CURRENT_USER, deep, "V", 1);
    EXPECT_EQ(1, CSystem32::DeleteRegistryKey(Key("deep"), HKEY_CURRENT_USER));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, Key("deep")));
}
