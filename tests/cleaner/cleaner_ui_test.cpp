// The junk cleaner page in the real program under Xvfb: Maintenance, then the cleaner item; ticking
// a target shows what it holds, "Borrar" cleans it with the progress texts and reports what went
// and what stayed; the window closes in the middle of a run without a crash. The page is saved as
// C:\Veltra\artifacts\cleaner.bmp (kept under build/artifacts/).
#include "resource.h"
#include "test_support.h"
#include "ui_driver.h"

#include <gtest/gtest.h>
#include <shlobj.h>
#include <string>

using namespace vlttest;

namespace {

// Gives every wait a 20-second default; the slower steps, starting the program and finding the
// page, pass 30000 ms instead.
template <class Pred>
bool WaitFor(Pred pred, DWORD timeoutMs = 20000) { return PollUntil(pred, timeoutMs); }

void Make(const CString& folder) { SHCreateDirectoryExA(nullptr, folder, nullptr); }

class CleanerPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        char windows[MAX_PATH] = {}, profile[MAX_PATH] = {};
        SHGetSpecialFolderPathA(nullptr, windows, CSIDL_WINDOWS, FALSE);
        SHGetSpecialFolderPathA(nullptr, profile, CSIDL_PROFILE, FALSE);
        CString w(windows);
        // The Windows temp folder sits beside the Windows folder: for "C:\WINDOWS" the last
        // backslash is at index 2, Left(3) gives "C:\", and the result is "C:\TEMP".
        m_winTemp = w.Left(w.ReverseFind('\\') + 1) + "TEMP";
        m_localTemp = CString(profile) + "\\Local Settings\\Temp";
        // Each folder is emptied, then gets one.tmp of 10 bytes and cache\two.dat of 200 bytes,
        // which is the "2 archivos, 1 carpetas, 210 bytes" the preview lines expect.
        for (const CString& f : {m_winTemp, m_localTemp}) {
            RemoveTree(f);
            Make(f + "\\cache");
            WriteFileBytes(f + "\\one.tmp", std::string(10, 'a'));
            WriteFileBytes(f + "\\cache\\two.dat", std::string(200, 'b'));
        }
    }
    void TearDown() override
    {
        RemoveTree(m_winTemp);
        RemoveTree(m_localTemp);
    }

    // Starts the program and opens the cleaner page from the Maintenance topic.
    HWND OpenCleaner(HWND& main)
    {
        if (!m_program.Start()) return nullptr;
        // The predicate stores the handle in main, so the caller gets it back; the wait goes on
        // until the window is also visible.
        WaitFor([&] { return (main = FindWindowA("VLT6_APP", nullptr)) && IsWindowVisible(main); }, 30000);
        if (!main) return nullptr;
        // Opens the Maintenance topic by sending the topic button's command to the main window.
        SendMessageA(main, WM_COMMAND, IDC_BTN_TOPIC_REPORT, 0);
        // The handle returned for kQuery is used as the parent of the cleaner item below.
        HWND title = reinterpret_cast<HWND>(SendMessageA(main, kQuery, 4, 4));
        HWND item = GetDlgItem(title, IDC_REPORT_ITEM_CLEANER);
        // Imitates the STN_CLICKED notification a click on the static item sends, with the item's
        // handle as lParam as a real notification carries it.
        SendMessageA(title, WM_COMMAND, MAKEWPARAM(IDC_REPORT_ITEM_CLEANER, STN_CLICKED), reinterpret_cast<LPARAM>(item));
        HWND page = nullptr;
        // The page is found by what it holds, not by an id: a visible direct child of the main
        // window with a "Borrar" button; if several match, the last one in z-order wins.
        WaitFor([&] {
            for (HWND c = GetWindow(main, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
                if (IsWindowVisible(c) && GetDlgItem(c, IDC_GARBAGE_BTN_CLEAN)) page = c;
            return page != nullptr;
        }, 30000);
        // On a timeout the three handles are logged, so it shows which step of the navigation went
        // wrong.
        if (!page) ADD_FAILURE() << "main " << main << " title " << title << " item " << item;
        return page;
    }

    CString m_winTemp, m_localTemp;
    ChildProgram m_program;
};

TEST_F(CleanerPage, TickPreviewCleanAndReport)
{
    HWND main = nullptr;
    HWND page = OpenCleaner(main);
    ASSERT_NE(nullptr, page);
    HWND clean = GetDlgItem(page, IDC_GARBAGE_BTN_CLEAN);
    HWND report = GetDlgItem(page, IDC_GARBAGE_REPORT);
    HWND status = GetDlgItem(page, IDC_GARBAGE_STATUS);
    // With no box ticked "Borrar" starts disabled, and the status line stays hidden until a run
    // begins.
    EXPECT_FALSE(IsWindowEnabled(clean)) << "nothing ticked";
    EXPECT_FALSE(IsWindowVisible(status));
    const UINT boxes[] = {IDC_GARBAGE_CHK_RECYCLE, IDC_GARBAGE_CHK_RECENT, IDC_GARBAGE_CHK_HISTORY,
                          IDC_GARBAGE_CHK_INTERNET, IDC_GARBAGE_CHK_WINTEMP, IDC_GARBAGE_CHK_COOKIES,
                          IDC_GARBAGE_CHK_LOCALTEMP};
    for (UINT id : boxes) {
        ASSERT_NE(nullptr, GetDlgItem(page, static_cast<int>(id))) << id;
        EXPECT_EQ(BST_UNCHECKED, SendMessageA(GetDlgItem(page, static_cast<int>(id)), BM_GETCHECK, 0, 0)) << id;
    }
    EXPECT_EQ("ARCHIVOS TEMPORALES DE WINDOWS: Los programas a veces almacenan informaci\xF3n temporal en una carpeta "
              "temporal antes de que un programa se cierre. Normalmente esta informaci\xF3n se borra.",
              Text(GetDlgItem(page, IDC_GARBAGE_LBL_WINTEMP)));

    // Ticking Windows temporary files and local temporary files: the preview of both.
    SendMessageA(GetDlgItem(page, IDC_GARBAGE_CHK_WINTEMP), BM_CLICK, 0, 0);
    EXPECT_TRUE(IsWindowEnabled(clean));
    SendMessageA(GetDlgItem(page, IDC_GARBAGE_CHK_LOCALTEMP), BM_CLICK, 0, 0);
    // Target 2 is Windows temp and target 6 local temp; both lines show the counts SetUp wrote and
    // end with the folder SetUp built.
    const std::string previewWin = "2 Archivos temporales de Windows: 2 archivos, 1 carpetas, 210 bytes en " +
                                   std::string(m_winTemp.GetString());
    const std::string previewLocal = "6 Archivos temporales locales: 2 archivos, 1 carpetas, 210 bytes en " +
                                     std::string(m_localTemp.GetString());
    // The preview is filled in after the click, not inside it, so the report is polled until both
    // lines appear.
    EXPECT_TRUE(WaitFor([&] {
        std::string t = Text(report);
        return t.find(previewWin) != std::string::npos && t.find(previewLocal) != std::string::npos;
    })) << Text(report);
    EXPECT_TRUE(FileExists(m_winTemp + "\\one.tmp")) << "the preview deletes nothing";

    // Unticking both disables "Borrar" again; ticking one enables it.
    SendMessageA(GetDlgItem(page, IDC_GARBAGE_CHK_WINTEMP), BM_CLICK, 0, 0);
    SendMessageA(GetDlgItem(page, IDC_GARBAGE_CHK_LOCALTEMP), BM_CLICK, 0, 0);
    EXPECT_FALSE(IsWindowEnabled(clean));
    SendMessageA(GetDlgItem(page, IDC_GARBAGE_CHK_WINTEMP), BM_CLICK, 0, 0);
    EXPECT_TRUE(IsWindowEnabled(clean));
    EXPECT_TRUE(WaitFor([&] { return Text(report).find(previewWin) != std::string::npos; }));

    // A file in use stays and is named with its reason.
    CString held = m_winTemp + "\\cache\\held.log";
    WriteFileBytes(held, "busy");
    HANDLE h = CreateFileA(held, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    SendMessageA(clean, BM_CLICK, 0, 0);
    // The status line appears only once the run has begun, and "Borrar" stays disabled until it
    // ends.
    EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(status) != 0; }));
    EXPECT_FALSE(IsWindowEnabled(clean)) << "no second run while one goes on";
    EXPECT_TRUE(WaitFor([&] { return Text(status) == "Limpiando los archivos temporales de Windows ..."; }))
        << Text(status);
    EXPECT_TRUE(WaitFor([&] { return Text(status) == "La limpieza de la papelera ha finalizado."; })) << Text(status);
    EXPECT_TRUE(WaitFor([&] { return IsWindowEnabled(clean) != 0; }));
    // The held file keeps cache from going, so 0 folders are removed; only one.tmp and two.dat go
    // (10 + 200 = 210 bytes), and held.log stays with its 4 bytes of "busy".
    const std::string expected =
        "Resultado de la limpieza:\r\n"
        "2 Archivos temporales de Windows: borrados 2 archivos, 0 carpetas, 210 bytes; quedan 1 archivos, 4 bytes\r\n"
        "2   no borrado: " + std::string(held.GetString()) + " (en uso por otro programa)\r\n"
        "Total: 2 archivos, 210 bytes";
    EXPECT_EQ(expected, Text(report));
    // The handle stays open until the report is checked, so the file is in use for the whole run.
    CloseHandle(h);
    EXPECT_FALSE(FileExists(m_winTemp + "\\one.tmp"));
    EXPECT_TRUE(FileExists(m_localTemp + "\\one.tmp")) << "an unticked target is left alone";
    // The picture once the page has painted its report.
    RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Sleep(1000);
    SaveWindow(main, ArtifactsFolder() + "\\cleaner.bmp");

    // Posting returns at once; WaitExit then waits for the process to end and reads its exit code,
    // which must be 0.
    PostMessageA(main, WM_COMMAND, IDC_BTN_CLOSE, 0);
    DWORD code = 99;
    ASSERT_TRUE(m_program.WaitExit(30000, &code));
    EXPECT_EQ(0u, code);
}

// The user's shell folders send Cookies to the profile folder: the page's preview and its result
// name the profile, and nothing of the profile goes.
TEST_F(CleanerPage, AGuardedTargetIsRefusedAndNamedOnThePage)
{
    const char* const shellFolders = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
    SavedValue saved(HKEY_CURRENT_USER, shellFolders, "Cookies");
    // The value is 13 characters plus the terminating null, 14 bytes; REG_EXPAND_SZ has
    // %USERPROFILE% expanded to the profile folder, so Cookies (target 4) points at the profile
    // itself.
    WriteRaw(HKEY_CURRENT_USER, shellFolders, "Cookies", REG_EXPAND_SZ, "%USERPROFILE%", 14);
    char profile[MAX_PATH] = {};
    SHGetSpecialFolderPathA(nullptr, profile, CSIDL_PROFILE, FALSE);
    // A file in the profile shows afterwards that the refused target removed nothing.
    const CString keep = CString(profile) + "\\veltra-keep.txt";
    WriteFileBytes(keep, "profile file");
    // The literal is split after \xED so the following 'a' is not read as part of the hex escape.
    const std::string refused = std::string("4 Cookies: la carpeta ") + profile + " no se vac\xED" "a porque es o contiene el perfil "
                                "de un usuario (" + profile + ")";

    HWND main = nullptr;
    HWND page = OpenCleaner(main);
    ASSERT_NE(nullptr, page);
    HWND report = GetDlgItem(page, IDC_GARBAGE_REPORT);
    HWND status = GetDlgItem(page, IDC_GARBAGE_STATUS);
    SendMessageA(GetDlgItem(page, IDC_GARBAGE_CHK_COOKIES), BM_CLICK, 0, 0);
    // The refusal already shows in the preview, before "Borrar" is clicked.
    EXPECT_TRUE(WaitFor([&] { return Text(report).find(refused) != std::string::npos; })) << Text(report);
    SendMessageA(GetDlgItem(page, IDC_GARBAGE_BTN_CLEAN), BM_CLICK, 0, 0);
    EXPECT_TRUE(WaitFor([&] { return Text(status) == "La limpieza de la papelera ha finalizado."; })) << Text(status);
    // The exact comparison waits until the report has been replaced by the result, which begins
    // with "Resultado de la limpieza:".
    EXPECT_TRUE(WaitFor([&] { return Text(report).find("Resultado de la limpieza:") == 0; })) << Text(report);
    EXPECT_EQ("Resultado de la limpieza:\r\n" + refused + "\r\nTotal: 0 archivos, 0 bytes", Text(report));
    EXPECT_EQ("profile file", ReadFileBytes(keep));
    DeleteFileA(keep);

    PostMessageA(main, WM_COMMAND, IDC_BTN_CLOSE, 0);
    DWORD code = 99;
    ASSERT_TRUE(m_program.WaitExit(30000, &code));
    EXPECT_EQ(0u, code);
}

TEST_F(CleanerPage, ClosingTheWindowInTheMiddleOfARunEndsTheProgramCleanly)
{
    // Enough files that the run is still on its way when the window closes.
    for (int i = 0; i < 300; ++i) {
        CString name;
        name.Format("%s\\cache\\f%03d.tmp", m_localTemp.GetString(), i);
        WriteFileBytes(name, "x");
    }
    HWND main = nullptr;
    HWND page = OpenCleaner(main);
    ASSERT_NE(nullptr, page);
    // Windows temp (2) is cleaned before local temp (6), so a close early in the run leaves the
    // local files in place.
    SendMessageA(GetDlgItem(page, IDC_GARBAGE_CHK_WINTEMP), BM_CLICK, 0, 0);
    SendMessageA(GetDlgItem(page, IDC_GARBAGE_CHK_LOCALTEMP), BM_CLICK, 0, 0);
    SendMessageA(GetDlgItem(page, IDC_GARBAGE_BTN_CLEAN), BM_CLICK, 0, 0);
    HWND status = GetDlgItem(page, IDC_GARBAGE_STATUS);
    ASSERT_TRUE(WaitFor([&] { return Text(status) == "Se ha iniciado la limpieza de la papelera ..."; }))
        << Text(status);
    PostMessageA(main, WM_COMMAND, IDC_BTN_CLOSE, 0);
    DWORD code = 99;
    ASSERT_TRUE(m_program.WaitExit(30000, &code)) << "the program did not end";
    EXPECT_EQ(0u, code);
    // The last file surviving shows that the run ended early instead of finishing before the
    // program exited.
    EXPECT_TRUE(FileExists(m_localTemp + "\\cache\\f299.tmp")) << "the run stopped before the local files";
}

}  // namespace
