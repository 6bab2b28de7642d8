// The fix's backup: the REGEDIT4 text, and a round trip through the system's own regedit.
#include "reg_backup.h"
#include "reg_import.h"
#include "registry_tree.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <map>

using namespace vlttest;

namespace {

// Builds a backup value from its three parts; the data is the value's raw bytes, so a REG_SZ row
// must carry its own terminating zero byte to count as terminated text.
CRegBackupValue Value(const char* name, unsigned long type, const std::string& data)
{
    CRegBackupValue v;
    v.name = name;
    v.type = type;
    v.data = data;
    return v;
}

// One row of the table: a label printed when the row fails, the value to format and the exact line
// regexport::FormatValue must return for it, without a line ending.
struct FormatRow {
    const char* label;
    CRegBackupValue value;
    const char* expected;
};

// Runs the same check once for each row of kFormatRows.
class FormatValueTable : public ::testing::TestWithParam<FormatRow> {};

// Four bytes of a REG_DWORD holding 1, least significant byte first, so FormatValue writes it as
// dword:00000001.
const std::string kDword1 = std::string("\x01\x00\x00\x00", 4);

// The table's rows show the rules FormatValue follows. Quotes and backslashes in names and text
// are escaped, and the empty name becomes @. A REG_SZ is written as quoted text only when its
// bytes end in one zero byte and hold no line break; otherwise it falls back to hex(1).
// REG_EXPAND_SZ and REG_MULTI_SZ are always hex(2) and hex(7). A REG_DWORD of exactly four bytes
// is written least significant byte first, so 78 56 34 12 gives dword:12345678; any other size
// becomes hex(4). An unknown type number is written in hexadecimal, so 0x12345 gives hex(12345).
const FormatRow kFormatRows[] = {
    {"plain text", Value("Name", REG_SZ, std::string("C:\\a b\\x.exe /s\0", 16)), "\"Name\"=\"C:\\\\a b\\\\x.exe /s\""},
    {"quotes escaped", Value("q\"n", REG_SZ, std::string("\"C:\\p.exe\" -x\0", 14)),
     "\"q\\\"n\"=\"\\\"C:\\\\p.exe\\\" -x\""},
    {"default value", Value("", REG_SZ, std::string("v\0", 2)), "@=\"v\""},
    {"Windows-1252 letters kept", Value("a\xf1o", REG_SZ, std::string("\xe9\0", 2)), "\"a\xf1o\"=\"\xe9\""},
    {"dword", Value("d", REG_DWORD, std::string("\x78\x56\x34\x12", 4)), "\"d\"=dword:12345678"},
    {"dword of the wrong size", Value("d", REG_DWORD, std::string("\x01\x02", 2)), "\"d\"=hex(4):01,02"},
    {"binary", Value("b", REG_BINARY, std::string("\x00\xff\x10", 3)), "\"b\"=hex:00,ff,10"},
    {"empty binary", Value("b", REG_BINARY, ""), "\"b\"=hex:"},
    {"expandable text", Value("e", REG_EXPAND_SZ, std::string("%a%\0", 4)), "\"e\"=hex(2):25,61,25,00"},
    {"text without terminator", Value("t", REG_SZ, "ab"), "\"t\"=hex(1):61,62"},
    {"text with a line break", Value("t", REG_SZ, std::string("a\nb\0", 4)), "\"t\"=hex(1):61,0a,62,00"},
    {"empty text", Value("t", REG_SZ, ""), "\"t\"=hex(1):"},
    {"multi text", Value("m", REG_MULTI_SZ, std::string("a\0b\0\0", 5)), "\"m\"=hex(7):61,00,62,00,00"},
    {"none", Value("n", REG_NONE, "\x05"), "\"n\"=hex(0):05"},
    {"odd type", Value("o", 0x12345, "\x05"), "\"o\"=hex(12345):05"},
};

}  // namespace

TEST_P(FormatValueTable, WritesTheValueAsRegeditReadsIt)
{
    const FormatRow& r = GetParam();
    // The label goes into the failure message, so a failing row names itself.
    EXPECT_EQ(std::string(r.expected), regexport::FormatValue(r.value)) << r.label;
}

// Creates one test per row of kFormatRows, in the order the rows are written.
INSTANTIATE_TEST_SUITE_P(Rows, FormatValueTable, ::testing::ValuesIn(kFormatRows));

// 100 bytes give "\"long\"=hex:" (11 characters) plus 100 pairs of digits with 99 commas between
// them, 310 characters in all. That cannot fit on one line of 80 characters, so the value has to
// be continued over several lines.
TEST(RegExport, LongHexDataIsContinuedOnLinesOfAtMost80Characters)
{
    std::string data(100, '\xab');
    std::string text = regexport::FormatValue(Value("long", REG_BINARY, data));
    // Splits the text at each CRLF, checks the continuation marks and joins the pieces back
    // together. The joined text must then equal the value written on a single line.
    size_t start = 0, lines = 0;
    std::string joined;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        EXPECT_LE(line.size(), 80u) << line;
        // Every line but the last must end in a backslash, which marks that the value goes on; the
        // backslash is dropped before joining.
        if (end < text.size()) {
            EXPECT_EQ('\\', line.back());
            line.pop_back();
        }
        // Lines after the first begin with two spaces of indent, which are stripped before
        // joining.
        if (lines) {
            EXPECT_EQ("  ", line.substr(0, 2));
            line = line.substr(2);
        }
        joined += line;
        ++lines;
        // Steps over the two characters of the CRLF. On the last line end equals the text's size,
        // so start passes the end and the loop stops.
        start = end + 2;
    }
    // More than two lines proves the data was split more than once, and that a single break in the
    // middle would not pass.
    EXPECT_GT(lines, 2u);
    std::string expected = "\"long\"=hex:";
    // Rebuilds the unwrapped form: "ab" for the first byte and ",ab" for each byte after it.
    for (int i = 0; i < 100; ++i) expected += i ? ",ab" : "ab";
    EXPECT_EQ(expected, joined);
}

TEST(RegExport, FileHasTheHeaderAndOneSectionPerKey)
{
    CRegBackupKey a{"HKEY_CURRENT_USER\\Software\\A", {Value("x", REG_DWORD, kDword1)}};
    CRegBackupKey b{"HKEY_CURRENT_USER\\Software\\A\\B", {}};
    // The file begins with REGEDIT4 and a blank line, and every section ends with a blank line,
    // even the last one and a key with no values. Every line ends in CRLF.
    EXPECT_EQ(std::string("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\A]\r\n\"x\"=dword:00000001\r\n"
                          "\r\n[HKEY_CURRENT_USER\\Software\\A\\B]\r\n\r\n"),
              regexport::FormatRegFile({a, b}));
}

namespace {

// Two sibling trees under HKEY_CURRENT_USER. kOther shares kTree's text as a prefix, so code that
// compares paths by prefix alone would confuse them.
const char kTree[] = "Software\\VeltraTest\\Backup";
const char kOther[] = "Software\\VeltraTest\\BackupOther";

// Key path, then value name, then the value's type and raw bytes; std::map keeps both levels
// sorted, so two snapshots can be compared as a whole.
typedef std::map<std::string, std::map<std::string, std::pair<DWORD, std::string>>> Snapshot;

// Records the key at path and every key below it. A key that cannot be opened adds nothing, and an
// empty key still gets an entry, so keys with no values are counted too.
void Dump(HKEY root, const std::string& path, Snapshot& out)
{
    HKEY key;
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return;
    // Made before any value is read, so a key with no values still appears in the snapshot.
    auto& values = out[path];
    // Large enough for the longest value name and key name the registry allows, so neither
    // enumeration stops early on a long name.
    char name[16384];
    for (DWORD i = 0;; ++i) {
        DWORD n = sizeof name;
        if (RegEnumValueA(key, i, name, &n, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        // Each value is read again by name through ReadRaw, which returns its type and exact
        // bytes.
        RawValue v = ReadRaw(root, path.c_str(), name);
        values[name] = {v.type, std::string(v.data.begin(), v.data.end())};
    }
    // Recursion follows each subkey, and all the keys of the tree are collected into the one
    // snapshot.
    for (DWORD i = 0;; ++i) {
        DWORD n = sizeof name;
        if (RegEnumKeyExA(key, i, name, &n, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        Dump(root, path + "\\" + name, out);
    }
    RegCloseKey(key);
}

// Each test starts and ends with both trees gone from the registry and a new, empty working
// folder.
class RegBackupRoundTrip : public ::testing::Test {
protected:
    void SetUp() override
    {
        CRegistryTree::DeleteTree(HKEY_CURRENT_USER, kTree);  // removes a link as the link
        DeleteTree(HKEY_CURRENT_USER, kTree);
        DeleteTree(HKEY_CURRENT_USER, kOther);
        // The folder each test writes its backup into.
        m_folder = FreshFolder("BackupTest");
    }
    void TearDown() override
    {
        CRegistryTree::DeleteTree(HKEY_CURRENT_USER, kTree);
        DeleteTree(HKEY_CURRENT_USER, kTree);
        DeleteTree(HKEY_CURRENT_USER, kOther);
        RemoveTree(m_folder);
    }
    CString m_folder;
};

// Fills kTree with one value of each kind that a REGEDIT4 file has to carry, then adds an empty
// subkey and 25 nested levels. That makes 27 keys under kTree; with kOther the snapshot holds 28.
void Seed()
{
    const CString t = kTree;
    WriteString(HKEY_CURRENT_USER, t, "", "default text");
    WriteString(HKEY_CURRENT_USER, t, "Path \"quoted\"", "\"C:\\Program Files\\x.exe\" /a \\\\b");
    WriteString(HKEY_CURRENT_USER, t, "Espa\xf1ol", "Canci\xf3n \xe9");
    WriteDword(HKEY_CURRENT_USER, t, "Count", 0xdeadbeef);
    WriteRaw(HKEY_CURRENT_USER, t, "Bytes", REG_BINARY, "\x00\x01\x02\xff", 4);
    WriteRaw(HKEY_CURRENT_USER, t, "Empty", REG_BINARY, "", 0);
    // 19 bytes: the 18 characters of the string and its terminating zero.
    WriteRaw(HKEY_CURRENT_USER, t, "Expand", REG_EXPAND_SZ, "%SystemRoot%\\x.dll", 19);
    // The literal's own terminator makes this 9 bytes, ending in two zero bytes as a multi-string
    // list does.
    WriteRaw(HKEY_CURRENT_USER, t, "Multi", REG_MULTI_SZ, "one\0two\0", 9);
    WriteRaw(HKEY_CURRENT_USER, t, "Short dword", REG_DWORD, "\x01\x02", 2);
    // Five bytes, a line break included, so the backup cannot write this text as a quoted string
    // and must use hex(1).
    WriteRaw(HKEY_CURRENT_USER, t, "Line", REG_SZ, "a\r\nb", 5);
    // 3000 bytes produce hex text thousands of characters long, so the file must continue the
    // value over many lines.
    std::string big(3000, 'x');
    WriteRaw(HKEY_CURRENT_USER, t, "Big", REG_BINARY, big.data(), static_cast<DWORD>(big.size()));
    // The path is written, removed and then created again with RegCreateKeyExA, leaving "Empty
    // subkey" as a key that holds no values at all.
    WriteString(HKEY_CURRENT_USER, t + "\\Empty subkey\\", "", "");
    DeleteTree(HKEY_CURRENT_USER, t + "\\Empty subkey");
    HKEY k;
    RegCreateKeyExA(HKEY_CURRENT_USER, t + "\\Empty subkey", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr);
    RegCloseKey(k);
    CString deep = t;
    // Each pass adds one more level, Level0 to Level24, and stores the depth in it, so the nesting
    // grows 25 keys deep.
    for (int i = 0; i < 25; ++i) {
        deep += "\\Level";
        deep.AppendFormat("%d", i);
        WriteDword(HKEY_CURRENT_USER, deep, "depth", static_cast<DWORD>(i));
    }
    // kOther gets two values; only "Gone" is backed up and deleted, so "Keep" must come through
    // untouched.
    WriteString(HKEY_CURRENT_USER, kOther, "Keep", "kept");
    WriteString(HKEY_CURRENT_USER, kOther, "Gone", "C:\\missing.exe");
}

}  // namespace

TEST_F(RegBackupRoundTrip, RegeditBringsBackExactlyWhatWasDeleted)
{
    Seed();
    Snapshot before;
    Dump(HKEY_CURRENT_USER, kTree, before);
    Dump(HKEY_CURRENT_USER, kOther, before);
    // The 27 keys of kTree and kOther, as counted in Seed.
    ASSERT_EQ(28u, before.size());

    CRegBackup backup;
    ASSERT_EQ(1, backup.AddKeyTree(HKEY_CURRENT_USER, kTree));
    ASSERT_EQ(1, backup.AddValue(HKEY_CURRENT_USER, kOther, "Gone"));
    // A value that does not exist is still accepted, with a result of 1, and adds nothing to the
    // file.
    ASSERT_EQ(1, backup.AddValue(HKEY_CURRENT_USER, kOther, "Not there"));
    CString path;
    // The file name is the given stem with .reg appended, placed in the given folder.
    ASSERT_EQ(1, backup.Write(m_folder, "RegFix_20240102_030405", path));
    EXPECT_EQ(m_folder + "\\RegFix_20240102_030405.reg", path);
    // The file on disk holds exactly the bytes that Text() returns.
    EXPECT_EQ(backup.Text(), ReadFileBytes(path));

    // Removes everything that was backed up: the whole kTree and the one value of kOther.
    DeleteTree(HKEY_CURRENT_USER, kTree);
    HKEY other;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, kOther, 0, KEY_ALL_ACCESS, &other));
    RegDeleteValueA(other, "Gone");
    RegCloseKey(other);
    ASSERT_FALSE(KeyExists(HKEY_CURRENT_USER, kTree));

    // The /s switch makes regedit import the file without asking.
    ASSERT_EQ(0, RunProcess("regedit /s \"" + path + "\""));
    Snapshot after;
    Dump(HKEY_CURRENT_USER, kTree, after);
    Dump(HKEY_CURRENT_USER, kOther, after);
    EXPECT_EQ(before.size(), after.size());
    // Checks each key and value by its type and exact bytes. The size checks, here and after the
    // loop, make sure the import added no extra keys or values.
    for (const auto& key : before) {
        ASSERT_TRUE(after.count(key.first)) << key.first;
        for (const auto& v : key.second) {
            const auto& got = after[key.first];
            ASSERT_TRUE(got.count(v.first)) << key.first << " : " << v.first;
            EXPECT_EQ(v.second.first, got.at(v.first).first) << key.first << " : " << v.first;
            EXPECT_EQ(Printable(v.second.second), Printable(got.at(v.first).second)) << key.first << " : " << v.first;
        }
        EXPECT_EQ(key.second.size(), after[key.first].size()) << key.first;
    }
}

// The product's own importer brings the same back, and an export afterwards is the same file byte
// for byte.
TEST_F(RegBackupRoundTrip, TheImporterBringsBackExactlyWhatWasDeleted)
{
    Seed();
    Snapshot before;
    Dump(HKEY_CURRENT_USER, kTree, before);
    Dump(HKEY_CURRENT_USER, kOther, before);

    CRegBackup backup;
    ASSERT_EQ(1, backup.AddKeyTree(HKEY_CURRENT_USER, kTree));
    ASSERT_EQ(1, backup.AddValue(HKEY_CURRENT_USER, kOther, "Gone"));
    CString path;
    ASSERT_EQ(1, backup.Write(m_folder, "RegFix_20240102_030405", path));
    // A separate export of both whole trees, taken before anything is deleted, to compare against
    // the export taken after the import.
    CRegBackup whole;
    ASSERT_EQ(1, whole.AddKeyTree(HKEY_CURRENT_USER, kTree));
    ASSERT_EQ(1, whole.AddKeyTree(HKEY_CURRENT_USER, kOther));
    const std::string exportBefore = whole.Text();

    DeleteTree(HKEY_CURRENT_USER, kTree);
    HKEY other;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, kOther, 0, KEY_ALL_ACCESS, &other));
    RegDeleteValueA(other, "Gone");
    RegCloseKey(other);

    CRegImportReport report;
    // ImportFile reads the backup from disk and writes it into the registry.
    ASSERT_EQ(1, CRegImporter::ImportFile(path, report));
    EXPECT_EQ(28, report.keysWritten);  // the tree's 27 keys and the other key
    Snapshot after;
    Dump(HKEY_CURRENT_USER, kTree, after);
    Dump(HKEY_CURRENT_USER, kOther, after);
    // The two snapshots must be equal as wholes: the same keys, the same value names, types and
    // bytes.
    EXPECT_TRUE(before == after);
    CRegBackup again;
    ASSERT_EQ(1, again.AddKeyTree(HKEY_CURRENT_USER, kTree));
    ASSERT_EQ(1, again.AddKeyTree(HKEY_CURRENT_USER, kOther));
    // The export after the import matches the one from before, which shows that importing and
    // exporting again keeps every byte.
    EXPECT_EQ(Printable(exportBefore), Printable(again.Text()));
}

// Writing with a stem whose .reg file already exists picks the next name, "(2)", and leaves the
// older file alone. Files added with AddFile are copied into a folder named after the chosen stem,
// under the given group name and relative path.
TEST_F(RegBackupRoundTrip, ATakenNameGetsANumberAndFilesAreCopiedBeside)
{
    CString shortcut = m_folder + "\\source.lnk";
    WriteFileBytes(shortcut, "link bytes");
    // Takes the name RegFix_1.reg before the backup is written.
    WriteFileBytes(m_folder + "\\RegFix_1.reg", "older");
    CRegBackup backup;
    backup.AddFile(shortcut, "Desktop", "Sub\\source.lnk");
    CString path;
    ASSERT_EQ(1, backup.Write(m_folder, "RegFix_1", path));
    EXPECT_EQ(m_folder + "\\RegFix_1 (2).reg", path);
    EXPECT_EQ("older", ReadFileBytes(m_folder + "\\RegFix_1.reg"));
    // The copy keeps the relative path it was added with, Sub included, below the group folder
    // "Desktop".
    EXPECT_EQ("link bytes", ReadFileBytes(m_folder + "\\RegFix_1 (2)\\Desktop\\Sub\\source.lnk"));
}

// Write returns 0 when the backup cannot be completed. Nothing it made along the way may be left
// behind: no .reg file, no .partial file and no folder.
TEST_F(RegBackupRoundTrip, AFolderThatCannotBeWrittenLeavesNothingBehind)
{
    WriteString(HKEY_CURRENT_USER, kOther, "Gone", "x");
    CRegBackup backup;
    backup.AddValue(HKEY_CURRENT_USER, kOther, "Gone");
    CString blocker = m_folder + "\\NotAFolder";
    // A file sits where the backup folder should go, so the folder cannot be created.
    WriteFileBytes(blocker, "a file where the folder should be");
    CString path;
    // Write fails because blocker is a file, not a folder.
    EXPECT_EQ(0, backup.Write(blocker, "RegFix_1", path));

    // A file that cannot be copied undoes the registry file already written.
    CRegBackup withFile;
    withFile.AddValue(HKEY_CURRENT_USER, kOther, "Gone");
    withFile.AddFile(m_folder + "\\missing.lnk", "Desktop", "missing.lnk");
    // The source file does not exist, so copying it fails after the registry file has already been
    // written to Out.
    EXPECT_EQ(0, withFile.Write(m_folder + "\\Out", "RegFix_1", path));
    EXPECT_FALSE(FileExists(m_folder + "\\Out\\RegFix_1.reg"));
    EXPECT_FALSE(FileExists(m_folder + "\\Out\\RegFix_1.reg.partial"));
    EXPECT_FALSE(FileExists(m_folder + "\\Out")) << "the folder the backup created";
}

// Only the folders that Write itself created are removed on failure. Folders that were there
// before are kept, whether they hold files or are empty.
TEST_F(RegBackupRoundTrip, AFailedBackupRemovesEveryFolderItCreatedAndNoOther)
{
    WriteString(HKEY_CURRENT_USER, kOther, "Gone", "x");
    CString copied = m_folder + "\\copied.lnk";
    WriteFileBytes(copied, "link bytes");
    // A folder that was there before, with something in it, and one that stays empty.
    CreateDirectoryA(m_folder + "\\Before", nullptr);
    WriteFileBytes(m_folder + "\\Before\\keep.txt", "kept");
    CreateDirectoryA(m_folder + "\\Before\\Empty", nullptr);

    CRegBackup backup;
    backup.AddValue(HKEY_CURRENT_USER, kOther, "Gone");
    backup.AddFile(copied, "Desktop", "A\\B\\copied.lnk");
    // The second file cannot be copied after its nested folders were made.
    backup.AddFile(m_folder + "\\missing.lnk", "Start Menu", "Programs\\App\\missing.lnk");
    CString path;
    // Write has to create both New and Deeper under Before, and then the copy of the second file
    // fails.
    EXPECT_EQ(0, backup.Write(m_folder + "\\Before\\New\\Deeper", "RegFix_1", path));

    // New was made by the backup, so it goes along with Deeper inside it, while Before and what it
    // held stay.
    EXPECT_FALSE(FileExists(m_folder + "\\Before\\New"));
    EXPECT_TRUE(FileExists(m_folder + "\\Before\\Empty"));
    EXPECT_EQ("kept", ReadFileBytes(m_folder + "\\Before\\keep.txt"));
    EXPECT_EQ("link bytes", ReadFileBytes(copied));

    // The same into a folder that exists: only what the backup made goes.
    EXPECT_EQ(0, backup.Write(m_folder + "\\Before", "RegFix_1", path));
    // In an existing folder, only the stem folder and the .reg file that Write made are removed.
    EXPECT_FALSE(FileExists(m_folder + "\\Before\\RegFix_1"));
    EXPECT_FALSE(FileExists(m_folder + "\\Before\\RegFix_1.reg"));
    EXPECT_TRUE(FileExists(m_folder + "\\Before\\Empty"));
    EXPECT_EQ("kept", ReadFileBytes(m_folder + "\\Before\\keep.txt"));
}

// A value whose text cannot be turned into the program's narrow text without loss is refused, with
// a result of 0. This holds when it is added by name and when the key holding it is added as a
// tree.
TEST_F(RegBackupRoundTrip, TextOutsideTheCodePageIsNotBackedUpAsIfItWereExact)
{
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS,
              RegCreateKeyExA(HKEY_CURRENT_USER, kOther, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr));
    // A wide string holding characters outside the narrow code page, written through the wide API
    // so that the registry keeps them.
    const wchar_t data[] = L"C:\\\x65e5\x672c.exe";
    RegSetValueExW(key, L"Wide", 0, REG_SZ, reinterpret_cast<const BYTE*>(data), sizeof data);
    RegCloseKey(key);
    CRegBackup backup;
    // AddValue and AddKeyTree both return 0 for this value, the first by name and the second
    // through the key that holds it.
    EXPECT_EQ(0, backup.AddValue(HKEY_CURRENT_USER, kOther, "Wide"));
    EXPECT_EQ(0, backup.AddKeyTree(HKEY_CURRENT_USER, kOther));
}

// A line break in a value's name would end its REGEDIT4 line early: importing the backup would then
// write whatever the rest of the name says (here a key of its own). Such a value is not backed up as
// if it were exact, so the fix keeps it.
TEST_F(RegBackupRoundTrip, ANameWithALineBreakIsNotBackedUp)
{
    // The name contains CRLF followed by text shaped like a section header and a value line.
    const char name[] = "Run\r\n[HKEY_CURRENT_USER\\Software\\Injected]\r\n\"x\"=\"y\"";
    WriteString(HKEY_CURRENT_USER, kOther, name, "C:\\missing.exe");
    WriteString(HKEY_CURRENT_USER, kOther, "Plain", "C:\\missing.exe");
    CRegBackup backup;
    EXPECT_EQ(0, backup.AddValue(HKEY_CURRENT_USER, kOther, name));
    EXPECT_EQ(1, backup.AddValue(HKEY_CURRENT_USER, kOther, "Plain"));
    EXPECT_EQ(std::string::npos, backup.Text().find("Injected"));
    CRegBackup tree;
    // A tree that contains the same value is refused as a whole.
    EXPECT_EQ(0, tree.AddKeyTree(HKEY_CURRENT_USER, kOther));
}

// A key that is, or holds, a registry link cannot come back from a REGEDIT4 file, and reading through
// the link would record its target's contents as if they lay below the key: such a tree is not backed
// up, so the fix keeps it, and the target's values appear in no backup.
TEST_F(RegBackupRoundTrip, ATreeHoldingARegistryLinkIsNotBackedUp)
{
    // The plain sibling tree, used at the end to show that a tree with no link in it is still
    // backed up.
    const char target[] = "Software\\VeltraTest\\BackupOther";
    WriteString(HKEY_CURRENT_USER, target, "Secret", "target value");
    WriteString(HKEY_CURRENT_USER, CString(kTree), "Own", "own value");
    WriteString(HKEY_CURRENT_USER, CString(kTree) + "\\Plain", "x", "1");
    CRegBackup plain;
    // Before the link exists, the same tree is accepted.
    EXPECT_EQ(1, plain.AddKeyTree(HKEY_CURRENT_USER, kTree)) << "no link yet";

    HKEY link;
    const std::wstring linkPath = L"Software\\VeltraTest\\Backup\\Plain\\Link";
    // REG_OPTION_CREATE_LINK together with KEY_CREATE_LINK makes a symbolic link key below Plain.
    // REG_OPTION_VOLATILE keeps it from outliving the session.
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, linkPath.c_str(), 0, nullptr,
                                             REG_OPTION_CREATE_LINK | REG_OPTION_VOLATILE, KEY_ALL_ACCESS | KEY_CREATE_LINK,
                                             nullptr, &link, nullptr));
    const std::wstring dest = L"\\Registry\\Machine\\Software\\VeltraTest\\BackupLinkTarget";
    // The link's target is a native registry path, and its byte count leaves out the terminating
    // zero.
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(link, L"SymbolicLinkValue", 0, REG_LINK, reinterpret_cast<const BYTE*>(dest.c_str()),
                                            static_cast<DWORD>(dest.size() * sizeof(wchar_t))));
    RegCloseKey(link);
    // The target lies under HKEY_LOCAL_MACHINE, so this step needs write access there.
    WriteString(HKEY_LOCAL_MACHINE, "Software\\VeltraTest\\BackupLinkTarget", "Secret", "target value");
    // Reading through the link reaches the target's value, which shows the link works before the
    // backup is tried.
    ASSERT_TRUE(ReadRaw(HKEY_CURRENT_USER, CString(kTree) + "\\Plain\\Link", "Secret").found) << "the link leads to its target";

    CRegBackup holding;
    // A tree that holds the link deep inside is refused, and the target's value is not in the
    // text.
    EXPECT_EQ(0, holding.AddKeyTree(HKEY_CURRENT_USER, kTree));
    EXPECT_EQ(std::string::npos, holding.Text().find("target value"));
    CRegBackup itself;
    // A tree that starts at the link itself is refused too.
    EXPECT_EQ(0, itself.AddKeyTree(HKEY_CURRENT_USER, CString(kTree) + "\\Plain\\Link"));
    EXPECT_EQ(std::string::npos, itself.Text().find("target value"));
    // A sibling tree without a link is backed up as before.
    CRegBackup sibling;
    EXPECT_EQ(1, sibling.AddKeyTree(HKEY_CURRENT_USER, target));
    EXPECT_NE(std::string::npos, sibling.Text().find("target value"));
    // Removes the HKEY_LOCAL_MACHINE target, which the fixture's TearDown does not touch.
    DeleteTree(HKEY_LOCAL_MACHINE, "Software\\VeltraTest\\BackupLinkTarget");
}

// CanCarry accepts any name that fits on one REGEDIT4 line: quotes, backslashes, tabs, high bytes
// and the empty name. It refuses CR, LF and zero bytes.
TEST(RegExport, CanCarryRefusesLineBreaksAndZeroBytes)
{
    EXPECT_TRUE(regexport::CanCarry("Run \"quoted\" \\ \t\xe9"));
    EXPECT_TRUE(regexport::CanCarry(""));
    EXPECT_FALSE(regexport::CanCarry("a\rb"));
    EXPECT_FALSE(regexport::CanCarry("a\nb"));
    // The length of 3 keeps the zero byte inside the CString, so it is checked and not taken as
    // the end of the string.
    EXPECT_FALSE(regexport::CanCarry(CString("a\0b", 3)));
}
