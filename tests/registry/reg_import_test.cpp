// The REGEDIT4 importer and the fix's undo against the prefix's real registry and files: exact
// types and bytes, every root, all-or-nothing reading, deletions, registry links, keys that refuse
// writing, and files that are there again.
#include "reg_backup.h"
#include "reg_import.h"
#include "reg_undo.h"
#include "registry_tree.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <aclapi.h>

using namespace vlttest;

namespace {

// The import tests work below kBase in each root. The link at kLinkW points to kTarget under
// HKEY_LOCAL_MACHINE.
const char kBase[] = "Software\\VeltraTest\\Import";
const wchar_t kLinkW[] = L"Software\\VeltraTest\\Import\\Link";
const char kTarget[] = "Software\\VeltraTest\\ImportLinkTarget";

// Keeps the literal's bytes, embedded zeros included, and drops only its implicit terminator. So
// Bytes("a\0") is the two bytes 'a' and 0, which is how a terminated REG_SZ is stored.
template <size_t N>
std::string Bytes(const char (&s)[N])
{
    return std::string(s, N - 1);
}

// The raw bytes of a value that was read, as a std::string, so they can be compared with
// Bytes(...).
std::string Data(const RawValue& v) { return std::string(v.data.begin(), v.data.end()); }

CRegBackupValue Value(const char* name, unsigned long type, const std::string& data)
{
    CRegBackupValue v;
    v.name = name;
    v.type = type;
    v.data = data;
    return v;
}

// Signature of NtDeleteKey, looked up from ntdll at run time; it deletes the key behind an open
// handle.
typedef LONG(WINAPI* NtDeleteKeyFn)(HANDLE);

// Opening with REG_OPTION_OPEN_LINK gives the link key itself, not its target. The key is deleted
// only if its SymbolicLinkValue has type REG_LINK, so an ordinary key at that path is left alone.
// Deleting through that handle removes the link, not the key it points to.
void RemoveLink(HKEY root, const wchar_t* path)
{
    HKEY h;
    if (RegOpenKeyExW(root, path, REG_OPTION_OPEN_LINK, DELETE | KEY_QUERY_VALUE, &h) != ERROR_SUCCESS) return;
    DWORD type = 0;
    if (RegQueryValueExW(h, L"SymbolicLinkValue", nullptr, &type, nullptr, nullptr) == ERROR_SUCCESS && type == REG_LINK) {
        auto del = reinterpret_cast<NtDeleteKeyFn>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtDeleteKey"));
        del(h);
    }
    RegCloseKey(h);
}

// Clean runs before and after each test, so keys left by an earlier run that stopped midway are
// removed too.
class RegImportTest : public ::testing::Test {
protected:
    void SetUp() override { Clean(); }
    void TearDown() override { Clean(); }
    static void Clean()
    {
        // The link is removed first, through its own handle, before the tree that holds it is
        // deleted.
        RemoveLink(HKEY_CURRENT_USER, kLinkW);
        DeleteTree(HKEY_CURRENT_USER, kBase);
        DeleteTree(HKEY_LOCAL_MACHINE, kTarget);
        DeleteTree(HKEY_LOCAL_MACHINE, kBase);
        DeleteTree(HKEY_CLASSES_ROOT, "VeltraTestImport");
        DeleteTree(HKEY_USERS, ".DEFAULT\\Software\\VeltraTest\\Import");
        DeleteTree(HKEY_CURRENT_CONFIG, kBase);
    }
    // The path of a subkey of kBase below HKEY_CURRENT_USER.
    static CString Sub(const char* name) { return CString(kBase) + "\\" + name; }
};

}  // namespace

// Formats 17 values of every kind with regexport, imports the text and reads each value back. The
// type and the bytes must match exactly.
TEST_F(RegImportTest, WritesEachValueWithItsExactTypeAndBytes)
{
    std::string big;
    // 5000 varied bytes, so the long hex data spans many continued lines.
    for (int i = 0; i < 5000; ++i) big += static_cast<char>(i * 13 + 1);
    // The entries include a value literally named "@" with an unknown type, which must stay apart
    // from the default value, and type 11, the eight-byte REG_QWORD.
    const std::vector<CRegBackupValue> values = {
        Value("", REG_SZ, Bytes("default text\0")),
        Value("Path \"quoted\" \\ back\\slash", REG_SZ, Bytes("\"C:\\Program Files\\x.exe\" /a \\\\b\0")),
        Value("Espa\xf1ol \x80\x81", REG_SZ, Bytes("Canci\xf3n \xe9\x80\0")),
        Value("Empty text", REG_SZ, Bytes("\0")),
        Value("No terminator", REG_SZ, "ab"),
        Value("Line", REG_SZ, Bytes("a\r\nb\0")),
        Value("Expand", REG_EXPAND_SZ, Bytes("%SystemRoot%\\x.dll\0")),
        Value("Multi", REG_MULTI_SZ, Bytes("one\0two\0\0")),
        Value("Empty multi", REG_MULTI_SZ, Bytes("\0")),
        Value("Count", REG_DWORD, "\xef\xbe\xad\xde"),
        Value("Short dword", REG_DWORD, "\x01\x02"),
        Value("Bytes", REG_BINARY, Bytes("\x00\x01\x02\xff")),
        Value("Empty", REG_BINARY, ""),
        Value("Long", REG_BINARY, big),
        Value("None", REG_NONE, ""),
        Value("Qword", 11, Bytes("\x01\0\0\0\0\0\0\x80")),
        Value("@", 0x12345, "x"),
    };
    // One key with all the values and an empty child key.
    const std::vector<CRegBackupKey> keys = {{CString("HKEY_CURRENT_USER\\") + Sub("Types"), values},
                                             {CString("HKEY_CURRENT_USER\\") + Sub("Types\\Empty key"), {}}};
    CRegImportReport report;
    ASSERT_EQ(1, CRegImporter::ImportText(regexport::FormatRegFile(keys), report));
    // Complete() is true here, where no failure was recorded.
    EXPECT_TRUE(report.Complete());
    EXPECT_EQ(2, report.keysWritten);
    EXPECT_EQ(static_cast<int>(values.size()), report.valuesWritten);
    for (const CRegBackupValue& want : values) {
        RawValue got = ReadRaw(HKEY_CURRENT_USER, Sub("Types"), want.name);
        ASSERT_TRUE(got.found) << want.name;
        EXPECT_EQ(want.type, got.type) << want.name;
        EXPECT_EQ(Printable(want.data), Printable(Data(got))) << want.name;
    }
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, Sub("Types\\Empty key")));

    // Exported again, the key reads as the same values.
    CRegBackup again;
    ASSERT_EQ(1, again.AddKeyTree(HKEY_CURRENT_USER, Sub("Types")));
    // Parsing the new export gives the two keys again, and the first holds as many values as were
    // imported.
    std::vector<regimport::RegKey> back;
    regimport::RegParseError error;
    ASSERT_TRUE(regimport::ParseRegFile(again.Text(), back, error));
    ASSERT_EQ(2u, back.size());
    EXPECT_EQ(values.size(), back[0].values.size());
}

// Writes one value below each of the five roots, named in full, as a REGEDIT4 file spells them.
// The HKEY_LOCAL_MACHINE section needs write access there.
TEST_F(RegImportTest, WritesBelowEveryRoot)
{
    const std::string text = std::string("REGEDIT4\r\n\r\n") + "[HKEY_LOCAL_MACHINE\\" + kBase + "]\r\n\"v\"=\"lm\"\r\n" +
                             "[HKEY_CURRENT_USER\\" + kBase + "]\r\n\"v\"=\"cu\"\r\n" +
                             "[HKEY_CLASSES_ROOT\\VeltraTestImport]\r\n\"v\"=\"cr\"\r\n" +
                             "[HKEY_USERS\\.DEFAULT\\" + kBase + "]\r\n\"v\"=\"us\"\r\n" +
                             "[HKEY_CURRENT_CONFIG\\" + kBase + "]\r\n\"v\"=\"cc\"\r\n";
    CRegImportReport report;
    ASSERT_EQ(1, CRegImporter::ImportText(text, report));
    EXPECT_EQ(Bytes("lm\0"), Data(ReadRaw(HKEY_LOCAL_MACHINE, kBase, "v")));
    EXPECT_EQ(Bytes("cu\0"), Data(ReadRaw(HKEY_CURRENT_USER, kBase, "v")));
    EXPECT_EQ(Bytes("cr\0"), Data(ReadRaw(HKEY_CLASSES_ROOT, "VeltraTestImport", "v")));
    EXPECT_EQ(Bytes("us\0"), Data(ReadRaw(HKEY_USERS, CString(".DEFAULT\\") + kBase, "v")));
    EXPECT_EQ(Bytes("cc\0"), Data(ReadRaw(HKEY_CURRENT_CONFIG, kBase, "v")));
}

TEST_F(RegImportTest, AMalformedFileWritesNothing)
{
    const std::string text = std::string("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\") + kBase + "\\Good]\r\n\"v\"=\"x\"\r\n\r\n" +
                             "[HKEY_CURRENT_USER\\" + kBase + "\\Later]\r\n\"w\"=hex:01,zz\r\n";
    CRegImportReport report;
    EXPECT_EQ(0, CRegImporter::ImportText(text, report));
    EXPECT_EQ(7, report.parse.line);
    EXPECT_EQ(regimport::kBadHex, report.parse.problem);
    EXPECT_FALSE(report.Complete());
    EXPECT_EQ(0, report.keysWritten);
    // The whole file is parsed before anything is written, so even the good section never reaches
    // the registry.
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kBase));
    // The user-facing text for kBadHex.
    EXPECT_EQ("datos hexadecimales mal formados", CRegImporter::ProblemText(regimport::kBadHex));
}

// "[-key]" removes a key with everything below it, and "name"=- removes one value. Keys and values
// that were never there are not counted, so each count is 1.
TEST_F(RegImportTest, DeletesKeysAndValuesThatTheFileRemoves)
{
    WriteString(HKEY_CURRENT_USER, Sub("Tree\\Deeper"), "x", "1");
    WriteString(HKEY_CURRENT_USER, kBase, "gone", "1");
    WriteString(HKEY_CURRENT_USER, kBase, "kept", "1");
    const std::string text = std::string("REGEDIT4\r\n\r\n[-HKEY_CURRENT_USER\\") + kBase + "\\Tree]\r\n\r\n" +
                             "[-HKEY_CURRENT_USER\\" + kBase + "\\Never there]\r\n\r\n" + "[HKEY_CURRENT_USER\\" + kBase +
                             "]\r\n\"gone\"=-\r\n\"never there\"=-\r\n";
    CRegImportReport report;
    ASSERT_EQ(1, CRegImporter::ImportText(text, report));
    // Only Tree counts; the key that was never there adds nothing.
    EXPECT_EQ(1, report.keysDeleted);
    EXPECT_EQ(1, report.valuesDeleted);
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, Sub("Tree")));
    EXPECT_FALSE(ReadRaw(HKEY_CURRENT_USER, kBase, "gone").found);
    EXPECT_TRUE(ReadRaw(HKEY_CURRENT_USER, kBase, "kept").found);
}

// Sections that lead through the link key are refused and reported, and the link's target gets
// nothing. A plain section later in the same file is still written.
TEST_F(RegImportTest, NeverWritesThroughARegistryLink)
{
    WriteString(HKEY_LOCAL_MACHINE, kTarget, "Value", "target value");
    // The link's parent is made first: a key made together with a volatile link is volatile too.
    WriteString(HKEY_CURRENT_USER, kBase, "", "");
    HKEY link;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, kLinkW, 0, nullptr, REG_OPTION_CREATE_LINK | REG_OPTION_VOLATILE,
                                             KEY_ALL_ACCESS | KEY_CREATE_LINK, nullptr, &link, nullptr));
    const std::wstring dest = L"\\Registry\\Machine\\Software\\VeltraTest\\ImportLinkTarget";
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(link, L"SymbolicLinkValue", 0, REG_LINK, reinterpret_cast<const BYTE*>(dest.c_str()),
                                            static_cast<DWORD>(dest.size() * sizeof(wchar_t))));
    RegCloseKey(link);
    ASSERT_TRUE(ReadRaw(HKEY_CURRENT_USER, Sub("Link"), "Value").found) << "the link leads to its target";

    const std::string text = std::string("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\") + kBase + "\\Link]\r\n\"v\"=\"x\"\r\n\r\n" +
                             "[HKEY_CURRENT_USER\\" + kBase + "\\Link\\New]\r\n@=\"y\"\r\n\r\n" + "[HKEY_CURRENT_USER\\" +
                             kBase + "\\Plain]\r\n\"z\"=dword:00000001\r\n";
    CRegImportReport report;
    // The result is 0 because there were failures, yet the import goes on past them.
    EXPECT_EQ(0, CRegImporter::ImportText(text, report));
    const CString link1 = CString("[HKEY_CURRENT_USER\\") + kBase + "\\Link]";
    const CString link2 = CString("[HKEY_CURRENT_USER\\") + kBase + "\\Link\\New]";
    std::string all;
    // Gathers every failure into one message, shown if the count check below fails.
    for (const CRegImportFailure& f : report.failures) all += f.what.str() + " " + std::to_string(f.error) + (f.link ? " link\n" : "\n");
    // Four failures, in file order: the link key, its value, the key below it and that key's
    // default value. Each names its section in brackets, followed by the value's name, quoted, or
    // @.
    ASSERT_EQ(4u, report.failures.size()) << all;
    EXPECT_EQ(link1, report.failures[0].what);
    EXPECT_EQ(link1 + " \"v\"", report.failures[1].what);
    EXPECT_EQ(link2, report.failures[2].what);
    EXPECT_EQ(link2 + " @", report.failures[3].what);
    // Each of the four is marked as caused by a link.
    for (const CRegImportFailure& f : report.failures) EXPECT_TRUE(f.link) << f.what;
    // The target is as it was; the plain section after them is written.
    EXPECT_FALSE(ReadRaw(HKEY_LOCAL_MACHINE, kTarget, "v").found);
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, CString(kTarget) + "\\New"));
    EXPECT_TRUE(ReadRaw(HKEY_CURRENT_USER, Sub("Plain"), "z").found);
}

// Gives the key a DACL that denies Everyone KEY_SET_VALUE and then allows all access. The deny
// entry comes first and so takes precedence, which leaves the key readable but not writable.
TEST_F(RegImportTest, AKeyThatRefusesWritingIsReportedWithTheSystemsError)
{
    WriteString(HKEY_CURRENT_USER, Sub("Denied"), "old", "1");
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, Sub("Denied"), 0, KEY_ALL_ACCESS, &key));
    SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
    PSID everyone = nullptr;
    ASSERT_TRUE(AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &everyone));
    // Room for the ACL header and the two entries for Everyone, a SID with one sub-authority.
    BYTE aclBuffer[256];
    PACL acl = reinterpret_cast<PACL>(aclBuffer);
    ASSERT_TRUE(InitializeAcl(acl, sizeof aclBuffer, ACL_REVISION));
    ASSERT_TRUE(AddAccessDeniedAce(acl, ACL_REVISION, KEY_SET_VALUE, everyone));
    ASSERT_TRUE(AddAccessAllowedAce(acl, ACL_REVISION, KEY_ALL_ACCESS, everyone));
    SECURITY_DESCRIPTOR sd;
    ASSERT_TRUE(InitializeSecurityDescriptor(&sd, SECURITY_DESCRIPTOR_REVISION));
    ASSERT_TRUE(SetSecurityDescriptorDacl(&sd, TRUE, acl, FALSE));
    ASSERT_EQ(ERROR_SUCCESS, RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, &sd));
    RegCloseKey(key);
    FreeSid(everyone);

    const std::string text = std::string("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\") + kBase + "\\Denied]\r\n\"new\"=\"x\"\r\n\r\n" +
                             "[HKEY_CURRENT_USER\\" + kBase + "\\Open]\r\n\"new\"=\"y\"\r\n";
    CRegImportReport report;
    // The result is 0 because a value failed, but the section for Open after it is still written.
    EXPECT_EQ(0, CRegImporter::ImportText(text, report));
    const CString denied = CString("[HKEY_CURRENT_USER\\") + kBase + "\\Denied]";
    bool valueNamed = false;
    for (const CRegImportFailure& f : report.failures) {
        // Each failure carries the system's error code, and none is marked as a link.
        EXPECT_EQ(ERROR_ACCESS_DENIED, f.error) << f.what;
        EXPECT_FALSE(f.link);
        if (f.what == denied + " \"new\"") valueNamed = true;
    }
    EXPECT_TRUE(valueNamed);
    EXPECT_FALSE(ReadRaw(HKEY_CURRENT_USER, Sub("Denied"), "new").found);
    EXPECT_EQ(Bytes("y\0"), Data(ReadRaw(HKEY_CURRENT_USER, Sub("Open"), "new")));
}

TEST_F(RegImportTest, AFileThatCannotBeReadIsReported)
{
    // A backup path that does not exist: ImportFile returns 0 and keeps the system's error in
    // readError.
    CRegImportReport report;
    EXPECT_EQ(0, CRegImporter::ImportFile(ProgramDir() + "\\no such backup.reg", report));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, report.readError);
}

// The fix's undo: the registry and the copied files go back, nothing goes over a file that is
// there again, and a malformed backup changes nothing.
namespace {

// Adds a working folder with a Desktop folder holding two shortcut files, one in a subfolder,
// along with registry values under Run and Entry. BackUpAndDelete then backs these up and deletes
// them.
class RegUndoTest : public RegImportTest {
protected:
    void SetUp() override
    {
        RegImportTest::SetUp();
        m_root = FreshFolder("UndoTest");
        m_desktop = m_root + "\\Desktop";
        CreateDirectoryA(m_desktop, nullptr);
        CreateDirectoryA(m_desktop + "\\Sub", nullptr);
        // The bytes 01 and ff check that the copies come back byte for byte, not as text.
        WriteFileBytes(m_desktop + "\\a.lnk", "first link \x01\xff");
        WriteFileBytes(m_desktop + "\\Sub\\b.lnk", "second link");
        WriteString(HKEY_CURRENT_USER, Sub("Run"), "Broken", "C:\\Missing\\x.exe");
        WriteString(HKEY_CURRENT_USER, Sub("Run"), "Good", "C:\\windows\\notepad.exe");
        WriteString(HKEY_CURRENT_USER, Sub("Entry\\Deeper"), "Note", "n");
        WriteDword(HKEY_CURRENT_USER, Sub("Entry"), "Size", 7);
    }
    void TearDown() override
    {
        RemoveTree(m_root);
        RegImportTest::TearDown();
    }

    // Backs up and deletes as the fix does; returns the backup's path.
    CString BackUpAndDelete()
    {
        // Backs up one value, one key tree and two files. Every file is backed up under the group
        // name "Desktop".
        CRegBackup backup;
        EXPECT_EQ(1, backup.AddValue(HKEY_CURRENT_USER, Sub("Run"), "Broken"));
        EXPECT_EQ(1, backup.AddKeyTree(HKEY_CURRENT_USER, Sub("Entry")));
        backup.AddFile(m_desktop + "\\a.lnk", "Desktop", "a.lnk");
        backup.AddFile(m_desktop + "\\Sub\\b.lnk", "Desktop", "Sub\\b.lnk");
        CString path;
        EXPECT_EQ(1, backup.Write(m_root + "\\BackUp", "RegFix_20240102_030405", path));
        HKEY key;
        RegOpenKeyExA(HKEY_CURRENT_USER, Sub("Run"), 0, KEY_ALL_ACCESS, &key);
        RegDeleteValueA(key, "Broken");
        RegCloseKey(key);
        DeleteTree(HKEY_CURRENT_USER, Sub("Entry"));
        DeleteFileA(m_desktop + "\\a.lnk");
        DeleteFileA(m_desktop + "\\Sub\\b.lnk");
        // The subfolder is removed too, so the undo has to create it again to put b.lnk back.
        RemoveDirectoryA(m_desktop + "\\Sub");
        return path;
    }

    // The exact bytes, terminators included; Size reads back as the four-byte little-endian 7.
    void ExpectRegistryBack()
    {
        EXPECT_EQ(Bytes("C:\\Missing\\x.exe\0"), Data(ReadRaw(HKEY_CURRENT_USER, Sub("Run"), "Broken")));
        EXPECT_EQ(Bytes("n\0"), Data(ReadRaw(HKEY_CURRENT_USER, Sub("Entry\\Deeper"), "Note")));
        EXPECT_EQ(Bytes("\x07\0\0\0"), Data(ReadRaw(HKEY_CURRENT_USER, Sub("Entry"), "Size")));
    }

    CString m_root, m_desktop;
};

}  // namespace

// Files.txt lies in the folder named after the backup's stem. It has one line for each copied
// file, in the order they were added: "group\\relative path"="original full path", with
// backslashes doubled and each line ending in CRLF.
TEST_F(RegUndoTest, TheBackupListsWhereEachCopyCameFrom)
{
    CString path = BackUpAndDelete();
    EXPECT_EQ(m_root + "\\BackUp\\RegFix_20240102_030405.reg", path);
    const std::string d = (m_desktop).str();
    std::string expected;
    for (const char* f : {"a.lnk", "Sub\\b.lnk"}) {
        std::string copy = std::string("Desktop\\") + f, original = d + "\\" + f;
        std::string line = "\"";
        for (char c : copy) line += c == '\\' ? std::string("\\\\") : std::string(1, c);
        line += "\"=\"";
        for (char c : original) line += c == '\\' ? std::string("\\\\") : std::string(1, c);
        expected += line + "\"\r\n";
    }
    EXPECT_EQ(expected, ReadFileBytes(m_root + "\\BackUp\\RegFix_20240102_030405\\Files.txt"));
}

TEST_F(RegUndoTest, PutsBackTheRegistryAndTheFiles)
{
    CString path = BackUpAndDelete();
    CRegUndoReport report;
    ASSERT_EQ(1, UndoRegistryFix(path, report));
    EXPECT_TRUE(report.Complete());
    ExpectRegistryBack();
    EXPECT_EQ("first link \x01\xff", ReadFileBytes(m_desktop + "\\a.lnk"));
    EXPECT_EQ("second link", ReadFileBytes(m_desktop + "\\Sub\\b.lnk"));
    // restored lists the files in the order they were added to the backup.
    ASSERT_EQ(2u, report.restored.size());
    EXPECT_EQ(m_desktop + "\\Sub\\b.lnk", report.restored[1].original);
    // The backup stays, and undoing twice finds everything in place.
    EXPECT_TRUE(FileExists(path));
    // The undo leaves the backup in place, so it can run again; this time both files count as
    // already there and nothing is copied.
    CRegUndoReport again;
    EXPECT_EQ(1, UndoRegistryFix(path, again));
    EXPECT_EQ(2u, again.alreadyThere.size());
    EXPECT_TRUE(again.restored.empty());
}

// A file back at an original path is left as it is and reported in inTheWay, and the result is 0.
// The other file and the registry are still put back.
TEST_F(RegUndoTest, NeverCopiesOverAFileThatIsThereAgain)
{
    CString path = BackUpAndDelete();
    WriteFileBytes(m_desktop + "\\a.lnk", "a new shortcut of the user");
    CRegUndoReport report;
    EXPECT_EQ(0, UndoRegistryFix(path, report));
    ASSERT_EQ(1u, report.inTheWay.size());
    EXPECT_EQ(m_desktop + "\\a.lnk", report.inTheWay[0].original);
    EXPECT_EQ("a new shortcut of the user", ReadFileBytes(m_desktop + "\\a.lnk"));
    EXPECT_EQ("second link", ReadFileBytes(m_desktop + "\\Sub\\b.lnk"));
    ExpectRegistryBack();
}

// Three cases. A bad line in Files.txt changes nothing. A bad .reg file changes nothing. A missing
// list still lets the registry come back, but no files.
TEST_F(RegUndoTest, AMalformedBackupChangesNothing)
{
    CString path = BackUpAndDelete();
    const CString list = m_root + "\\BackUp\\RegFix_20240102_030405\\Files.txt";
    const std::string goodList = ReadFileBytes(list);
    WriteFileBytes(list, goodList + "\"..\\\\..\\\\x.lnk\"=\"C:\\\\x.lnk\"\r\n");
    CRegUndoReport report;
    EXPECT_EQ(0, UndoRegistryFix(path, report));
    EXPECT_EQ(3, report.listBadLine);
    EXPECT_FALSE(ReadRaw(HKEY_CURRENT_USER, Sub("Run"), "Broken").found);
    EXPECT_FALSE(FileExists(m_desktop + "\\a.lnk"));

    WriteFileBytes(list, goodList);
    const std::string text = ReadFileBytes(path);
    // The lines added to the .reg make it fail to parse, and the reported problem is kBadDword.
    WriteFileBytes(path, text + "\"broken\"=hex:0\r\n\"x\"=dword:\r\n");
    EXPECT_EQ(0, UndoRegistryFix(path, report));
    EXPECT_EQ(regimport::kBadDword, report.registry.parse.problem);
    EXPECT_FALSE(ReadRaw(HKEY_CURRENT_USER, Sub("Run"), "Broken").found);
    EXPECT_FALSE(FileExists(m_desktop + "\\a.lnk"));

    // Copies without their list cannot go back; the registry still does.
    WriteFileBytes(path, text);
    DeleteFileA(list);
    EXPECT_EQ(0, UndoRegistryFix(path, report));
    EXPECT_TRUE(report.listMissing);
    ExpectRegistryBack();
    EXPECT_FALSE(FileExists(m_desktop + "\\a.lnk"));
}

// The backup is read before anything is undone. When the .reg file or the list cannot be opened,
// the system's error goes into the matching field and nothing is changed.
TEST_F(RegUndoTest, ABackupOrListThatCannotBeReadIsNamedWithTheSystemsErrorAndChangesNothing)
{
    CString path = BackUpAndDelete();
    CRegUndoReport report;
    // The name differs by one digit from the backup that exists, so that file is not found.
    EXPECT_EQ(0, UndoRegistryFix(m_root + "\\BackUp\\RegFix_20240102_030406.reg", report));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, report.registry.readError);

    // Another program holding a file without sharing it.
    const CString list = m_root + "\\BackUp\\RegFix_20240102_030405\\Files.txt";
    // A share mode of 0 keeps the file locked until the handle closes, so the undo's open fails
    // with ERROR_SHARING_VIOLATION.
    for (const CString& held : {path, list}) {
        HANDLE h = CreateFileA(held, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, h);
        // Cleared on each pass, so the error fields show only what this attempt found.
        report = CRegUndoReport();
        EXPECT_EQ(0, UndoRegistryFix(path, report));
        CloseHandle(h);
        EXPECT_EQ(held == path ? ERROR_SHARING_VIOLATION : 0, report.registry.readError);
        EXPECT_EQ(held == list ? ERROR_SHARING_VIOLATION : 0, report.listReadError);
        EXPECT_FALSE(ReadRaw(HKEY_CURRENT_USER, Sub("Run"), "Broken").found);
        EXPECT_FALSE(FileExists(m_desktop + "\\a.lnk"));
    }
}

// Only names of the form RegFix_ with 8 digits, _, 6 digits, an optional " (N)" and .reg count,
// and case is ignored. With an empty list or no such name, the result is empty. The digits decide
// first; among equal digits, N compares as a number, so (10) is above (2) and above the name
// without a number.
TEST(RegUndo, NewestFixBackupByItsNameNotByTheDirectoryOrder)
{
    EXPECT_EQ("", regundo::NewestFixBackup({}));
    EXPECT_EQ("", regundo::NewestFixBackup({"RegFix_2024.reg", "RegFix_20240102_03040.reg", "Other_20240102_030405.reg",
                                            "RegFix_20240102_030405.txt", "RegFix_20240102_030405 (x).reg"}));
    EXPECT_EQ("RegFix_20240102_030405.reg",
              regundo::NewestFixBackup({"RegFix_20231231_235959.reg", "RegFix_20240102_030405.reg", "RegFix_2024010_030405.reg"}));
    EXPECT_EQ("RegFix_20240102_030405 (10).reg",
              regundo::NewestFixBackup({"RegFix_20240102_030405 (2).reg", "RegFix_20240102_030405 (10).reg",
                                        "RegFix_20240102_030405.reg", "RegFix_20240102_030404 (99).reg"}));
    EXPECT_EQ("regfix_20250101_000000.REG",
              regundo::NewestFixBackup({"RegFix_20240102_030405.reg", "regfix_20250101_000000.REG"}));
}

// Looks through a folder for the latest backup file by the same rules. A folder that does not
// exist gives an empty result, and a directory whose name matches the pattern is passed over even
// when its number is the largest.
TEST_F(RegUndoTest, TheLastBackupOfAFolder)
{
    const CString folder = m_root + "\\BackUp";
    EXPECT_EQ("", LastRegistryFixBackup(folder));
    CreateDirectoryA(folder, nullptr);
    WriteFileBytes(folder + "\\RegFix_20240102_030405.reg", "REGEDIT4\r\n");
    WriteFileBytes(folder + "\\RegFix_20240102_030405 (2).reg", "REGEDIT4\r\n");
    WriteFileBytes(folder + "\\RegFix_20230102_030405.reg", "REGEDIT4\r\n");
    CreateDirectoryA(folder + "\\RegFix_20990102_030405.reg", nullptr);
    EXPECT_EQ(folder + "\\RegFix_20240102_030405 (2).reg", LastRegistryFixBackup(folder));
}
