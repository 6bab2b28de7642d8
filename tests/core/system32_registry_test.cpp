/*
 * Exercises CSystem32's registry helpers against a scratch key under HKEY_CURRENT_USER: int, long
 * and string reads, writes, key and value existence, and deletion of whole key trees. Values are
 * planted with raw test helpers such as WriteRaw and WriteDword, and checked back with ReadRaw and
 * KeyExists. Each helper is thus judged against the exact bytes and types the registry holds.
 * Tests write through the fixture's Key() and read through kBase, so the two name the same key.
 */
#include "system32.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace vlttest;

namespace {
// The path under HKEY_CURRENT_USER that the scratch key is built on; tests also pass it straight
// to CSystem32.
const char* const kBase = "Software\\VeltraTest\\System32";

class System32Registry : public ::testing::Test {
protected:
    ScratchKey scratch{HKEY_CURRENT_USER, kBase};
    // With no argument, gives the scratch key itself; otherwise, gives a subkey of it by relative
    // path such as a\b\c.
    CString Key(const char* sub = nullptr) const { return sub ? scratch.Sub(sub) : scratch.path(); }
};
}

// A failed read sets the output to -1 and returns 0, for int and long alike. The 5-byte binary
// shows that too much data fails instead of being cut to four bytes.
TEST_F(System32Registry, IntReadsOfMissingOrOversizedValuesGiveMinusOne)
{
    const BYTE five[5] = {1, 2, 3, 4, 5};
    WriteRaw(HKEY_CURRENT_USER, Key(), "Long", REG_BINARY, five, 5);
    WriteDword(HKEY_CURRENT_USER, Key(), "Dword", 7);
    struct Row { const char* key; const char* value; } rows[] = {
        {"Software\\VeltraTest\\System32\\NoSuchKey", "X"},
        {kBase, "NoSuchValue"},
        {kBase, "Long"},  // 5 bytes do not fit a 32-bit integer
    };
    for (const Row& r : rows) {
        // 99 is a stale value that the failing read must overwrite.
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

// A -1 stored on purpose also reads back as -1, so only the return value of 1 tells it apart from
// a missing value.
TEST_F(System32Registry, StoredMinusOneReadsLikeMissingExceptForTheResult)
{
    ASSERT_EQ(1, CSystem32::SetRegistryValue(kBase, "Neg", -1, HKEY_CURRENT_USER));
    int v = 0;
    EXPECT_EQ(1, CSystem32::GetRegistryValue(kBase, "Neg", v, HKEY_CURRENT_USER));
    EXPECT_EQ(-1, v);
}

// Every row starts from a stale caller value: a read either replaces all four bytes or gives -1.
TEST_F(System32Registry, IntReadsZeroExtendShortDataAndReadDecimalText)
{
    // Each row plants one value with an exact type and exact bytes, then expects the same result
    // and value from the int read and the long read.
    struct Row {
        const char* name;
        DWORD type;
        const char* data;  // raw bytes; for text, the terminator is part of size
        DWORD size;
        int result;
        int value;
    } rows[] = {
        {"Bin1", REG_BINARY, "\x2a", 1, 1, 42},
        {"Bin2", REG_BINARY, "\x02\x01", 2, 1, 0x0102},
        {"Bin3", REG_BINARY, "\x03\x02\x01", 3, 1, 0x010203},
        {"Bin4", REG_BINARY, "\x04\x03\x02\x81", 4, 1, static_cast<int>(0x81020304)},
        {"Dword1", REG_DWORD, "\x07", 1, 1, 7},
        {"Dword3", REG_DWORD, "\xff\xff\xff", 3, 1, 0x00ffffff},
        {"Dword4", REG_DWORD, "\x10\x00\x00\x00", 4, 1, 16},
        {"BigEndian", REG_DWORD_BIG_ENDIAN, "\x00\x00\x01\x00", 4, 1, 256},
        {"Ten", REG_SZ, "10", 3, 1, 10},
        {"TenUnterminated", REG_SZ, "10", 2, 1, 10},
        {"Blanks", REG_SZ, " 10\t", 5, 1, 10},
        {"Negative", REG_SZ, "-25", 4, 1, -25},
        {"Plus", REG_SZ, "+7", 3, 1, 7},
        {"Expand", REG_EXPAND_SZ, "30", 3, 1, 30},
        {"Max", REG_SZ, "2147483647", 11, 1, 2147483647},
        {"Min", REG_SZ, "-2147483648", 12, 1, -2147483647 - 1},
        {"Overflow", REG_SZ, "2147483648", 11, 0, -1},
        {"Letters", REG_SZ, "abc", 4, 0, -1},
        {"Hex", REG_SZ, "0x10", 5, 0, -1},
        {"Trailing", REG_SZ, "10abc", 6, 0, -1},
        {"TwoNumbers", REG_SZ, "1 2", 4, 0, -1},
        {"Empty", REG_SZ, "", 1, 0, -1},
        {"OnlyBlanks", REG_SZ, "  ", 3, 0, -1},
        {"ShortText", REG_SZ, "ab", 3, 0, -1},
        {"Multi", REG_MULTI_SZ, "10\0\0", 4, 0, -1},
        {"NoData", REG_BINARY, "", 0, 0, -1},
        {"FiveBytes", REG_BINARY, "\x01\x02\x03\x04\x05", 5, 0, -1},
        {"Qword", REG_QWORD, "\x01\x00\x00\x00\x00\x00\x00\x00", 8, 0, -1},
    };
    for (const Row& r : rows) WriteRaw(HKEY_CURRENT_USER, Key(), r.name, r.type, r.data, r.size);
    // Binary and DWORD data of one to four bytes is read little-endian and zero-extended: 03 02 01
    // becomes 0x010203. The big-endian type is byte-swapped, so 00 00 01 00 gives 256. Text types
    // are read as one signed decimal number with optional sign and surrounding blanks. They fail
    // on overflow, hex, extra characters or no digits. Multi-string, 8-byte QWORD, empty and
    // 5-byte data fail too.
    for (const Row& r : rows) {
        // 0x5A5A5A5A marks a caller value the read has not replaced. Bin4's top byte 0x81 shows
        // that four bytes fill the whole int, giving a negative number that the long read must
        // give as well.
        int i = 0x5A5A5A5A;
        long l = 0x5A5A5A5A;
        EXPECT_EQ(r.result, CSystem32::GetRegistryValue(kBase, r.name, i, HKEY_CURRENT_USER)) << r.name;
        EXPECT_EQ(r.value, i) << r.name;
        EXPECT_EQ(r.result, CSystem32::GetRegistryValue(kBase, r.name, l, HKEY_CURRENT_USER)) << r.name;
        EXPECT_EQ(static_cast<long>(r.value), l) << r.name;
    }
    int missing = 0x5A5A5A5A;
    EXPECT_EQ(0, CSystem32::GetRegistryValue(kBase, "NoSuchValue", missing, HKEY_CURRENT_USER));
    EXPECT_EQ(-1, missing);
}

// 255 characters plus the terminator fill the 256-byte limit. One more character makes the read
// fail. Every failed string read, including a missing value or key, leaves the caller's text as it
// was.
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

// The DWORD 0x00434241 is stored as the bytes 41 42 43 00, so the string read gives "ABC". A
// multi-string stops at its first terminator, giving "one".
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

// SetRegistryValue creates every missing key on the path. Text is stored as REG_SZ with its
// terminator, so 5 characters take 6 bytes. An int is stored as a little-endian REG_DWORD, so
// 0x12345678 starts with 0x78 and ends with 0x12.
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

    // An empty value name writes and reads the key's default value.
    EXPECT_EQ(1, CSystem32::SetRegistryValue(deep, "", CString("default"), HKEY_CURRENT_USER));
    CString def;
    EXPECT_EQ(1, CSystem32::GetRegistryValue(deep, "", def, HKEY_CURRENT_USER));
    EXPECT_STREQ("default", def);
}

// The write limit matches the read limit: 255 characters succeed, while 256 return 0 and leave no
// value behind.
TEST_F(System32Registry, OverlongTextIsRefusedAndNothingWritten)
{
    EXPECT_EQ(1, CSystem32::SetRegistryValue(kBase, "T", CString(std::string(255, 'x')), HKEY_CURRENT_USER));
    EXPECT_EQ(0, CSystem32::SetRegistryValue(kBase, "T2", CString(std::string(256, 'x')), HKEY_CURRENT_USER));
    EXPECT_FALSE(ReadRaw(HKEY_CURRENT_USER, kBase, "T2").found);
}

// kBase does not exist when this test starts. Creating a key that already exists still returns 1.
// Deleting or probing a value returns 0 when the value, or its key, is absent.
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

// Deletion removes subkeys at every depth and leaves siblings alone. A key that is already gone
// counts as deleted and returns 1, through DeleteRegistryKey and RegDelNode alike.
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

// RegDelNodeRecurse works on the caller's buffer. A trailing backslash is removed in place, so
// afterwards the buffer holds the key path without it.
TEST_F(System32Registry, DeleteNodeReturnsThePathWithoutItsTrailingBackslash)
{
    WriteDword(HKEY_CURRENT_USER, Key("n\\child"), "V", 1);
    char path[520];
    strcpy(path, Key("n\\"));
    EXPECT_EQ(1, CSystem32::RegDelNodeRecurse(HKEY_CURRENT_USER, path));
    EXPECT_STREQ(Key("n"), path);
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, Key("n")));
}

// A 600-character path is refused with 0 rather than deleted.
TEST_F(System32Registry, DeleteNodeRefusesPathsBeyondItsBufferAndEmptyPaths)
{
    EXPECT_EQ(0, CSystem32::RegDelNode(HKEY_CURRENT_USER, CString(std::string(600, 'k'))));
    // An empty path names the root itself: nothing is deleted.
    WriteDword(HKEY_CURRENT_USER, Key(), "V", 1);
    EXPECT_EQ(0, CSystem32::DeleteRegistryKey("", HKEY_CURRENT_USER));
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, Key()));
}

// A chain of 30 nested keys is removed in full, and the call returns 1.
TEST_F(System32Registry, DeleteNodeEndsOnADeepTree)
{
    CString deep = Key("deep");
    for (int i = 0; i < 30; ++i) deep += "\\k";
    WriteDword(HKEY_CURRENT_USER, deep, "V", 1);
    EXPECT_EQ(1, CSystem32::DeleteRegistryKey(Key("deep"), HKEY_CURRENT_USER));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, Key("deep")));
}
