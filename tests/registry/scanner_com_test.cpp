// The COM stages: the RegLog files byte for byte, the repeated scan, the file retries and message
// 219, and the indexed checks giving the results of a full comparison.
#include "scan_fixture.h"

#include "fw/clock.h"

#include <gtest/gtest.h>

using namespace vlttest;
using namespace scanfixture;

namespace {

// These HKCU keys are where CRootRedirect maps HKEY_CLASSES_ROOT and HKEY_LOCAL_MACHINE during a
// scan.
const char kRootBase[] = "Software\\VeltraTest\\ClassesRoot";
const char kLMBase[] = "Software\\VeltraTest\\LocalMachine";

// File order is CLSID, ProgID, TypeLib, Interface, the same as count indexes 0 to 3 for the root
// stage and 4 to 7 for the local machine stage.
const char* const kRootFiles[4] = {"RegLog_RootCLSID.txt", "RegLog_RootProgID.txt", "RegLog_RootTypeLib.txt",
                                   "RegLog_RootInterface.txt"};
const char* const kLMFiles[4] = {"RegLog_LMCLSID.txt", "RegLog_LMProgID.txt", "RegLog_LMTypeLib.txt",
                                 "RegLog_LMInterface.txt"};

// Points a predefined root at a scratch key for the life of the object.
class CRootRedirect {
public:
    // RegOverridePredefKey makes the process's predefined handle open the scratch key until the
    // destructor passes nullptr. The mapping therefore lasts only for the scope of one ScanRoot or
    // ScanLM call.
    CRootRedirect(HKEY predefined, const CString& scratch) : m_root(predefined)
    {
        HKEY key;
        EXPECT_EQ(ERROR_SUCCESS,
                  RegCreateKeyExA(HKEY_CURRENT_USER, scratch, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr));
        EXPECT_EQ(ERROR_SUCCESS, RegOverridePredefKey(m_root, key));
        RegCloseKey(key);
    }
    ~CRootRedirect() { RegOverridePredefKey(m_root, nullptr); }

private:
    HKEY m_root;
};

class ComStageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DeleteTree(HKEY_CURRENT_USER, "Software\\VeltraTest");
        RemoveTree(ProgramDir() + "\\RegLog");
        SeedCom(HKEY_CURRENT_USER, kRootBase);
        // The local machine stage reads classes under SOFTWARE\\Classes of the redirected HKLM, so
        // the same seed is placed there.
        SeedCom(HKEY_CURRENT_USER, CString(kLMBase) + "\\SOFTWARE\\Classes");
        m_scanner.SetScanSystem(&m_system);
    }
    void TearDown() override
    {
        DeleteTree(HKEY_CURRENT_USER, "Software\\VeltraTest");
        RemoveTree(ProgramDir() + "\\RegLog");
        RemoveTree(FixtureFolder());
    }
    void ScanRoot()
    {
        CRootRedirect redirect(HKEY_CLASSES_ROOT, kRootBase);
        m_scanner.ScanRegistryRoot();
    }
    void ScanLM()
    {
        CRootRedirect redirect(HKEY_LOCAL_MACHINE, kLMBase);
        m_scanner.ScanLocalMachine();
    }

    // These members are declared before the scanner, so they are constructed before it and
    // destroyed after it.
    CFakeClock m_clock;
    CClockScope m_clockScope{m_clock};
    CMessageBoxes m_boxes;
    CTestScanSystem m_system;
    CRegistryScanner m_scanner;
};

}  // namespace

TEST_F(ComStageTest, BothStagesWriteTheirFindingsToTheRegLogFiles)
{
    ScanRoot();
    ScanLM();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Printable(Expected(kRootFiles[i])), Printable(RegLogFile(kRootFiles[i]))) << kRootFiles[i];
        EXPECT_EQ(Printable(Expected(kRootFiles[i])), Printable(RegLogFile(kLMFiles[i]))) << kLMFiles[i];
    }
    // Both stages scan the same seed, so the LM files must equal the root stage's expected files
    // and the four counts repeat.
    const char* counts[8] = {"(2)", "(2)", "(1)", "(1)", "(2)", "(2)", "(1)", "(1)"};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(counts[i], m_scanner.GetCountText(i)) << i;
    EXPECT_EQ(3, m_scanner.GetComLists(REGSTAGE_ROOT).allClsid.GetSize());
    // Five ProgID keys are seeded; the one without a CLSID subkey is left out, giving four.
    EXPECT_EQ(4, m_scanner.GetComLists(REGSTAGE_ROOT).allProgId.GetSize());  // the key without CLSID is no ProgID
    EXPECT_EQ(2, m_scanner.GetComLists(REGSTAGE_ROOT).allTypeLib.GetSize());
    EXPECT_EQ(3, m_scanner.GetComLists(REGSTAGE_ROOT).allInterface.GetSize());
    EXPECT_EQ(3, m_scanner.GetComLists(REGSTAGE_LM).allClsid.GetSize());
    EXPECT_EQ(1, m_scanner.IsScanned(REGSTAGE_ROOT));
    EXPECT_EQ(1, m_scanner.IsScanned(REGSTAGE_LM));
    // A first scan of each stage neither sleeps nor shows a box.
    EXPECT_EQ(0u, m_clock.m_slept);
    EXPECT_TRUE(m_boxes.Texts().empty());
}

TEST_F(ComStageTest, EmptyListsGiveEmptyFilesAndZeroCounts)
{
    // With the seed gone, every file is still written, empty, with a count of "(0)".
    DeleteTree(HKEY_CURRENT_USER, "Software\\VeltraTest");
    ScanRoot();
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(FileExists(ProgramDir() + "\\RegLog\\" + kRootFiles[i])) << kRootFiles[i];
        EXPECT_EQ("", RegLogFile(kRootFiles[i]));
        EXPECT_EQ("(0)", m_scanner.GetCountText(i));
    }
    EXPECT_EQ("", m_scanner.GetCountText(REGCOUNT_LM_CLSID));  // that stage has not run
}

TEST_F(ComStageTest, ARepeatedStageWaitsAndKeepsTheFirstResults)
{
    ScanRoot();
    ScanLM();
    const CString marker = ProgramDir() + "\\RegLog\\RegLog_RootCLSID.txt";
    WriteFileBytes(marker, "first scan");
    RemoveSeededCom(HKEY_CURRENT_USER, kRootBase);
    ScanRoot();
    EXPECT_EQ("first scan", ReadFileBytes(marker));
    EXPECT_EQ(2, m_scanner.GetComLists(REGSTAGE_ROOT).invalidClsid.GetSize());
    // The first repeat of the root stage sleeps 5000 + 2 * 500 = 6000 ms. The LM repeat then
    // brings the total to 6000 + 4000 + 3 * 999 = 12997 ms, over two sleeps in all. The
    // hand-written file and the first lists survive the repeat.
    EXPECT_EQ(5000u + 2 * 500, m_clock.m_slept);
    m_system.random = 999;
    ScanLM();
    EXPECT_EQ(5000u + 2 * 500 + 4000 + 3 * 999, m_clock.m_slept);
    EXPECT_EQ(2, m_clock.m_sleeps);
}

TEST_F(ComStageTest, AReadOnlyRegLogFileIsOverwritten)
{
    CreateDirectoryA(ProgramDir() + "\\RegLog", nullptr);
    const CString path = ProgramDir() + "\\RegLog\\RegLog_RootProgID.txt";
    WriteFileBytes(path, "old content");
    SetFileAttributesA(path, FILE_ATTRIBUTE_READONLY);
    ScanRoot();
    EXPECT_EQ(Printable(Expected("RegLog_RootProgID.txt")), Printable(RegLogFile("RegLog_RootProgID.txt")));
    // The scan replaces the read-only file and clears its read-only attribute without showing a
    // box.
    EXPECT_EQ(0u, GetFileAttributesA(path) & FILE_ATTRIBUTE_READONLY);
    EXPECT_TRUE(m_boxes.Texts().empty());
}

TEST_F(ComStageTest, AFileThatCannotBeCreatedIsNamedInTheResultAndTheOthersAreStillWritten)
{
    // A folder in the file's place: neither opening nor creating the folder helps.
    CreateDirectoryA(ProgramDir() + "\\RegLog", nullptr);
    // A folder with the file's name blocks creation. The failure is reported as a problems entry
    // carrying the path, while the count and the other files are unaffected.
    CreateDirectoryA(ProgramDir() + "\\RegLog\\RegLog_RootCLSID.txt", nullptr);
    ScanRoot();
    EXPECT_TRUE(m_boxes.Texts().empty()) << "the engine shows no box";
    EXPECT_EQ(std::vector<CString>{"No se puede crear un archivo de registro. " + ProgramDir() +
                                   "\\RegLog\\RegLog_RootCLSID.txt"},
              m_scanner.Result().problems);
    EXPECT_EQ("(2)", m_scanner.GetCountText(REGCOUNT_ROOT_CLSID));
    EXPECT_EQ(2, m_scanner.GetComLists(REGSTAGE_ROOT).invalidClsid.GetSize());
    EXPECT_EQ(Printable(Expected("RegLog_RootProgID.txt")), Printable(RegLogFile("RegLog_RootProgID.txt")));
    RemoveDirectoryA(ProgramDir() + "\\RegLog\\RegLog_RootCLSID.txt");
}

TEST_F(ComStageTest, AMissingRegLogFolderIsCreated)
{
    // SetUp removed RegLog, so the scan has to create the folder.
    ScanRoot();
    EXPECT_EQ(Printable(Expected("RegLog_RootTypeLib.txt")), Printable(RegLogFile("RegLog_RootTypeLib.txt")));
}

TEST_F(ComStageTest, NamesLongerThanTheBuffersAndOddValuesEndWell)
{
    const CString base = kRootBase;
    // A class name of 150 characters fits the first call's 200-character buffer only: at index 0 it
    // is read, at a later index it is skipped.
    WriteString(HKEY_CURRENT_USER, base + "\\CLSID\\" + CString('L', 150), "", "first");
    WriteString(HKEY_CURRENT_USER, base + "\\CLSID\\{" + CString('Z', 150), "", "later");
    // A ProgID whose CLSID value is a number, and a server value that is binary.
    WriteDword(HKEY_CURRENT_USER, base + "\\Veltra.Number\\CLSID", "", 5);
    WriteRaw(HKEY_CURRENT_USER, base + "\\CLSID\\{6A1C0001-0000-4000-8000-00000000A009}\\InprocServer32", "",
             REG_BINARY, "\x01\x02\x03", 3);
    // A very deep type library.
    CString deep = base + "\\TypeLib\\{6A1C0002-0000-4000-8000-00000000B009}";
    for (int i = 0; i < 20; ++i) deep += "\\d";
    WriteString(HKEY_CURRENT_USER, deep, "", "x");
    ScanRoot();
    EXPECT_EQ(1, m_scanner.IsScanned(REGSTAGE_ROOT));
    // 5 = the three seeded classes, the 150-character name and the class with a binary server
    // value; the brace-prefixed long name is skipped.
    ASSERT_EQ(5, m_scanner.GetComLists(REGSTAGE_ROOT).allClsid.GetSize());
    EXPECT_EQ(CString('L', 150), m_scanner.GetComLists(REGSTAGE_ROOT).allClsid[0].classId);
    // The two seeded libraries plus the one twenty levels deep.
    EXPECT_EQ(3, m_scanner.GetComLists(REGSTAGE_ROOT).allTypeLib.GetSize());
}

// The ProgID and interface checks look identifiers up in an index; on the prefix's own registry
// with the fixture on top, the findings are those of comparing every record.
TEST_F(ComStageTest, IndexedChecksGiveTheFindingsOfAFullComparison)
{
    // Seeds the real HKEY_CLASSES_ROOT and adds a ProgID and a class whose names have non-ASCII
    // bytes, so the index's non-plain path is exercised against the prefix's own classes, of which
    // there must be more than 500.
    SeedCom(HKEY_CLASSES_ROOT, "");
    WriteString(HKEY_CLASSES_ROOT, "Veltra.Accent\\CLSID", "", "{\xc9T\xc9}");
    WriteString(HKEY_CLASSES_ROOT, "CLSID\\{\xe9t\xe9}", "", "accented class");
    m_scanner.ScanRegistryRoot();

    const CRegClsidArray& classes = m_scanner.GetComLists(REGSTAGE_ROOT).allClsid;
    ASSERT_GT(classes.GetSize(), 500);
    CRegClsidArray all = classes;
    int invalidProgIds = 0;
    for (int i = 0; i < m_scanner.GetComLists(REGSTAGE_ROOT).allProgId.GetSize(); ++i) {
        // Each ProgID is rechecked against a full copy of the class list without the index. Every
        // failure must appear in invalidProgId in the same order, and ASSERT_LT keeps the index
        // within range before it is read.
        CRegistryProgID full(&all);
        full.Initialize(HKEY_CLASSES_ROOT, m_scanner.GetComLists(REGSTAGE_ROOT).allProgId[i].progId);
        if (!full.IsOK()) {
            ASSERT_LT(invalidProgIds, m_scanner.GetComLists(REGSTAGE_ROOT).invalidProgId.GetSize());
            EXPECT_EQ(m_scanner.GetComLists(REGSTAGE_ROOT).invalidProgId[invalidProgIds].progId, m_scanner.GetComLists(REGSTAGE_ROOT).allProgId[i].progId);
            ++invalidProgIds;
        }
    }
    EXPECT_EQ(invalidProgIds, m_scanner.GetComLists(REGSTAGE_ROOT).invalidProgId.GetSize());
    EXPECT_GE(invalidProgIds, 2);

    CRegTypeLibArray libs = m_scanner.GetComLists(REGSTAGE_ROOT).allTypeLib;
    int invalidInterfaces = 0;
    HKEY itfKey;
    // Registry key names ignore case, so "INTERFACE" opens the Interface key.
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CLASSES_ROOT, "INTERFACE", 0, KEY_ALL_ACCESS, &itfKey));
    for (int i = 0; i < m_scanner.GetComLists(REGSTAGE_ROOT).allInterface.GetSize(); ++i) {
        // Interfaces are rechecked the same way, against a full copy of the type library list.
        CRegistryInterface full(&libs);
        full.Initialize(itfKey, m_scanner.GetComLists(REGSTAGE_ROOT).allInterface[i].interfaceId);
        if (!full.IsOK()) {
            ASSERT_LT(invalidInterfaces, m_scanner.GetComLists(REGSTAGE_ROOT).invalidInterface.GetSize());
            EXPECT_EQ(m_scanner.GetComLists(REGSTAGE_ROOT).invalidInterface[invalidInterfaces].interfaceId,
                      m_scanner.GetComLists(REGSTAGE_ROOT).allInterface[i].interfaceId);
            ++invalidInterfaces;
        }
    }
    RegCloseKey(itfKey);
    EXPECT_EQ(invalidInterfaces, m_scanner.GetComLists(REGSTAGE_ROOT).invalidInterface.GetSize());
    EXPECT_GE(invalidInterfaces, 1);

    // Cleanup runs only if no ASSERT above ended the test first.
    RemoveSeededCom(HKEY_CLASSES_ROOT, "");
    DeleteTree(HKEY_CLASSES_ROOT, "Veltra.Accent");
    DeleteTree(HKEY_CLASSES_ROOT, "CLSID\\{\xe9t\xe9}");
}
