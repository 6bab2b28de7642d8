// AutoTune's decisions as plain functions: the date kept as "Previous Auto Tune", the
// recommendation list of the analysis, the lines of the tuning pass, the HTML report with every
// machine text escaped, and the benchmark page's text form of that report.
#include "autotune.h"
#include "benchmark_page.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Copies each CString's text in order into a std::string vector, so a whole list compares with one
// EXPECT_EQ and a failure prints both lists readably.
std::vector<std::string> Strings(const std::vector<CString>& lines)
{
    std::vector<std::string> out;
    for (const CString& l : lines) out.push_back(l.GetString());
    return out;
}

// Sets only year, month and day and leaves every other field zero, so the date text tested below
// can rest on these three fields alone.
SYSTEMTIME Date(WORD year, WORD month, WORD day)
{
    SYSTEMTIME st{};
    st.wYear = year;
    st.wMonth = month;
    st.wDay = day;
    return st;
}

// One finding each for fonts and start-up, plus a missing start-up entry holding quotes, an
// ampersand and angle brackets, so the report tests can check escaping on text from the machine.
CAutoTuneAnalysis SampleAnalysis()
{
    CAutoTuneAnalysis a;
    a.done = 1;
    a.findings[SCANCAT_FONTS] = {"Veltra Gone (TrueType)"};
    a.findings[SCANCAT_START_UP] = {"VeltraBad"};
    a.startUpMissing = {"VeltraBad: \"C:\\Program Files\\Gone & Co\\gone.exe\" <run>"};
    a.comFindings = 2;
    // Each junk slot carries its own target number; the expected lines show target 1 as the
    // recycle bin, 2 as Windows temporary files and 6 as local temporary files.
    for (int t = 1; t <= kJunkTargetCount; ++t) a.junk[t].target = t;
    a.junk[1].files = 3;
    // 1536 bytes is 1536 / 1024 = 1.5 KB, printed with a decimal comma as "1,5 KB".
    a.junk[1].bytes = 1536;
    // An error slot prints its folder and "no existe" instead of file and byte counts.
    a.junk[2].error = JUNKERR_MISSING;
    a.junk[2].folder = "C:\\TEMP";
    a.junk[6].files = 12;
    // 3 MB plus 524288 bytes (half a MB) is printed as "3,5 MB".
    a.junk[6].bytes = 3 * 1048576 + 524288;
    a.memoryKnown = 1;
    a.totalPhys = 512ull * 1048576;
    // The extra 1000 bytes do not change the shown "200 MB".
    a.availPhys = 200ull * 1048576 + 1000;
    return a;
}

}  // namespace

// Month and day are padded to two digits and the year is not, so year 999 gives "1031999", seven
// characters.
TEST(AutoTuneDate, MonthAndDayWithTwoDigitsThenTheFullYear)
{
    struct Row {
        WORD year, month, day;
        const char* text;
    } rows[] = {
        {2008, 3, 5, "03052008"},
        {2008, 12, 1, "12012008"},
        {2009, 1, 9, "01092009"},
        {2026, 12, 31, "12312026"},
        {999, 10, 31, "1031999"},
    };
    for (const Row& r : rows) EXPECT_STREQ(r.text, AutoTuneDateText(Date(r.year, r.month, r.day)).GetString());
}

TEST(AutoTuneAnalysisList, NamesEachCategoryWithItsFindingsTheJunkAndTheMemory)
{
    // Each category line is followed by its findings indented four spaces. After them come the
    // missing start-up entries, the COM count, one line per junk target in target order, and
    // memory last.
    std::vector<std::string> expected = {
        "Faltan fuentes del sistema: 1",
        "    Veltra Gone (TrueType)",
        "Faltan archivos de ayuda: 0",
        "Faltan archivos Dll: 0",
        "Falta añadir o quitar programas: 0",
        "Error en programa de inicio: 1",
        "    VeltraBad",
        "Extensión de archivo desconocida: 0",
        "Faltan accesos directos en el escritorio: 0",
        "Faltan programas en el menú de inicio: 0",
        "Programas de inicio que ya no existen: 1",
        "    VeltraBad: \"C:\\Program Files\\Gone & Co\\gone.exe\" <run>",
        "Registros COM rotos (solo se anotan): 2",
        "Papelera de reciclaje: 3 archivos, 1,5 KB",
        "Archivos temporales de Windows: la carpeta C:\\TEMP no existe",
        "Documentos recientes: 0 archivos, 0 bytes",
        "Cookies: 0 archivos, 0 bytes",
        "Historial: 0 archivos, 0 bytes",
        "Archivos temporales locales: 12 archivos, 3,5 MB",
        "Archivos temporales de Internet: 0 archivos, 0 bytes",
        "Memoria física libre: 200 MB de 512 MB",
    };
    EXPECT_EQ(expected, Strings(AutoTuneRecommendationLines(SampleAnalysis())));

    // Without a memory reading, only the last line changes to the unreadable form.
    CAutoTuneAnalysis unknown = SampleAnalysis();
    unknown.memoryKnown = 0;
    EXPECT_EQ("Memoria física libre: no se puede leer", Strings(AutoTuneRecommendationLines(unknown)).back());
}

TEST(AutoTunePassList, BeforeAndAfterTheBackupWhatWentAndWhatTheCleaningFreed)
{
    CAutoTunePass p;
    p.done = 1;
    p.before[SCANCAT_FONTS] = 2;
    p.before[SCANCAT_START_UP] = 1;
    p.after[SCANCAT_START_UP] = 1;
    p.fixed = true;
    p.fix.backupPath = "C:\\Veltra\\BackUp\\RegFix 2008-03-05.reg";
    p.fix.deleted = {"[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts] \"Veltra Gone\""};
    // A code the system has no text for, so the line does not depend on the system's wording.
    p.fix.refused = {CRegFixRefusal{"[HKEY_CURRENT_USER\\Software\\Denied] \"Run\"", 0x20000077}};
    // A key with no exact backup is listed as kept rather than deleted.
    p.fix.kept = {"[HKEY_CURRENT_USER\\Software\\Locked]"};
    p.junk[1].target = 1;
    p.junk[1].files = 3;
    p.junk[1].bytes = 1536;
    p.junk[1].leftFiles = 1;
    p.memoryKnown = 1;
    p.availPhysBefore = 100ull * 1048576;
    p.availPhysAfter = 150ull * 1048576;
    // Every category shows before and after counts, even the zero ones. Then come the backup path,
    // each deleted entry indented, the deleted count, refusals, kept keys, junk freed with files
    // left, and memory.
    std::vector<std::string> expected = {
        "Faltan fuentes del sistema: 2 antes, 0 después",
        "Faltan archivos de ayuda: 0 antes, 0 después",
        "Faltan archivos Dll: 0 antes, 0 después",
        "Falta añadir o quitar programas: 0 antes, 0 después",
        "Error en programa de inicio: 1 antes, 1 después",
        "Extensión de archivo desconocida: 0 antes, 0 después",
        "Faltan accesos directos en el escritorio: 0 antes, 0 después",
        "Faltan programas en el menú de inicio: 0 antes, 0 después",
        "Copia de seguridad: C:\\Veltra\\BackUp\\RegFix 2008-03-05.reg",
        "    Eliminado: [HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts] \"Veltra Gone\"",
        "Elementos eliminados: 1",
        "No se ha podido eliminar (el sistema lo impide): [HKEY_CURRENT_USER\\Software\\Denied] \"Run\" (error 536871031: error 536871031)",
        "No se ha eliminado (sin copia de seguridad exacta): [HKEY_CURRENT_USER\\Software\\Locked]",
        "Papelera de reciclaje: liberados 3 archivos, 1,5 KB; quedan 1 archivos",
        "Memoria física libre: 100 MB antes, 150 MB después",
    };
    EXPECT_EQ(expected, Strings(AutoTunePassLines(p)));

    // A backup that could not be written, and a pass stopped by the window's closing.
    CAutoTunePass failed;
    failed.fixed = true;
    failed.fix.outcome = CRegFixReport::kBackupFailed;
    failed.cancelled = 1;
    std::vector<std::string> lines = Strings(AutoTunePassLines(failed));
    // The cancelled notice comes before everything else.
    EXPECT_EQ("El ajuste se detuvo al cerrar la ventana.", lines.front());
    // Index 9 is the notice line plus the eight category lines (1 + 8) and then the first backup
    // line, so a failed backup replaces the backup path with this message.
    EXPECT_EQ("No se puede escribir la copia de seguridad del registro. No se ha borrado nada.", lines[9]);
    CAutoTunePass nothing;
    nothing.done = 1;
    nothing.fixed = true;
    // Without the cancelled line, index 8 follows the eight category lines directly. An empty fix
    // says so, then still reports a count of zero.
    EXPECT_EQ("No hay nada que eliminar.", Strings(AutoTunePassLines(nothing))[8]);
    EXPECT_EQ("Elementos eliminados: 0", Strings(AutoTunePassLines(nothing))[9]);
}

TEST(AutoTuneReport, EscapesEveryMachineText)
{
    struct Row {
        const char* in;
        // Quotes, angle brackets, ampersand and apostrophe are escaped; an ampersand is escaped
        // even when it already starts an entity. Empty input and non-ASCII bytes pass through
        // unchanged.
        const char* out;
    } rows[] = {
        {"plain", "plain"},
        {"<a href=\"x\">Tom & Jerry's</a>", "&lt;a href=&quot;x&quot;&gt;Tom &amp; Jerry&#39;s&lt;/a&gt;"},
        {"&amp;", "&amp;amp;"},
        {"", ""},
        {"año ñ", "año ñ"},
    };
    for (const Row& r : rows) EXPECT_STREQ(r.out, HtmlEscape(r.in).GetString()) << r.in;
}

TEST(AutoTuneReport, IsOneSelfContainedPageWithCrLfAndItsCharset)
{
    CAutoTuneAnalysis a = SampleAnalysis();
    // A script tag in a finding must only ever appear escaped in the page.
    a.findings[SCANCAT_FILE_EXT] = {".vlt<script>alert(1)</script>"};
    CAutoTunePass p;
    p.done = 1;
    p.fixed = true;
    p.fix.backupPath = "C:\\Veltra\\BackUp\\R&D.reg";
    std::string html = AutoTuneReportHtml(a, p).GetString();
    EXPECT_EQ(0u, html.find("<!DOCTYPE html>\r\n<html>\r\n<head>\r\n"
                            "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">\r\n"
                            "<title>Informe de Autosintonizar</title>\r\n"));
    // "</body>\r\n</html>\r\n" is 7 + 2 + 7 + 2 = 18 characters, so the page ends exactly with it.
    EXPECT_EQ(html.size() - 18, html.rfind("</body>\r\n</html>\r\n"));
    // Every line ends with CR LF.
    for (size_t i = 0; i < html.size(); ++i)
        if (html[i] == '\n') ASSERT_TRUE(i > 0 && html[i - 1] == '\r') << i;
    EXPECT_EQ(std::string::npos, html.find("<script>"));
    EXPECT_NE(std::string::npos, html.find("<li class=\"sub\">.vlt&lt;script&gt;alert(1)&lt;/script&gt;</li>\r\n"));
    EXPECT_NE(std::string::npos, html.find("<li>Copia de seguridad: C:\\Veltra\\BackUp\\R&amp;D.reg</li>\r\n"));
    EXPECT_NE(std::string::npos,
              html.find("<li class=\"sub\">VeltraBad: &quot;C:\\Program Files\\Gone &amp; Co\\gone.exe&quot; &lt;run&gt;</li>"));
    // Nothing is loaded from elsewhere.
    EXPECT_EQ(std::string::npos, html.find("src="));
    EXPECT_EQ(std::string::npos, html.find("href="));
    EXPECT_EQ(std::string::npos, html.find("http:"));
}

TEST(AutoTuneReport, TheBenchmarkPagesTextIsTheSameReport)
{
    CAutoTuneAnalysis a = SampleAnalysis();
    // Quotes, brackets and an ampersand in a finding test that converting the HTML back to text
    // restores them exactly.
    a.findings[SCANCAT_HELP] = {"C:\\Help\\<old> & \"new\".hlp"};
    CAutoTunePass p;
    p.done = 1;
    p.before[SCANCAT_HELP] = 1;
    p.fixed = true;
    p.fix.deleted = {"[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\Help] \"<old> & 'new'.hlp\""};
    std::string text = HtmlReportToText(AutoTuneReportHtml(a, p)).GetString();
    // Converting the HTML report back to text must give the same string as building the text
    // report directly.
    EXPECT_EQ(std::string(AutoTuneReportText(a, p).GetString()), text);
    EXPECT_EQ(0u, text.find("Informe de Autosintonizar\r\n\r\nAnálisis del sistema\r\nFaltan fuentes del sistema: 1\r\n"
                            "    Veltra Gone (TrueType)\r\nFaltan archivos de ayuda: 1\r\n    C:\\Help\\<old> & \"new\".hlp\r\n"));
    EXPECT_NE(std::string::npos,
              text.find("\r\nAjuste realizado\r\nFaltan fuentes del sistema: 0 antes, 0 después\r\n"));
    EXPECT_NE(std::string::npos,
              text.find("    Eliminado: [HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\Help] \"<old> & 'new'.hlp\"\r\n"));
}

TEST(AutoTuneReport, TextOfOtherPagesDropsTheHeadAndDecodesEntities)
{
    struct Row {
        const char* html;
        const char* text;
    } rows[] = {
        {"<html><head><title>T</title><style>li{}</style></head><body><h1>A &amp; B</h1></body></html>", "A & B\r\n"},
        {"<p>uno</p>\r\n<p>dos<br>tres</p>", "uno\r\ndos\r\ntres\r\n"},
        {"<ul><li>x</li><li class=\"sub\">y &lt;z&gt;</li></ul>", "x\r\n    y <z>\r\n"},
        {"<P>Mayúsculas</P>", "Mayúsculas\r\n"},
        {"sin cerrar <b", "sin cerrar\r\n"},
    };
    for (const Row& r : rows) EXPECT_STREQ(r.text, HtmlReportToText(r.html).GetString()) << r.html;
}

TEST(AutoTuneReport, PathIsBesideTheProgram)
{
    // The report goes in FeedbackSystem\results.html under the given folder.
    EXPECT_STREQ("C:\\Veltra\\FeedbackSystem\\results.html", AutoTuneReportPath("C:\\Veltra").GetString());
}
