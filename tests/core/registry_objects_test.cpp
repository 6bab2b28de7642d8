// COM registration records against registrations built in the prefix's real registry and real
// files below the program folder.
#include "registry_objects.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace vlttest;

namespace {

const char* const kBase = "Software\\VeltraTest\\RegObjects";

// Each test gets an open handle to the scratch key and a fresh folder of one-byte files.
// VLT_REGOBJ names that folder, so registry values can point at the files through an environment
// variable.
class RegistryObjects : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An assertion in SetUp stops the test before its body runs. Nothing else can work without
        // m_root, since every helper writes below it.
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, kBase, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                                 &m_root, nullptr));
        m_dir = FreshFolder("regobj");
        // The blank in this folder name exercises the rule that an unquoted path keeps a blank
        // that comes before its last dot.
        CreateDirectoryA(m_dir + "\\My Server", nullptr);
        // This folder stays empty. A path into it names a file that exists only one level up,
        // which shows that lookup uses the named folder alone.
        CreateDirectoryA(m_dir + "\\other", nullptr);
        // Only the existence of these files matters. Each one is the target that a registry value
        // in the tests must resolve to.
        Touch("My Server\\srv32.dll");
        Touch("local.exe");
        Touch("lib16.tlb");
        Touch("multi.dll");
        // Set after the files exist, so that %VLT_REGOBJ% expands to m_dir in the code under test.
        // TearDown removes the variable again.
        SetEnvironmentVariableA("VLT_REGOBJ", m_dir);
    }
    void TearDown() override
    {
        // Closes the handle before the fixture's members, m_scratch among them, are destroyed
        // after TearDown.
        RegCloseKey(m_root);
        // A null value deletes the variable, so later tests see %VLT_REGOBJ% unexpanded.
        SetEnvironmentVariableA("VLT_REGOBJ", nullptr);
        RemoveTree(m_dir);
    }

    void Touch(const char* name) { WriteFileBytes(m_dir + "\\" + name, "x"); }
    // The absolute path is used both to write registry values and as the expected string in
    // comparisons.
    CString File(const char* name) const { return m_dir + "\\" + name; }
    // Writes the default value of root\path (below the scratch key).
    void Default(const CString& path, const CString& value) { WriteString(m_root, path, nullptr, value); }
    // Writes a named string value, as opposed to Default, which writes the unnamed one.
    void Value(const CString& path, const char* name, const CString& value) { WriteString(m_root, path, name, value); }
    // Creates a key with no values. Tests use it where a key must exist but its default value must
    // not.
    void Key(const CString& path)
    {
        HKEY h;
        // An assertion inside this void helper ends only the helper; the calling test carries on.
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(m_root, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr));
        RegCloseKey(h);
    }
    // The path is relative to m_root, so Exists("") checks the scratch key itself.
    bool Exists(const CString& path) const { return KeyExists(m_root, path); }

    ScratchKey m_scratch{HKEY_CURRENT_USER, kBase};
    HKEY m_root = nullptr;
    CString m_dir;
};

// Class key name used below m_root. Tests that reuse it either delete it first or rely on CleanUp
// having removed it.
const char* const kClass = "{11111111-2222-3333-4444-555555555555}";

}  // namespace

// ----------------------------------------------------------------------------------------------
// The file test

TEST(FilePathText, QuotesAndArgumentsFromATable)
{
    // result is 1 when the text parsed. Unquoted text is cut at the first blank after its last
    // dot. "C:\App\prog.exe /switch" becomes "C:\App\prog.exe". "rundll32.exe
    // shell32.dll,Control_RunDLL" has no blank after its last dot, so it is kept whole.
    struct Row {
        const char* text;
        int result;
        const char* path;
    } rows[] = {
        {"", 0, ""},
        {"\"C:\\Program Files\\App\\x.dll\"", 1, "C:\\Program Files\\App\\x.dll"},
        {"\"C:\\Program Files\\App\\x.exe\" /Automation", 1, "C:\\Program Files\\App\\x.exe"},
        {"\"C:\\Program Files\\App\\x.exe", 0, ""},  // no closing quote
        {"\"", 0, ""},
        {"\"\"", 1, ""},
        {"C:\\App\\prog.exe /switch", 1, "C:\\App\\prog.exe"},
        {"C:\\App\\prog.exe -a -b", 1, "C:\\App\\prog.exe"},
        {"C:\\My Apps\\prog.exe", 1, "C:\\My Apps\\prog.exe"},       // blank before the last dot stays
        {"rundll32.exe shell32.dll,Control_RunDLL", 1, "rundll32.exe shell32.dll,Control_RunDLL"},
        {"C:\\App\\noextension arg", 1, "C:\\App\\noextension arg"},  // no dot: nothing is cut
        {"\"C:\\Dir.d\\my prog\"", 1, "C:\\Dir.d\\my prog"},         // quoted text stays whole
        {"%SystemRoot%\\system32\\cmd.exe /c", 1, "%SystemRoot%\\system32\\cmd.exe"},
    };
    // path starts as "unchanged" so that the failing rows prove the output argument is left alone.
    for (const Row& r : rows) {
        CString path = "unchanged";
        // Streaming the input text names the row that failed.
        EXPECT_EQ(r.result, CRegistryObject::StripQuotesAndArguments(r.text, path)) << r.text;
        if (r.result) EXPECT_STREQ(r.path, path) << r.text;
        else EXPECT_STREQ("unchanged", path) << r.text;
    }
}

// Each expected result has the arguments removed and the variable replaced. The quoted case shows
// the quotes are removed too.
TEST(FilePathText, ExpandsEnvironmentVariablesAfterCuttingArguments)
{
    // The value contains a blank, and the expected paths keep it intact.
    SetEnvironmentVariableA("VLT_EXPAND", "C:\\Some Where");
    CString path;
    ASSERT_EQ(1, CRegistryObject::PrepareFilePath("%VLT_EXPAND%\\tool.exe /x", path));
    EXPECT_STREQ("C:\\Some Where\\tool.exe", path);
    ASSERT_EQ(1, CRegistryObject::PrepareFilePath("\"%VLT_EXPAND%\\my tool.exe\" -y", path));
    EXPECT_STREQ("C:\\Some Where\\my tool.exe", path);
    // An unknown variable stays as it is.
    ASSERT_EQ(1, CRegistryObject::PrepareFilePath("%VLT_NOT_SET%\\a.exe", path));
    EXPECT_STREQ("%VLT_NOT_SET%\\a.exe", path);
    // An expansion that does not fit 511 characters leaves the text unexpanded.
    SetEnvironmentVariableA("VLT_EXPAND", std::string(600, 'a').c_str());
    ASSERT_EQ(1, CRegistryObject::PrepareFilePath("%VLT_EXPAND%\\b.exe", path));
    EXPECT_STREQ("%VLT_EXPAND%\\b.exe", path);
    // Removes the variable so it cannot leak into other tests.
    SetEnvironmentVariableA("VLT_EXPAND", nullptr);
}

// FileVerified returns 1 only when the text resolves to something that exists on disk.
TEST_F(RegistryObjects, FileVerifiedOnRealFiles)
{
    char shortName[MAX_PATH] = {};
    // GetShortPathNameA returns 0 on failure. The row built from shortName checks a path in the
    // form the system reports for the same file.
    ASSERT_NE(0u, GetShortPathNameA(File("My Server\\srv32.dll"), shortName, MAX_PATH));
    struct Row {
        CString text;
        int found;
    } rows[] = {
        {"\"" + File("My Server\\srv32.dll") + "\"", 1},
        {"\"" + File("My Server\\srv32.dll") + "\" /regserver", 1},
        {File("My Server\\srv32.dll"), 1},  // unquoted with a blank: nothing after the last dot
        {"\"" + File("My Server\\missing.dll") + "\"", 0},
        {"\"" + File("My Server\\srv32.dll"), 0},  // no closing quote
        {"%VLT_REGOBJ%\\local.exe /Automation", 1},
        {"%VLT_REGOBJ%\\local.exe", 1},
        {"%VLT_REGOBJ%\\local", 0},  // no default extension
        {shortName, 1},
        {File("other\\local.exe"), 0},  // looked up in the named folder only
        {"notepad.exe", 1},             // a bare name goes along the search path
        {"notepad", 0},
        {"rundll32.exe " + File("multi.dll") + ",DllEntry", 0},  // arguments with a dot stay
        {"C:\\windows", 1},      // the search finds folders too
        {"C:\\windows\\", 0},
        {"", 0},
    };
    // A failing row prints its text. Rows cover quoting, arguments, environment variables, a bare
    // name found along the search path, folders, and the empty string.
    for (const Row& r : rows) EXPECT_EQ(r.found, CRegistryObject::FileVerified(r.text)) << r.text.GetString();
}

// ----------------------------------------------------------------------------------------------
// Classes

TEST_F(RegistryObjects, ClassServersFromATable)
{
    // The mask has six characters. Read from these rows, the positions are InprocHandler,
    // InprocHandler32, InprocServer, InprocServer32, LocalServer and LocalServer32. '*' means the
    // file was found, 'X' means it was not, and '-' means the slot is absent or empty.
    struct Row {
        const char* slot;
        CString value;
        const char* mask;
        int ok;
    } rows[] = {
        {"InprocServer32", "\"" + File("My Server\\srv32.dll") + "\"", "---*--", 1},
        {"InprocServer32", "\"" + File("My Server\\gone.dll") + "\"", "---X--", 0},
        {"LocalServer32", "%VLT_REGOBJ%\\local.exe /Automation", "-----*", 1},
        {"LocalServer32", "%VLT_REGOBJ%\\gone.exe /Automation", "-----X", 0},
        {"LocalServer", "rundll32.exe multi.dll,DllEntry", "----X-", 0},
        {"InprocServer", "\"" + File("local.exe"), "--X---", 0},
        {"InprocHandler32", "ole32.dll", "-*----", 1},
        {"InprocHandler", "missing16.dll", "X-----", 0},
        {"inprocserver32", File("multi.dll"), "---*--", 1},  // names compare without case
        {"InprocServer32", "", "------", 1},                // empty default value: slot absent
    };
    for (const Row& r : rows) {
        // Wipes the class on each row so exactly one slot is present.
        DeleteTree(m_root, kClass);
        Default(CString(kClass) + "\\" + r.slot, r.value);
        CRegistryClassID c;
        // Initialize gives 0 when every present slot is found and 1 for each row here that has one
        // missing slot.
        int wrong = c.Initialize(m_root, kClass);
        EXPECT_STREQ(r.mask, c.GetMask()) << r.slot << " " << r.value.GetString();
        EXPECT_EQ(r.ok, c.IsOK()) << r.value.GetString();
        EXPECT_EQ(r.ok ? 0 : 1, wrong) << r.value.GetString();
    }
}

// Fields are read as raw text, while the mask records what verification found.
TEST_F(RegistryObjects, ClassReadsItsFieldsAndFlattensThem)
{
    CString k = kClass;
    Default(k, "Veltra Test Class");
    Default(k + "\\ProgID", "Veltra.Test.1");
    Default(k + "\\TypeLib", "{AAAAAAAA-0000-0000-0000-000000000001}");
    Default(k + "\\InprocServer32", File("multi.dll"));
    Value(k + "\\InprocServer32", "ThreadingModel", "Apartment");
    Default(k + "\\LocalServer32", "%VLT_REGOBJ%\\gone.exe");
    Key(k + "\\Implemented Categories");

    CRegistryClassID c;
    EXPECT_EQ(1, c.Initialize(m_root, kClass));
    // InprocServer32 points at multi.dll, which exists, so position 3 is '*'. LocalServer32 points
    // at gone.exe, which does not, so position 5 is 'X'. Together they give "---*-X".
    EXPECT_STREQ("---*-X", c.GetMask());
    EXPECT_STREQ("Veltra Test Class", c.GetName());
    EXPECT_STREQ(kClass, c.GetClassId());
    EXPECT_STREQ("Veltra.Test.1", c.GetProgId());
    EXPECT_STREQ("{AAAAAAAA-0000-0000-0000-000000000001}", c.GetTypeLib());
    EXPECT_STREQ(File("multi.dll"), c.GetInProcServer32());
    // The stored value keeps %VLT_REGOBJ% as written; expansion happens only for the file check.
    EXPECT_STREQ("%VLT_REGOBJ%\\gone.exe", c.GetLocalServer32());
    EXPECT_STREQ("", c.GetInProcServer());
    // One missing server makes the class unsound even though another server was found.
    EXPECT_EQ(0, c.IsOK());

    CRegClsidArray records;
    // A null array adds nothing and gives 0. The two calls after it each append a record, so
    // duplicates are not filtered out.
    EXPECT_EQ(0, c.AddToArray(nullptr));
    EXPECT_EQ(1, c.AddToArray(&records));
    EXPECT_EQ(1, c.AddToArray(&records));
    ASSERT_EQ(2, records.GetSize());
    const _REG_CLSID& r = records[0];
    EXPECT_STREQ("---*-X", r.mask);
    EXPECT_STREQ("Veltra Test Class", r.name);
    EXPECT_STREQ(kClass, r.classId);
    EXPECT_STREQ("Veltra.Test.1", r.progId);
    EXPECT_STREQ("{AAAAAAAA-0000-0000-0000-000000000001}", r.typeLib);
    EXPECT_STREQ(File("multi.dll"), r.inprocServer32);
    EXPECT_STREQ("%VLT_REGOBJ%\\gone.exe", r.localServer32);
    EXPECT_STREQ("", r.inprocHandler);

    // A copy keeps the verdict; verifying again keeps the found marks.
    CRegistryClassID copy(c);
    EXPECT_STREQ("---*-X", copy.GetMask());
    EXPECT_EQ(0, copy.IsOK());
    // Verify gives 1 here, the same as Initialize for one missing slot, and it leaves the found
    // and missing marks unchanged.
    EXPECT_EQ(1, copy.Verify());
    EXPECT_STREQ("---*-X", copy.GetMask());
}

// A class key with no server slots, or no key at all, counts as sound.
TEST_F(RegistryObjects, ClassWithoutServersOrWithoutKeyIsValid)
{
    Default(kClass, "Only a name");
    Default(CString(kClass) + "\\ProgID", "Veltra.NoServer");
    CRegistryClassID c;
    EXPECT_EQ(0, c.Initialize(m_root, kClass));
    EXPECT_STREQ("------", c.GetMask());
    EXPECT_EQ(1, c.IsOK());

    CRegistryClassID missing;
    // The key does not exist, so every field stays empty and the mask is all '-'.
    EXPECT_EQ(0, missing.Initialize(m_root, "{00000000-0000-0000-0000-00000000DEAD}"));
    EXPECT_STREQ("------", missing.GetMask());
    EXPECT_STREQ("", missing.GetName());
    EXPECT_EQ(1, missing.IsOK());
}

TEST_F(RegistryObjects, ClassCleanUpDeletesOnlyTheBrokenServerWhenAnotherServerWorks)
{
    CString k = kClass;
    Default(k, "Half broken");
    Default(k + "\\InprocServer32", "\"" + File("My Server\\srv32.dll") + "\"");
    Default(k + "\\LocalServer32", "\"" + File("My Server\\gone.exe") + "\" /Automation");
    Default(k + "\\InprocHandler32", "missing_handler.dll");
    Default(k + "\\ProgID", "Veltra.Half.1");
    CRegistryClassID c;
    c.Initialize(m_root, kClass);
    // InprocHandler32 is missing (position 1), InprocServer32 is found (position 3), and
    // LocalServer32 is missing (position 5).
    ASSERT_STREQ("-X-*-X", c.GetMask());
    // Because one server works, only the missing server subkeys are deleted. The handler key and
    // ProgID stay.
    c.CleanUp(m_root, kClass);
    EXPECT_TRUE(Exists(k));
    EXPECT_TRUE(Exists(k + "\\InprocServer32"));
    EXPECT_FALSE(Exists(k + "\\LocalServer32"));
    EXPECT_TRUE(Exists(k + "\\InprocHandler32"));  // handlers never go on their own
    EXPECT_TRUE(Exists(k + "\\ProgID"));
}

TEST_F(RegistryObjects, ClassCleanUpDeletesTheWholeClassWithoutAWorkingServer)
{
    struct Row {
        const char* slot;
        CString value;
    } rows[] = {
        {"LocalServer32", "\"" + File("gone.exe") + "\""},
        {"InprocHandler32", "ole32.dll"},  // a working handler alone does not keep the class
    };
    // Each row rebuilds the key, since the previous row's CleanUp deleted the whole class.
    for (const Row& r : rows) {
        CString k = kClass;
        Default(k + "\\" + r.slot, r.value);
        Default(k + "\\InprocServer32", File("gone.dll"));
        // A nested subkey checks that the whole tree goes, not just the top key.
        Default(k + "\\ProgID\\Deeper", "x");
        CRegistryClassID c;
        c.Initialize(m_root, kClass);
        c.CleanUp(m_root, kClass);
        EXPECT_FALSE(Exists(k)) << r.slot;
        // The scratch key itself must survive; CleanUp removes only the named class below it.
        EXPECT_TRUE(Exists(""));
    }
}

// ----------------------------------------------------------------------------------------------
// ProgIDs

TEST_F(RegistryObjects, ProgIdIsCheckedAgainstTheEnumeratedClasses)
{
    // Only classId is filled in; it is the single entry that ProgIDs are matched against.
    CRegClsidArray classes;
    _REG_CLSID known;
    known.classId = "{ABCDEF00-1111-2222-3333-444444444444}";
    classes.Add(known);

    struct Row {
        const char* name;
        const char* clsid;   // nullptr: no CLSID subkey; "<none>": subkey without value
        const char* classId;
        int ok;
    } rows[] = {
        {"Veltra.Braces", "{ABCDEF00-1111-2222-3333-444444444444}", "{ABCDEF00-1111-2222-3333-444444444444}", 1},
        {"Veltra.NoBraces", "ABCDEF00-1111-2222-3333-444444444444", "{ABCDEF00-1111-2222-3333-444444444444}", 1},
        {"Veltra.Case", "{abcdef00-1111-2222-3333-444444444444}", "{abcdef00-1111-2222-3333-444444444444}", 1},
        {"Veltra.Unknown", "{99999999-1111-2222-3333-444444444444}", "{99999999-1111-2222-3333-444444444444}", 0},
        {"Veltra.Empty", "<none>", "{}", 0},
        {"Veltra.NoClsid", nullptr, "", 0},
    };
    // All rows share one classes array. Each ProgID has its own key below m_root.
    for (const Row& r : rows) {
        Default(r.name, "Friendly name");
        if (r.clsid && strcmp(r.clsid, "<none>") == 0) Key(CString(r.name) + "\\CLSID");
        else if (r.clsid) Default(CString(r.name) + "\\CLSID", r.clsid);
        CRegistryProgID p(&classes);
        p.Initialize(m_root, r.name);
        EXPECT_EQ(r.ok, p.IsOK()) << r.name;
        EXPECT_STREQ(r.classId, p.GetClassId()) << r.name;
        EXPECT_STREQ(r.name, p.GetProgId());
        EXPECT_STREQ("Friendly name", p.GetName());
        CRegProgIdArray records;
        // AddToArray appends a record and gives 1 even for an unsound ProgID.
        EXPECT_EQ(1, p.AddToArray(&records));
        EXPECT_STREQ(r.classId, records[0].classId);
        EXPECT_STREQ(r.name, records[0].progId);
    }
}

TEST_F(RegistryObjects, ProgIdWithoutAnArrayIsNeverReportedSound)
{
    Default("Veltra.Alone\\CLSID", "{ABCDEF00-1111-2222-3333-444444444444}");
    CRegistryProgID p(nullptr);
    // Before Initialize, IsOK is already 0.
    EXPECT_EQ(0, p.IsOK());   // asked before Initialize
    // Initialize gives 1 here, and with no array to compare against the ProgID stays unsound.
    EXPECT_EQ(1, p.Initialize(m_root, "Veltra.Alone"));
    EXPECT_EQ(0, p.IsOK());
    EXPECT_EQ(0, p.AddToArray(nullptr));
}

TEST_F(RegistryObjects, ProgIdCleanUpRemovesTheWholeKey)
{
    Default("Veltra.Gone\\CLSID", "{99999999-1111-2222-3333-444444444444}");
    Default("Veltra.Gone\\CurVer", "Veltra.Gone.1");
    CRegClsidArray classes;
    CRegistryProgID p(&classes);
    p.Initialize(m_root, "Veltra.Gone");
    // CleanUp removes the whole ProgID key, including its CurVer subkey.
    p.CleanUp(m_root, "Veltra.Gone");
    EXPECT_FALSE(Exists("Veltra.Gone"));
}

// ----------------------------------------------------------------------------------------------
// Type libraries

TEST_F(RegistryObjects, TypeLibIsValidWhenAnyRecordedFileExists)
{
    // Key layout below the library is version, then language number, then platform, with the file
    // path as the default value.
    const char* lib = "{7E570000-0000-0000-0000-000000000001}";
    CString k = lib;
    Default(k + "\\1.0", "Veltra Test Library");
    Default(k + "\\1.0\\0\\win32", File("missing32.tlb"));
    Default(k + "\\1.0\\9\\win16", File("lib16.tlb"));
    Default(k + "\\1.0\\FLAGS", "0");
    Default(k + "\\1.0\\HELPDIR", m_dir);
    CRegistryTypeLib t;
    // One of the two recorded files exists, so Initialize gives 0 and the library is sound.
    EXPECT_EQ(0, t.Initialize(m_root, lib));
    EXPECT_EQ(1, t.IsOK());
    EXPECT_STREQ(lib, t.GetTypeLib());
    // Paths come in the order the subkeys are read: 0\win32 first, then 9\win16.
    ASSERT_EQ(2, t.GetPaths().GetSize());
    EXPECT_STREQ(File("missing32.tlb"), t.GetPaths()[0]);
    EXPECT_STREQ(File("lib16.tlb"), t.GetPaths()[1]);

    CRegTypeLibArray records;
    // The record carries only the first path, even though that file is missing.
    EXPECT_EQ(1, t.AddToArray(&records));
    EXPECT_STREQ(lib, records[0].typeLib);
    EXPECT_STREQ(File("missing32.tlb"), records[0].path);

    // Copies keep the verdict but not the paths.
    CRegistryTypeLib copy(t);
    EXPECT_EQ(1, copy.IsOK());
    EXPECT_EQ(0, copy.GetPaths().GetSize());
}

TEST_F(RegistryObjects, TypeLibVerdictsFromATable)
{
    struct Row {
        const char* what;
        CString win32;   // empty: no Win32 key
        int ok;
    } rows[] = {
        {"missing file", File("missing.tlb"), 0},
        {"no files at all", "", 0},
        {"resource index on an existing file", File("multi.dll") + "\\2", 1},
        {"resource index on a missing file", File("missing.dll") + "\\2", 0},
        {"environment variable", "%VLT_REGOBJ%\\multi.dll", 1},
    };
    const char* lib = "{7E570000-0000-0000-0000-000000000002}";
    for (const Row& r : rows) {
        DeleteTree(m_root, lib);
        // The language key is always created, so the row with an empty win32 text has a language
        // key but no platform key.
        Key(CString(lib) + "\\2.1\\0");
        if (!r.win32.IsEmpty()) Default(CString(lib) + "\\2.1\\0\\win32", r.win32);
        CRegistryTypeLib t;
        t.Initialize(m_root, lib);
        EXPECT_EQ(r.ok, t.IsOK()) << r.what;
        CRegTypeLibArray records;
        t.AddToArray(&records);
        // With no win32 key, the record's path is the empty string.
        EXPECT_STREQ(r.win32, records[0].path) << r.what;
    }
}

// Reads the real HKEY_CLASSES_ROOT\TypeLib of the running system and changes nothing there.
TEST_F(RegistryObjects, TheDefaultPrefixTypeLibsWithAResourceIndexAreSound)
{
    HKEY typeLibs;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CLASSES_ROOT, "TypeLib", 0, KEY_READ, &typeLibs));
    int withIndex = 0;
    for (DWORD i = 0;; ++i) {
        char name[256];
        // len is reset on each pass because RegEnumKeyExA overwrites it with the length of the
        // name it returned.
        DWORD len = sizeof name;
        // The loop ends when enumeration stops succeeding, normally after the last subkey.
        if (RegEnumKeyExA(typeLibs, i, name, &len, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        CRegistryTypeLib t;
        t.Initialize(typeLibs, name);
        for (int p = 0; p < t.GetPaths().GetSize(); ++p) {
            CString path = t.GetPaths()[p];
            // Lower-casing makes ".DLL\" count as well. Only paths with a resource index after a
            // DLL are checked.
            path.MakeLower();
            if (path.Find(".dll\\") < 0) continue;
            ++withIndex;
            EXPECT_EQ(1, t.IsOK()) << name << " " << t.GetPaths()[p].GetString();
        }
    }
    RegCloseKey(typeLibs);
    // At least one such library must exist, or the loop above checked nothing.
    EXPECT_GE(withIndex, 1);
}

// ----------------------------------------------------------------------------------------------
// Interfaces

TEST_F(RegistryObjects, InterfaceVerdictsFromATable)
{
    CRegTypeLibArray libs;
    _REG_TYPELIB lib;
    lib.typeLib = "{7E570000-0000-0000-0000-0000000000AA}";
    libs.Add(lib);
    struct Row {
        const char* id;
        const char* typeLib;   // nullptr: no TYPELIB key; "<none>": key without value
        int initialize;
        int ok;
    } rows[] = {
        {"{1F000000-0000-0000-0000-000000000001}", nullptr, 0, 1},
        {"{1F000000-0000-0000-0000-000000000002}", "{7E570000-0000-0000-0000-0000000000AA}", 0, 1},
        {"{1F000000-0000-0000-0000-000000000003}", "{7e570000-0000-0000-0000-0000000000aa}", 0, 1},
        {"{1F000000-0000-0000-0000-000000000004}", "{7E570000-0000-0000-0000-0000000000BB}", 1, 0},
        {"{1F000000-0000-0000-0000-000000000005}", "<none>", 1, 0},
    };
    // Rows cover no TYPELIB key (sound), a matching library in either case, an unknown library,
    // and a TYPELIB key without a value.
    for (const Row& r : rows) {
        Default(r.id, "IVeltraTest");
        if (r.typeLib && strcmp(r.typeLib, "<none>") == 0) Key(CString(r.id) + "\\TYPELIB");
        else if (r.typeLib) Default(CString(r.id) + "\\TYPELIB", r.typeLib);
        CRegistryInterface itf(&libs);
        EXPECT_EQ(r.initialize, itf.Initialize(m_root, r.id)) << r.id;
        EXPECT_EQ(r.ok, itf.IsOK()) << r.id;
        EXPECT_STREQ(r.id, itf.GetInterface());
        CRegInterfaceArray records;
        EXPECT_EQ(1, itf.AddToArray(&records));
        EXPECT_STREQ(r.id, records[0].interfaceId);
        // The record's typeLib equals the getter, including the empty or unmatched cases.
        EXPECT_STREQ(itf.GetTypeLib(), records[0].typeLib);
    }
    // Without libraries to compare with, an interface that names one is not sound.
    CRegistryInterface alone(nullptr);
    alone.Initialize(m_root, "{1F000000-0000-0000-0000-000000000002}");
    EXPECT_EQ(0, alone.IsOK());
    // CleanUp removes this interface key and leaves the other interface keys from the table in
    // place.
    alone.CleanUp(m_root, "{1F000000-0000-0000-0000-000000000002}");
    EXPECT_FALSE(Exists("{1F000000-0000-0000-0000-000000000002}"));
    EXPECT_TRUE(Exists("{1F000000-0000-0000-0000-000000000001}"));
}

// ----------------------------------------------------------------------------------------------
// Deleting trees

TEST_F(RegistryObjects, DeleteRegSubTreeRemovesEverythingBelowAndEnds)
{
    // Builds a deep branch, several siblings, a 220-character key name, and a value on Tree
    // itself.
    Default("Tree\\a\\b\\c\\d", "deep");
    Default("Tree\\a\\b2", "x");
    Default("Tree\\z", "x");
    Default(CString("Tree\\") + std::string(220, 'L').c_str() + "\\under", "long name");
    Value("Tree", "value", "x");
    Default("Sibling", "stays");
    // DeleteRegSubTree must remove all of it and return; the sibling key must stay.
    CRegistryObject::DeleteRegSubTree(m_root, "Tree");
    EXPECT_FALSE(Exists("Tree"));
    EXPECT_TRUE(Exists("Sibling"));
}

TEST_F(RegistryObjects, DeleteRegSubTreeRefusesAnEmptyPath)
{
    Default("Child", "x");
    // An empty path, or one that is only a separator, would name m_root itself, so nothing may be
    // deleted.
    CRegistryObject::DeleteRegSubTree(m_root, "");
    CRegistryObject::DeleteRegSubTree(m_root, "\\");
    EXPECT_TRUE(Exists("Child"));
}

TEST_F(RegistryObjects, DeleteRegSubTreeRemovesALinkButNotWhatItPointsAt)
{
    const char* target = "Software\\VeltraTest\\RegObjectsLinkTarget";
    ScratchKey targetKey(HKEY_LOCAL_MACHINE, target);
    WriteString(HKEY_LOCAL_MACHINE, CString(target) + "\\Keep", nullptr, "must stay");
    Key("Tree\\plain");
    HKEY link;
    // REG_OPTION_CREATE_LINK makes Tree\Link a symbolic link key. Without the rights to do that,
    // the test is skipped rather than failed.
    LONG rc = RegCreateKeyExA(m_root, "Tree\\Link", 0, nullptr, REG_OPTION_CREATE_LINK,
                              KEY_ALL_ACCESS | KEY_CREATE_LINK, nullptr, &link, nullptr);
    if (rc != ERROR_SUCCESS) GTEST_SKIP() << "registry links cannot be created here (" << rc << ")";
    // REG_LINK values take the native registry path form, not an HKEY-based one.
    std::wstring dest = L"\\Registry\\Machine\\Software\\VeltraTest\\RegObjectsLinkTarget";
    // The size is in bytes and leaves out the terminating null.
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(link, L"SymbolicLinkValue", 0, REG_LINK,
                                            reinterpret_cast<const BYTE*>(dest.c_str()),
                                            static_cast<DWORD>(dest.size() * sizeof(wchar_t))));
    RegCloseKey(link);
    // The link leads to the target.
    ASSERT_TRUE(KeyExists(m_root, "Tree\\Link\\Keep"));

    // Deleting the tree must remove the link key without following it into the target, whose Keep
    // subkey must still exist.
    CRegistryObject::DeleteRegSubTree(m_root, "Tree");
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, CString(target) + "\\Keep"));
    EXPECT_FALSE(Exists("Tree"));
}
