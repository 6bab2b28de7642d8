// The operating-system report: the text of recorded records, a failing user-name call, a failing
// gathering step, and the report made from the running system.
#include <gtest/gtest.h>

#include <windows.h>

#include "system_report.h"

namespace {

// A recorded machine: what each call answered on it.
struct Recorded {
    // Each flag makes the matching recorded call succeed when it is nonzero and fail when it is
    // zero; SetUp restores these defaults, so a test changes only the fields for the failure it
    // wants.
    int browserOk = 1, ipOk = 1, osOk = 1;
    BOOL computerOk = TRUE;
    DWORD displayError = 0;  // 0: the display name is read
    const char* osName = "Microsoft Windows XP Professional ";
    const char* osDetail = "Service Pack 3 (Build 2600)\n";
};
// This is shared by every Rec* function below. Because it is a global, each test must reset it
// (see SetUp) before changing it, or one test's failures would leak into the next.
Recorded g_rec;

// On failure the text is left untouched and only the zero return reports it; the report treats
// this as a failure of the whole gathering.
int RecBrowser(CString& t)
{
    if (g_rec.browserOk) t = "Internet Explorer 6.0 (Build 2900)";
    return g_rec.browserOk;
}
int RecIP(CString& t)
{
    if (g_rec.ipOk) t = "192.168.1.20";
    return g_rec.ipOk;
}
// The name and the detail are handed back separately: the name feeds the "Nombre SO" line and the
// detail feeds the "Versión SO" line.
int RecOS(CString& name, CString& detail)
{
    if (!g_rec.osOk) return 0;
    name = g_rec.osName;
    detail = g_rec.osDetail;
    return 1;
}
// A failure empties the text and reports ERROR_MORE_DATA (234). The report then shows "no
// disponible (error 234)" on its own line instead of stopping.
BOOL RecComputer(CString& t, DWORD* error)
{
    if (!g_rec.computerOk) {
        *error = ERROR_MORE_DATA;
        t.Empty();
        return FALSE;
    }
    t = "OFICINA";
    *error = 0;
    return TRUE;
}
// Only format 3 can fail, and only when displayError is set. Format 2 gives the domain form seen
// on the "Nombre dominio usuario" line, and any other format gives the plain name.
BOOL RecUser(int format, CString& t, DWORD* error)
{
    if (format == 3 && g_rec.displayError) {
        *error = g_rec.displayError;
        t.Empty();
        return FALSE;
    }
    t = format == 2 ? "OFICINA\\ana" : "Ana Pérez";
    *error = 0;
    return TRUE;
}
// This call never fails. Each path carries the number it was asked for, so the expected text shows
// which number each folder line requested and in what order.
int RecFolder(CString& path, unsigned int csidl)
{
    path.Format("C:\\F%u", csidl);
    return 1;
}

// The table is initialised by position, so its entries must follow the order of COSReportSource's
// members.
const COSReportSource kRecorded = {RecBrowser, RecIP, RecOS, RecComputer, RecUser, RecFolder};

// The tab counts differ from label to label, and blank lines split the folders into groups, so the
// text is compared byte for byte.
const char kFolders[] =
    "Dir. Windows:\t\tC:\\F36\r\nDir. System:\t\tC:\\F37\r\nDir. Fonts:\t\tC:\\F20\r\n"
    "Dir. Archivos de Programas:\tC:\\F38\r\n\r\n"
    "Dir. AdminTools:\t\tC:\\F48\r\nDir. Cookies:\t\tC:\\F33\r\nDir. Escritorio:\t\tC:\\F16\r\n"
    "Dir. NetHood:\t\tC:\\F19\r\nDir. Programas:\t\tC:\\F2\r\nDir. Documentos recientes:\tC:\\F8\r\n"
    "Dir. SentTo:\t\tC:\\F9\r\nDir. Menú Inicio:\t\tC:\\F11\r\nDir. Inicio:\t\t\tC:\\F7\r\n"
    "Dir. Plantillas:\t\tC:\\F21\r\n\r\n"
    "Dir. Historial:\t\tC:\\F34\r\nDir. IECache:\t\tC:\\F32\r\nDir. LocalAppData:\t\tC:\\F28\r\n\r\n"
    "Dir. Profile:\t\tC:\\F40\r\nDir. Favoritos:\t\tC:\\F6\r\nDir. Personal:\t\tC:\\F5\r\n"
    "Dir. Mi música:\t\tC:\\F13\r\nDir. Mis imágenes:\t\tC:\\F39\r\n\r\n"
    "Dir. CommAdminTools:\tC:\\F47\r\nDir. CommAppData:\t\tC:\\F35\r\nDir. CommDesktop:\t\tC:\\F25\r\n"
    "Dir. CommDocuments:\tC:\\F46\r\nDir. CommFavorites:\tC:\\F31\r\nDir. CommPrograms:\tC:\\F23\r\n"
    "Dir. CommStartMenu:\tC:\\F22\r\nDir. CommStartUp:\t\tC:\\F24\r\nDir. CommTemplates:\tC:\\F45\r\n\r\n";

class SystemReport : public ::testing::Test {
protected:
    void SetUp() override { g_rec = Recorded(); }
};

TEST_F(SystemReport, RecordedMachineGivesTheWholeText)
{
    COSReportRecord rec;
    CString reason;
    ASSERT_TRUE(GatherOSReport(rec, reason, kRecorded));
    const std::string expected = std::string(
        "Nombre SO:\t\tMicrosoft Windows XP Professional\r\n"
        "Versión SO:\t\tService Pack 3 (Build 2600)\r\n"
        "Nombre ordenador:\t\tOFICINA\r\n"
        "Nombre dominio usuario:\tOFICINA\\ana\r\n"
        "Nombre pantalla usuario:\tAna Pérez\r\n\r\n"
        "Internet Explorer:\t\tInternet Explorer 6.0 (Build 2900)\r\n"
        "Dirección IP:\t\t192.168.1.20\r\n\r\n") + kFolders;
    // Gathering and writing are separate steps: the record filled from kRecorded is turned into
    // text without touching the running system. The name's trailing blank and the detail's
    // trailing newline are both gone from the lines.
    EXPECT_EQ(expected, std::string(WriteOSReport(rec)));
}

// A system without a service pack: its detail starts with the blank before "(Build", which the
// report's line leaves out.
TEST_F(SystemReport, SystemWithoutServicePackShowsItsBuildAlone)
{
    g_rec.osName = "Microsoft Windows 10 Pro 64 bits ";
    // The leading blank and the trailing newline are both dropped, giving "(Build 19045)".
    g_rec.osDetail = " (Build 19045)\n";
    COSReportRecord rec;
    CString reason;
    ASSERT_TRUE(GatherOSReport(rec, reason, kRecorded));
    const std::string text(WriteOSReport(rec));
    EXPECT_EQ(0u, text.find("Nombre SO:\t\tMicrosoft Windows 10 Pro 64 bits\r\n"
                            "Versión SO:\t\t(Build 19045)\r\n"
                            "Nombre ordenador:\t\tOFICINA\r\n"))
        << text;
}

// A user-name call that fails (Wine answers NameDisplay with 1332) shows why on its own line; the
// other lines are as before.
TEST_F(SystemReport, FailingUserNameCallSaysWhy)
{
    // The two non-fatal failures are set together, and gathering still returns true. Each failure
    // is kept in the record and written on its own line, while every other line stays the same.
    g_rec.displayError = 1332;
    g_rec.computerOk = FALSE;
    COSReportRecord rec;
    CString reason;
    ASSERT_TRUE(GatherOSReport(rec, reason, kRecorded));
    EXPECT_FALSE(rec.userDisplay.bRead);
    EXPECT_EQ(1332u, rec.userDisplay.dwError);
    const std::string expected = std::string(
        "Nombre SO:\t\tMicrosoft Windows XP Professional\r\n"
        "Versión SO:\t\tService Pack 3 (Build 2600)\r\n"
        "Nombre ordenador:\t\tno disponible (error 234)\r\n"
        "Nombre dominio usuario:\tOFICINA\\ana\r\n"
        "Nombre pantalla usuario:\tno disponible (error 1332)\r\n\r\n"
        "Internet Explorer:\t\tInternet Explorer 6.0 (Build 2900)\r\n"
        "Dirección IP:\t\t192.168.1.20\r\n\r\n") + kFolders;
    EXPECT_EQ(expected, std::string(WriteOSReport(rec)));
}

struct FailingStep {
    const char* name;
    void (*set)(Recorded&);
    const char* reason;
};

TEST_F(SystemReport, BrowserIpOrOsFailureGivesNoReport)
{
    const FailingStep steps[] = {
        {"browser", [](Recorded& r) { r.browserOk = 0; }, "no se pudo leer la versión de Internet Explorer"},
        {"ip", [](Recorded& r) { r.ipOk = 0; }, "no se pudo iniciar la biblioteca de sockets para leer la dirección IP"},
        {"os", [](Recorded& r) { r.osOk = 0; }, "no se pudo leer la versión del sistema operativo"},
    };
    // Resetting the record before each step means exactly one call fails per case, so the reason
    // checked belongs to that step alone.
    for (const FailingStep& s : steps) {
        g_rec = Recorded();
        s.set(g_rec);
        COSReportRecord rec;
        CString reason;
        EXPECT_FALSE(GatherOSReport(rec, reason, kRecorded)) << s.name;
        EXPECT_STREQ(s.reason, reason) << s.name;
    }
}

// The report of the running system: every line is there and every folder resolved.
TEST_F(SystemReport, RunningSystemGivesAReport)
{
    CString text, reason;
    ASSERT_TRUE(SystemReportText(text, reason)) << static_cast<const char*>(reason);
    const std::string t(text);
    EXPECT_EQ(0u, t.find("Nombre SO:\t\tMicrosoft Windows"));
    EXPECT_NE(std::string::npos, t.find("\r\nDir. CommTemplates:\t"));
    // This guards against a Windows folder line with an empty path.
    EXPECT_EQ(std::string::npos, t.find("Dir. Windows:\t\t\r\n"));
    char windir[MAX_PATH];
    ::GetWindowsDirectoryA(windir, MAX_PATH);
    // The line must hold exactly what GetWindowsDirectoryA returns.
    EXPECT_NE(std::string::npos, t.find(std::string("Dir. Windows:\t\t") + windir + "\r\n"));
}

}  // namespace
