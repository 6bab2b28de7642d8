// AutoTune's engine on the registry fixture and on junk folders of the test's own: the analysis
// names what is there and changes nothing; the tuning pass reports its stages in order, writes the
// registry backup before it deletes, empties the cleaning targets and writes the report; a pass
// stopped before its fix deletes nothing.
#include "autotune.h"
#include "scan_fixture.h"

#include "fw/clock.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

using namespace vlttest;
using namespace scanfixture;

namespace {

// Serves special-folder lookups from a map instead of the system, so the engine's folders point at
// this test's own junk tree. A code missing from the map returns 0 and leaves the path untouched.
class CTableFolders : public CJunkFolders {
public:
    int GetSpecialFolderPath(std::wstring& path, unsigned int csidl) override
    {
        auto it = paths.find(csidl);
        if (it == paths.end()) return 0;
        // Widens each char into one wchar_t, which suffices for the plain ASCII paths this fixture
        // builds.
        path.assign(it->second.begin(), it->second.end());
        return 1;
    }
    std::map<unsigned int, std::string> paths;
};

// Sends the engine's notifications into the same queue the scanner posts to, so their order is kept.
class CQueueSink : public CAutoTuneSink {
public:
    explicit CQueueSink(HWND window) : m_window(window) {}
    // PostMessageA queues the notification rather than delivering it, so every notification waits
    // until Drain pulls it out in posting order; lParam is always 0.
    void Notify(UINT message, WPARAM stage) override { PostMessageA(m_window, message, stage, 0); }
    HWND ProgressWindow() override { return m_window; }

private:
    HWND m_window;
};

// Compares whole entries exactly, so an indented recommendation line must be looked up with its
// leading spaces.
bool Has(const std::vector<CString>& list, const char* text)
{
    return std::find(list.begin(), list.end(), CString(text)) != list.end();
}

class AutoTuneEngine : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clearing first means that backups, logs or a report left by an earlier run cannot
        // satisfy this test's existence checks.
        Reset();
        ClearCategories();
        SeedCategories();
        SeedCom(HKEY_CLASSES_ROOT, "");
        // A message-only window has no visible surface but still owns a message queue, which is
        // all that the sink and Drain need.
        m_window = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        ASSERT_NE(nullptr, m_window);
        m_root = FreshFolder("autotune-junk");
        // Windows temporary files: the Windows folder's sibling TEMP.
        CreateDirectoryA(m_root + "\\WINDOWS", nullptr);
        CreateDirectoryA(m_root + "\\TEMP", nullptr);
        // This file's 1000 bytes plus the 24 bytes in the subfolder give the 2 files and 1024
        // bytes that the tests expect, which also shows that the count descends into subfolders.
        WriteFileBytes(m_root + "\\TEMP\\a.tmp", std::string(1000, 'a'));
        CreateDirectoryA(m_root + "\\TEMP\\sub", nullptr);
        WriteFileBytes(m_root + "\\TEMP\\sub\\b.tmp", std::string(24, 'b'));
        // Every target folder is created, including ones left empty such as History, so a target
        // is found with zero files rather than as a missing path.
        for (const char* f : {"Recent", "Cookies", "History", "Profile", "Profile\\Local Settings",
                              "Profile\\Local Settings\\Temp", "Profile\\Local Settings\\Temporary Internet Files"})
            CreateDirectoryA(m_root + "\\" + f, nullptr);
        // The six bytes written here are the cookie size that the tests expect.
        WriteFileBytes(m_root + "\\Cookies\\ana@site.txt", "cookie");
        // Only these five codes resolve; any other folder the engine asks for fails through the
        // zero return above.
        m_folders.paths[0x24] = (m_root + "\\WINDOWS").GetString();
        m_folders.paths[8] = (m_root + "\\Recent").GetString();
        m_folders.paths[0x21] = (m_root + "\\Cookies").GetString();
        m_folders.paths[0x22] = (m_root + "\\History").GetString();
        m_folders.paths[0x28] = (m_root + "\\Profile").GetString();
    }
    void TearDown() override
    {
        // The null check covers a SetUp that stopped at the window assertion before a window
        // existed.
        if (m_window) DestroyWindow(m_window);
        RemoveSeededCategories();
        RemoveSeededCom(HKEY_CLASSES_ROOT, "");
        RemoveTree(m_root);
        // Resetting again keeps the backup, logs and report of this test's pass from leaking into
        // the next test.
        Reset();
    }
    static void Reset()
    {
        RemoveTree(ProgramDir() + "\\RegLog");
        RemoveTree(ProgramDir() + "\\BackUp");
        RemoveTree(ProgramDir() + "\\Log");
        RemoveTree(ProgramDir() + "\\FeedbackSystem");
    }
    // The queued notifications as "kind stage": the kind is the message's offset from WM_APP (1
    // AutoTune, 2 scan, 3 fix, 5 cleaning).
    std::vector<std::string> Drain()
    {
        std::vector<std::string> out;
        MSG msg;
        // PM_REMOVE empties the queue, so a second Drain sees only newer messages; messages
        // outside WM_APP+1 to WM_APP+5 are dropped. For example, WM_APP+3 with wParam 2 becomes "3
        // 2".
        while (PeekMessageA(&msg, m_window, 0, 0, PM_REMOVE))
            if (msg.message > WM_APP && msg.message <= WM_APP + 5)
                out.push_back(std::to_string(msg.message - WM_APP) + " " + std::to_string(msg.wParam));
        return out;
    }

    CFakeClock m_clock;
    // Declared after m_clock, so the scope is built after the fake clock and destroyed before it.
    CClockScope m_clockScope{m_clock};
    CMessageBoxes m_boxes;
    CTestScanSystem m_system;
    CTableFolders m_folders;
    HWND m_window = nullptr;
    CString m_root;
};

}  // namespace

TEST_F(AutoTuneEngine, AnalysisNamesTheSeededFindingsAndTheJunkAndChangesNothing)
{
    // With m_folders as the folder source, the analysis can only see the junk tree built in SetUp.
    CAutoTuneEngine engine(&m_system, nullptr, &m_folders);
    CAutoTuneAnalysis a;
    engine.Analyse(a);
    // The done flag is asserted first, so the findings below are never read from an unfinished
    // analysis.
    ASSERT_EQ(1, a.done);
    EXPECT_TRUE(Has(a.findings[SCANCAT_FONTS], "Veltra Gone (TrueType)"));
    EXPECT_FALSE(Has(a.findings[SCANCAT_FONTS], "Veltra Sound (TrueType)"));
    EXPECT_TRUE(Has(a.findings[SCANCAT_START_UP], "VeltraBad"));
    EXPECT_FALSE(Has(a.findings[SCANCAT_START_UP], "VeltraGood"));
    EXPECT_TRUE(Has(a.findings[SCANCAT_ADD_REMOVE], "VeltraBroken"));
    EXPECT_TRUE(Has(a.findings[SCANCAT_FILE_EXT], ".vltorphan"));
    EXPECT_TRUE(Has(a.startUpMissing, "VeltraBad: C:\\Missing\\bad.exe -x"));
    // The startup entry whose executable exists must not be listed as missing, even with its
    // quoted path and arguments.
    EXPECT_FALSE(Has(a.startUpMissing, ("VeltraGood: \"" + PresentExe() + "\" /min").GetString()));
    EXPECT_GT(a.comFindings, 0);

    EXPECT_EQ(JUNKERR_NONE, a.junk[JUNK_WINDOWS_TEMP].error);
    EXPECT_EQ(2u, a.junk[JUNK_WINDOWS_TEMP].files);
    // 1000 plus 24 bytes, which is the whole TEMP tree including the subfolder.
    EXPECT_EQ(1024u, a.junk[JUNK_WINDOWS_TEMP].bytes);
    EXPECT_EQ(1u, a.junk[JUNK_COOKIES].files);
    EXPECT_EQ(6u, a.junk[JUNK_COOKIES].bytes);
    EXPECT_EQ(0u, a.junk[JUNK_HISTORY].files);
    EXPECT_EQ(1, a.memoryKnown);
    EXPECT_GT(a.totalPhys, 0u);

    // The list on the page names them.
    std::vector<CString> lines = AutoTuneRecommendationLines(a);
    EXPECT_TRUE(Has(lines, "    Veltra Gone (TrueType)"));
    EXPECT_TRUE(Has(lines, "    VeltraBroken"));
    EXPECT_TRUE(Has(lines, "    VeltraBad: C:\\Missing\\bad.exe -x"));
    // The 1024 bytes are shown as "1,0 KB" with a decimal comma, while the 6 cookie bytes stay in
    // bytes.
    EXPECT_TRUE(Has(lines, "Archivos temporales de Windows: 2 archivos, 1,0 KB"));
    EXPECT_TRUE(Has(lines, "Cookies: 1 archivos, 6 bytes"));

    // Nothing was deleted, nothing posted, no backup.
    EXPECT_TRUE(ReadRaw(HKEY_LOCAL_MACHINE, kFontsKey, "Veltra Gone (TrueType)").found);
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, (CString(kUninstallKey) + "\\VeltraBroken").GetString()));
    EXPECT_TRUE(FileExists(m_root + "\\TEMP\\sub\\b.tmp"));
    // Analyse is given no sink, so an empty queue shows that it posted nothing.
    EXPECT_TRUE(Drain().empty());
    EXPECT_FALSE(FileExists(ProgramDir() + "\\BackUp"));
}

TEST_F(AutoTuneEngine, TuningPassReportsItsStagesInOrderBacksUpFixesCleansAndWritesTheReport)
{
    CAutoTuneEngine engine(&m_system, nullptr, &m_folders);
    CAutoTuneAnalysis a;
    engine.Analyse(a);
    CQueueSink sink(m_window);
    CAutoTunePass p;
    // Tune works from the analysis just made and writes its backup and report under the program
    // folder.
    engine.Tune(sink, a, p, ProgramDir());

    // The expected order is scan stages 0 to 4, then fix stages 0 to 4, then cleaning stages 0 to
    // 8; no kind-1 message appears in a completed pass.
    const std::vector<std::string> expected = {"2 0", "2 1", "2 2", "2 3", "2 4", "3 0", "3 1", "3 2", "3 3", "3 4",
                                               "5 0", "5 1", "5 2", "5 3", "5 4", "5 5", "5 6", "5 7", "5 8"};
    EXPECT_EQ(expected, Drain());
    ASSERT_EQ(1, p.done);
    EXPECT_EQ(0, p.cancelled);
    ASSERT_TRUE(p.fixed);
    EXPECT_EQ(CRegFixReport::kDone, p.fix.outcome);
    EXPECT_TRUE(p.fix.refused.empty());

    // The registry: found before, gone after, and in the backup.
    EXPECT_GE(p.before[SCANCAT_FONTS], 2);
    EXPECT_GE(p.before[SCANCAT_START_UP], 1);
    EXPECT_EQ(0, p.after[SCANCAT_START_UP]);
    EXPECT_EQ(0, p.after[SCANCAT_ADD_REMOVE]);
    EXPECT_FALSE(ReadRaw(HKEY_LOCAL_MACHINE, kFontsKey, "Veltra Gone (TrueType)").found);
    EXPECT_TRUE(ReadRaw(HKEY_LOCAL_MACHINE, kFontsKey, "Veltra Sound (TrueType)").found);
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, (CString(kUninstallKey) + "\\VeltraBroken").GetString()));
    ASSERT_FALSE(p.fix.backupPath.IsEmpty());
    std::string backup = ReadFileBytes(p.fix.backupPath);
    // Position 0 means the backup begins with the REGEDIT4 header line.
    EXPECT_EQ(0u, backup.find("REGEDIT4\r\n"));
    // The backslashes appear doubled inside the exported value string.
    EXPECT_NE(std::string::npos, backup.find("\"Veltra Gone (TrueType)\"=\"C:\\\\Missing\\\\vltgone.ttf\""));
    // The broken entry's subkey appears in the backup as well, so the deleted key is exported
    // together with its children.
    EXPECT_NE(std::string::npos, backup.find("VeltraBroken\\Extra]"));
    bool fontDeleted = false;
    for (const CString& d : p.fix.deleted) fontDeleted |= d.Find("Veltra Gone (TrueType)") >= 0;
    EXPECT_TRUE(fontDeleted);

    // The cleaning targets: what was there is gone and recorded.
    EXPECT_EQ(2u, p.junk[JUNK_WINDOWS_TEMP].files);
    EXPECT_EQ(1024u, p.junk[JUNK_WINDOWS_TEMP].bytes);
    EXPECT_EQ(1u, p.junk[JUNK_COOKIES].files);
    EXPECT_FALSE(FileExists(m_root + "\\TEMP\\a.tmp"));
    EXPECT_FALSE(FileExists(m_root + "\\Cookies\\ana@site.txt"));
    // Only the folder's contents are removed, including the sub folder's file.
    EXPECT_TRUE(FileExists(m_root + "\\TEMP")) << "the folder itself stays";

    // The report beside the program names the findings, the figures and the backup.
    ASSERT_EQ(ProgramDir() + "\\FeedbackSystem\\results.html", p.reportPath);
    std::string html = ReadFileBytes(p.reportPath);
    // The file must equal, byte for byte, what AutoTuneReportHtml renders for the same analysis
    // and pass.
    EXPECT_EQ(std::string(AutoTuneReportHtml(a, p).GetString()), html);
    EXPECT_NE(std::string::npos, html.find("<li class=\"sub\">Veltra Gone (TrueType)</li>"));
    EXPECT_NE(std::string::npos, html.find("<li class=\"sub\">VeltraBad: C:\\Missing\\bad.exe -x</li>"));
    EXPECT_NE(std::string::npos, html.find(std::string("<li>Copia de seguridad: ") + HtmlEscape(p.fix.backupPath).GetString()));
    EXPECT_NE(std::string::npos, html.find("<li>Archivos temporales de Windows: liberados 2 archivos, 1,0 KB; quedan 0 archivos</li>"));
    // No results.html.tmp may remain beside the finished report.
    EXPECT_FALSE(FileExists(p.reportPath + ".tmp"));
}

TEST_F(AutoTuneEngine, APassStoppedBeforeItsFixDeletesAndCleansNothingAndSaysSo)
{
    CAutoTuneEngine engine(&m_system, nullptr, &m_folders);
    CAutoTuneAnalysis a;
    engine.Analyse(a);
    CQueueSink sink(m_window);
    CStopToken stop;
    // The stop is requested before Tune starts, so it is already set when the pass first checks
    // it.
    stop.Request();
    CAutoTunePass p;
    engine.Tune(sink, a, p, ProgramDir(), &stop);
    EXPECT_EQ(0, p.done);
    EXPECT_EQ(1, p.cancelled);
    EXPECT_FALSE(p.fixed);
    EXPECT_TRUE(ReadRaw(HKEY_LOCAL_MACHINE, kFontsKey, "Veltra Gone (TrueType)").found);
    EXPECT_TRUE(FileExists(m_root + "\\TEMP\\a.tmp"));
    EXPECT_FALSE(FileExists(ProgramDir() + "\\BackUp"));
    std::vector<std::string> stages = Drain();
    // Only the kind-2 messages for stage 0 and stage 4 arrive.
    EXPECT_EQ(std::vector<std::string>({"2 0", "2 4"}), stages) << "no scan stage, no fix and no cleaning stage";
    // A stopped pass still writes the report, and the report states why the pass ended.
    std::string html = ReadFileBytes(ProgramDir() + "\\FeedbackSystem\\results.html");
    EXPECT_NE(std::string::npos, html.find("<li>El ajuste se detuvo al cerrar la ventana.</li>"));
}
