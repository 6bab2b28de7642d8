// Folders no cleaning empties, against Wine's own registry and shell: the user's shell folders
// (User Shell Folders) send Cookies to the profile folder and Recent to Documents. The cleaner and
// vltclean refuse both targets, name the folder each one is, and leave every file of the profile
// and of Documents where it was.
#include "junk_cleaner.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <shlobj.h>
#include <string>

using namespace vlttest;

namespace {

// The per-user shell folder key in HKEY_CURRENT_USER; the shell resolves Cookies and Recent
// through it, so the fixture redirects both targets by writing here.
const char* const kShellFolders = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";

// Stored as REG_EXPAND_SZ so a value such as %USERPROFILE% stays unexpanded in the registry; the
// byte length counts the terminating zero, hence strlen plus one.
void SetShellFolder(const char* name, const char* value)
{
    WriteRaw(HKEY_CURRENT_USER, kShellFolders, name, REG_EXPAND_SZ, value, static_cast<DWORD>(strlen(value) + 1));
}

CString ShellFolder(int csidl)
{
    // Starts empty, so a failed lookup returns an empty string that SetUp's assertions catch
    // before any path is built from it.
    char path[MAX_PATH] = "";
    SHGetSpecialFolderPathA(nullptr, path, csidl, FALSE);
    return path;
}

class JunkGuardShell : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_profile = ShellFolder(CSIDL_PROFILE);
        m_documents = ShellFolder(CSIDL_PERSONAL);
        ASSERT_FALSE(m_profile.IsEmpty());
        ASSERT_FALSE(m_documents.IsEmpty());
        WriteFileBytes(m_profile + "\\veltra-keep.txt", "profile file");
        WriteFileBytes(m_documents + "\\carta.txt", "querida ana");
        CreateDirectoryA(m_documents + "\\Fotos", nullptr);
        WriteFileBytes(m_documents + "\\Fotos\\playa.jpg", "jpeg bytes");
        // Written unexpanded, so Cookies reaches the profile folder only through the shell's
        // expansion of the REG_EXPAND_SZ value.
        SetShellFolder("Cookies", "%USERPROFILE%");
        SetShellFolder("Recent", m_documents);
    }
    void TearDown() override
    {
        DeleteFileA(m_profile + "\\veltra-keep.txt");
        DeleteFileA(m_documents + "\\carta.txt");
        DeleteFileA(m_documents + "\\Fotos\\playa.jpg");
        // The subfolder goes after its file because RemoveDirectoryA removes only an empty folder.
        RemoveDirectoryA(m_documents + "\\Fotos");
    }
    void ExpectAllKept()
    {
        EXPECT_EQ("profile file", ReadFileBytes(m_profile + "\\veltra-keep.txt"));
        EXPECT_EQ("querida ana", ReadFileBytes(m_documents + "\\carta.txt"));
        EXPECT_EQ("jpeg bytes", ReadFileBytes(m_documents + "\\Fotos\\playa.jpg"));
    }

    // Members are constructed before SetUp runs, so these are created while Cookies and Recent
    // still hold the values they had before the test.
    SavedValue m_cookies{HKEY_CURRENT_USER, kShellFolders, "Cookies"};
    SavedValue m_recent{HKEY_CURRENT_USER, kShellFolders, "Recent"};
    CString m_profile, m_documents;
};

TEST_F(JunkGuardShell, TheShellSendsTheTargetsWhereTheUserSaid)
{
    EXPECT_EQ(m_profile, ShellFolder(CSIDL_COOKIES));
    EXPECT_EQ(m_documents, ShellFolder(CSIDL_RECENT));
}

TEST_F(JunkGuardShell, TheCleanerRefusesTheProfileAndDocumentsAndNamesThem)
{
    CJunkCleaner cleaner;
    CJunkTargetReport preview, cookies, recent;
    // The preview and the real clean of Cookies are both refused; the returned count and the
    // report's file count stay zero.
    EXPECT_EQ(0, cleaner.MeasureTarget(JUNK_COOKIES, preview));
    EXPECT_EQ(0, cleaner.CleanTarget(JUNK_COOKIES, cookies));
    EXPECT_EQ(0, cleaner.CleanTarget(JUNK_RECENT_DOCUMENTS, recent));
    for (const CJunkTargetReport* r : {&preview, &cookies}) {
        EXPECT_EQ(JUNKERR_GUARDED, r->error);
        EXPECT_EQ(JUNKGUARD_PROFILE, r->guarded.kind);
        EXPECT_EQ(0u, r->files);
    }
    EXPECT_EQ(JUNKERR_GUARDED, recent.error);
    EXPECT_EQ(JUNKGUARD_DOCUMENTS, recent.guarded.kind);
    // Direct calls are refused too: emptying Documents deletes nothing, and deleting the profile
    // tree fails with ERROR_ACCESS_DENIED.
    EXPECT_EQ(0, cleaner.DeleteFolderContents(m_documents));
    EXPECT_EQ(int(ERROR_ACCESS_DENIED), cleaner.DeleteFolderTree(m_profile));
    ExpectAllKept();
    // The targets inside the profile are still cleaned.
    CJunkTargetReport local;
    // SHCreateDirectoryExA also creates the missing Local Settings level. The guard refuses the
    // profile folder itself but not the folders under it, so this temp file is the one file
    // cleaned.
    SHCreateDirectoryExA(nullptr, m_profile + "\\Local Settings\\Temp", nullptr);
    WriteFileBytes(m_profile + "\\Local Settings\\Temp\\junk.tmp", "junk");
    EXPECT_EQ(1, cleaner.CleanTarget(JUNK_LOCAL_TEMP, local));
    EXPECT_EQ(1u, local.files);
    ExpectAllKept();
}

TEST_F(JunkGuardShell, VltcleanNamesTheRefusedFoldersAndDeletesNothing)
{
    std::string out;
    // Exit code 1 when a target is refused; each refused target prints one line naming its folder
    // and the protected folder it is or contains.
    EXPECT_EQ(1, RunProcess(ProgramDir() + "\\vltclean.exe --clean 3 4", &out));
    const std::string p = m_profile.GetString(), d = m_documents.GetString();
    // The literal is split after the escape because a hex escape takes every hex digit that
    // follows, and the next letter would otherwise join it.
    EXPECT_EQ("3 Documentos recientes: la carpeta " + d + " no se vac\xED" "a porque es o contiene la carpeta de documentos (" +
                  d + ")\r\n"
                  "4 Cookies: la carpeta " + p + " no se vac\xED" "a porque es o contiene el perfil de un usuario (" + p + ")\r\n",
              out);
    ExpectAllKept();
    EXPECT_EQ(1, RunProcess(ProgramDir() + "\\vltclean.exe 4", &out));
    EXPECT_EQ("4 Cookies: la carpeta " + p + " no se vac\xED" "a porque es o contiene el perfil de un usuario (" + p + ")\r\n",
              out);
}

// A profile whose name the ANSI code page cannot hold: its 8-bit form is another name ('?' or the
// nearest letter, which may be another user's folder); the wide one is the folder itself.
TEST_F(JunkGuardShell, AFolderNameOutsideTheAnsiCodePageIsLookedUpWide)
{
    // The two names differ only in the first letter, so a narrow lookup that maps it to L lands in
    // the other folder.
    const std::wstring own = L"C:\\users\\\x0141ukasz\\Cookies";
    const std::wstring other = L"C:\\users\\Lukasz\\Cookies";
    for (const std::wstring& f : {own, other}) {
        CreateDirectoryW(f.substr(0, f.rfind(L'\\')).c_str(), nullptr);
        CreateDirectoryW(f.c_str(), nullptr);
        HANDLE h = CreateFileW((f + L"\\cookie.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, h);
        CloseHandle(h);
    }
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, kShellFolders, 0, KEY_SET_VALUE, &key));
    // Written with the wide API because the name cannot pass through an 8-bit value; the size is
    // in bytes and counts the terminating zero.
    RegSetValueExW(key, L"Cookies", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(own.c_str()),
                   static_cast<DWORD>((own.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);

    CJunkCleaner cleaner;
    std::wstring target;
    ASSERT_TRUE(cleaner.TargetFolder(JUNK_COOKIES, target));
    EXPECT_TRUE(target == own) << "the wide lookup gave another folder";
    CJunkTargetReport r;
    EXPECT_EQ(1, cleaner.CleanTarget(JUNK_COOKIES, r));
    EXPECT_EQ(1u, r.files);
    // The own cookie is gone and the other folder's cookie remains, so the clean took the wide
    // path.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW((own + L"\\cookie.txt").c_str()));
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW((other + L"\\cookie.txt").c_str())) << "another user's folder";
    for (const std::wstring& f : {own, other}) {
        DeleteFileW((f + L"\\cookie.txt").c_str());
        RemoveDirectoryW(f.c_str());
        RemoveDirectoryW(f.substr(0, f.rfind(L'\\')).c_str());
    }
}

}  // namespace
