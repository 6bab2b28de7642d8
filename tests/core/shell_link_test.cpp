// Shortcut files through the system's shell objects, written to and read from real files.
#include "shell_link.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <intshcut.h>
#include <shlobj.h>

using namespace vlttest;

namespace {

// Each test gets a fresh folder holding a small target file inside a subfolder, both with spaces
// in their names, so the target's long and short path forms differ. COM is initialised in SetUp
// before any shell object is made and uninitialised in TearDown only after the folder is removed.
class ShellLinks : public ::testing::Test {
protected:
    void SetUp() override
    {
        CoInitialize(nullptr);
        m_dir = FreshFolder("links");
        CreateDirectoryA(m_dir + "\\Target Folder", nullptr);
        m_target = m_dir + "\\Target Folder\\target program.exe";
        WriteFileBytes(m_target, "MZ");
    }
    void TearDown() override
    {
        RemoveTree(m_dir);
        CoUninitialize();
    }
    // Joins a file name onto the test's folder, so every shortcut a test writes is removed along
    // with that folder.
    CString Path(const char* name) const { return m_dir + "\\" + name; }

    // Fills every field a shortcut file stores. The description carries an accented letter, and
    // MAKEWORD puts the key 'V' in the low byte and the Ctrl and Alt modifier flags in the high
    // byte.
    CShellLinkInfo FullInfo() const
    {
        CShellLinkInfo info;
        info.m_sTarget = m_target;
        info.m_sArguments = "/silent \"a b\"";
        info.m_sDescription = "Descripción del acceso";
        info.m_wHotkey = MAKEWORD('V', HOTKEYF_CONTROL | HOTKEYF_ALT);
        info.m_sIconLocation = "C:\\windows\\system32\\shell32.dll";
        info.m_nIconIndex = 4;
        info.m_nShowCmd = SW_SHOWMINNOACTIVE;
        info.m_sWorkingDirectory = m_dir;
        return info;
    }

    CString m_dir;
    CString m_target;
};

}  // namespace

// A default CShellLinkInfo has an empty target, no item ID list, zero hotkey and icon index, and
// SW_SHOW. Copy construction and assignment both give the copy its own item ID list instead of
// sharing the pointer.
TEST(ShellLinkInfo, StartsEmptyAndCopiesEveryFieldWithItsOwnItemIdList)
{
    CShellLinkInfo info;
    EXPECT_STREQ("", info.m_sTarget);
    EXPECT_EQ(nullptr, info.m_pidl);
    EXPECT_EQ(0, info.m_wHotkey);
    EXPECT_EQ(0, info.m_nIconIndex);
    EXPECT_EQ(SW_SHOW, info.m_nShowCmd);

    LPITEMIDLIST drives = nullptr;
    // CSIDL_DRIVES gives a one-item ID list, so the memcmp below covers that item plus the
    // two-byte zero terminator that ends the list.
    ASSERT_EQ(S_OK, SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &drives));
    info.SetIDList(drives);
    info.m_sTarget = "t";
    info.m_sDescription = "d";
    info.m_nIconIndex = 3;
    CShellLinkInfo copy(info);
    CShellLinkInfo assigned;
    assigned = info;
    for (const CShellLinkInfo* c : {&copy, &assigned}) {
        EXPECT_STREQ("t", c->m_sTarget);
        EXPECT_STREQ("d", c->m_sDescription);
        EXPECT_EQ(3, c->m_nIconIndex);
        ASSERT_NE(nullptr, c->m_pidl);
        // Equal pointers here would mean both objects share, and later free, one list.
        EXPECT_NE(info.m_pidl, c->m_pidl);
        EXPECT_EQ(0, memcmp(drives, c->m_pidl, drives->mkid.cb + 2));
    }
    CoTaskMemFree(drives);
    // Self-assignment must keep the list rather than free it before copying from itself.
    assigned = assigned;
    EXPECT_NE(nullptr, assigned.m_pidl);
}

TEST_F(ShellLinks, SavedFieldsLoadBack)
{
    CShellLink link;
    ASSERT_EQ(1, link.Create(FullInfo()));
    EXPECT_STREQ(m_target, link.GetPath());
    ASSERT_EQ(1, link.Save(Path("full.lnk")));
    // The show command sits at offset 0x3C of the file's header. Wine's shell link does not read it
    // back (it reports SW_SHOWNORMAL), so the file itself is checked.
    std::string bytes = ReadFileBytes(Path("full.lnk"));
    // The file must be longer than 0x40 bytes so that offset 0x3C lies inside it.
    ASSERT_GT(bytes.size(), 0x40u);
    EXPECT_EQ(SW_SHOWMINNOACTIVE, bytes[0x3C]);

    CShellLink loaded;
    ASSERT_EQ(1, loaded.Load(Path("full.lnk")));
    EXPECT_STREQ(m_target, loaded.GetPath());
    EXPECT_STREQ("/silent \"a b\"", loaded.GetArguments());
    EXPECT_EQ(Printable("Descripci\xF3n del acceso"), Printable(loaded.GetDescription().str()));
    EXPECT_EQ(MAKEWORD('V', HOTKEYF_CONTROL | HOTKEYF_ALT), loaded.GetHotKey());
    EXPECT_STREQ("C:\\windows\\system32\\shell32.dll", loaded.GetIconLocation());
    EXPECT_EQ(4, loaded.GetIconLocationIndex());
    EXPECT_STREQ(m_dir, loaded.GetWorkingDirectory());
    EXPECT_NE(nullptr, loaded.GetPathIDList());
    // Resolve gives 2 for a loaded link whose target is a file that exists.
    EXPECT_EQ(2, loaded.Resolve(nullptr, 0));
}

// Setters change only the in-memory object: the file keeps its old values until Save is called
// again, as the reload into before shows.
TEST_F(ShellLinks, SettersOnlyChangeTheFieldsUntilSaved)
{
    CShellLink link;
    ASSERT_EQ(1, link.Create(FullInfo()));
    ASSERT_EQ(1, link.Save(Path("a.lnk")));
    link.SetDescription("changed");
    link.SetArguments("-x");
    link.SetIconLocationIndex(9);
    link.SetShowCommand(SW_SHOWMAXIMIZED);
    // A hotkey of 0 clears it, and it reads back as 0 after the save.
    link.SetHotKey(0);
    link.SetWorkingDirectory("C:\\");
    EXPECT_STREQ("changed", link.GetDescription());
    EXPECT_EQ(9, link.GetIconLocationIndex());

    CShellLink before;
    ASSERT_EQ(1, before.Load(Path("a.lnk")));
    EXPECT_EQ(Printable("Descripci\xF3n del acceso"), Printable(before.GetDescription().str()));

    ASSERT_EQ(1, link.Save(Path("a.lnk")));
    EXPECT_EQ(SW_SHOWMAXIMIZED, ReadFileBytes(Path("a.lnk")).at(0x3C));
    CShellLink after;
    ASSERT_EQ(1, after.Load(Path("a.lnk")));
    EXPECT_STREQ("changed", after.GetDescription());
    EXPECT_STREQ("-x", after.GetArguments());
    EXPECT_EQ(9, after.GetIconLocationIndex());
    EXPECT_EQ(0, after.GetHotKey());
    EXPECT_STREQ("C:\\", after.GetWorkingDirectory());
}

// Load returns 0 for a missing file, for content that is no shortcut, and for a 300-character name
// longer than MAX_PATH; a failed load leaves the fields set before it unchanged.
TEST_F(ShellLinks, LoadFailsOnMissingOrForeignFilesAndKeepsTheFields)
{
    WriteFileBytes(Path("garbage.lnk"), "this is no shortcut");
    CShellLink link;
    link.SetDescription("kept");
    EXPECT_EQ(0, link.Load(Path("missing.lnk")));
    EXPECT_EQ(0, link.Load(Path("garbage.lnk")));
    EXPECT_STREQ("kept", link.GetDescription());
    // The name's length alone makes this fail, since no file of that name exists.
    EXPECT_EQ(0, link.Load(CString('x', 300)));
}

// Resolve's results as this test shows them: -1 before Create or Load, 1 for a link whose target
// has no file path, and 2 or -1 when a file target has gone.
TEST_F(ShellLinks, ResolveFromATable)
{
    // Not initialised: nothing was created or loaded.
    CShellLink fresh;
    EXPECT_EQ(-1, fresh.Resolve(nullptr, 0));

    // A link to something that is not a file has no path.
    LPITEMIDLIST drives = nullptr;
    ASSERT_EQ(S_OK, SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &drives));
    CShellLink folder;
    CShellLinkInfo info;
    info.SetIDList(drives);
    // Freeing drives here is possible only because SetIDList keeps its own copy, as the first test
    // checks.
    CoTaskMemFree(drives);
    ASSERT_EQ(1, folder.Create(info));
    ASSERT_EQ(1, folder.Save(Path("computer.lnk")));
    CShellLink loaded;
    ASSERT_EQ(1, loaded.Load(Path("computer.lnk")));
    EXPECT_STREQ("", loaded.GetPath());
    EXPECT_EQ(1, loaded.Resolve(nullptr, 0));

    // A link whose target went away. The shell under Wine reports success regardless, so only the
    // path field is checked: resolving does not refresh it.
    CShellLink gone;
    CShellLinkInfo target;
    target.m_sTarget = m_target;
    ASSERT_EQ(1, gone.Create(target));
    ASSERT_EQ(1, gone.Save(Path("gone.lnk")));
    DeleteFileA(m_target);
    CShellLink reloaded;
    ASSERT_EQ(1, reloaded.Load(Path("gone.lnk")));
    int r = reloaded.Resolve(nullptr, 0);
    // Either result is accepted, because the outcome for a vanished target differs by platform.
    EXPECT_TRUE(r == 2 || r == -1) << r;
    EXPECT_STREQ(m_target, reloaded.GetPath());
}

// ResolveEx returns 0 on success and fills both output strings. On a missing file it returns
// nonzero and leaves path as it was.
TEST_F(ShellLinks, ResolveExGivesTheShortTargetAndDescription)
{
    CShellLink link;
    ASSERT_EQ(1, link.Create(FullInfo()));
    ASSERT_EQ(1, link.Save(Path("ex.lnk")));
    CString path = "unset", description = "unset";
    EXPECT_EQ(0, CShellLink::ResolveEx(Path("ex.lnk"), nullptr, path, description));
    char shortTarget[MAX_PATH];
    ASSERT_NE(0u, GetShortPathNameA(m_target, shortTarget, MAX_PATH));
    // Wine gives the long form of the path; either names the target.
    char shortResult[MAX_PATH] = "";
    // Both the expected and the actual paths go through GetShortPathNameA, so a long or a short
    // answer compares equal; the comparison ignores case as the file system does.
    GetShortPathNameA(path, shortResult, MAX_PATH);
    EXPECT_STRCASEEQ(shortTarget, shortResult) << path.GetString();
    EXPECT_EQ(Printable("Descripci\xF3n del acceso"), Printable(description.str()));

    path = "unset";
    EXPECT_NE(0, CShellLink::ResolveEx(Path("missing.lnk"), nullptr, path, description));
    EXPECT_STREQ("unset", path);
}

// An internet shortcut drops arguments both at Create and in SetArguments and has no item ID list.
// Its file is text holding a URL= line, which Load reads back as the path.
TEST_F(ShellLinks, InternetShortcutKeepsItsUrl)
{
    CUrlShellLink url;
    CShellLinkInfo info;
    info.m_sTarget = "http://www.example.com/veltra/";
    info.m_sArguments = "ignored";
    ASSERT_EQ(1, url.Create(info));
    EXPECT_STREQ("", url.GetArguments());
    url.SetArguments("still ignored");
    EXPECT_STREQ("", url.GetArguments());
    EXPECT_EQ(nullptr, url.GetPathIDList());
    ASSERT_EQ(1, url.Save(Path("site.url")));
    std::string text = ReadFileBytes(Path("site.url"));
    EXPECT_NE(std::string::npos, text.find("URL=http://www.example.com/veltra/")) << text;

    CUrlShellLink loaded;
    ASSERT_EQ(1, loaded.Load(Path("site.url")));
    EXPECT_STREQ("http://www.example.com/veltra/", loaded.GetPath());
    // A missing .url file makes Load return 0.
    EXPECT_EQ(0, loaded.Load(Path("missing.url")));
}

TEST_F(ShellLinks, InvokeRunsTheUrlWithItsProtocolHandler)
{
    // A protocol of this test whose handler records how it was started.
    ScratchKey protocol(HKEY_CLASSES_ROOT, "vltprobe");
    WriteString(HKEY_CLASSES_ROOT, "vltprobe", nullptr, "URL:Veltra probe");
    WriteString(HKEY_CLASSES_ROOT, "vltprobe", "URL Protocol", "");
    // The handler's path and %1 are quoted separately, so the URL reaches the probe as one
    // argument even though the program folder may hold spaces.
    WriteString(HKEY_CLASSES_ROOT, "vltprobe\\shell\\open\\command", nullptr,
                "\"" + ProgramDir() + "\\vltinvokeprobe.exe\" \"%1\"");
    CString marker = ProgramDir() + "\\vltinvoked.txt";
    // A marker left by an earlier run is deleted first, so it cannot satisfy the wait below.
    DeleteFileA(marker);

    CUrlShellLink url;
    CShellLinkInfo info;
    info.m_sTarget = "vltprobe://page/42";
    ASSERT_EQ(1, url.Create(info));
    ASSERT_EQ(1, url.Save(Path("probe.url")));
    CUrlShellLink loaded;
    ASSERT_EQ(1, loaded.Load(Path("probe.url")));
    EXPECT_EQ(1, loaded.Invoke(nullptr, IURL_INVOKECOMMAND_FL_USE_DEFAULT_VERB, "open"));
    // The handler runs as a separate process: wait for what it writes.
    std::string started;
    // The unsigned DWORD subtraction stays correct even if the tick counter wraps during the wait.
    // The loop polls for up to 30 seconds and yields the thread between reads, treating an empty
    // read as the handler not having written yet.
    for (DWORD start = GetTickCount(); GetTickCount() - start < 30000;) {
        started = ReadFileBytes(marker);
        if (!started.empty()) break;
        SwitchToThread();
    }
    EXPECT_NE(std::string::npos, started.find("vltprobe://page/42")) << started;
    DeleteFileA(marker);
}
