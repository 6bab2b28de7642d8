// vltscan.exe run as a child process in this test's prefix: its output, exit codes and effects.
#include "scan_fixture.h"

#include <gtest/gtest.h>
#include <shlobj.h>

using namespace vlttest;
using namespace scanfixture;

namespace {

class VltScanTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Reset();
        ClearCategories();
        SeedCategories();
        // The XP family runs every stage; the copy's file name carries the Windows version.
        ASSERT_TRUE(CopyFileA(ProgramDir() + "\\vltscan.exe", ProgramDir() + "\\vltscan_xp.exe", FALSE));
        SetWineVersionFor("vltscan_xp.exe", "winxp");
    }
    void TearDown() override
    {
        RemoveSeededCategories();
        Reset();
        SetWineVersionFor("vltscan_xp.exe", "");
        DeleteFileA(ProgramDir() + "\\vltscan_xp.exe");
    }
    static void Reset()
    {
        RemoveTree(ProgramDir() + "\\RegLog");
        RemoveTree(ProgramDir() + "\\Log");
        RemoveTree(ProgramDir() + "\\BackUp");
        DeleteFileA(ProgramDir() + "\\BackUp");
    }
    static int Run(const char* exe, const char* args, std::string& out)
    {
        return RunProcess("\"" + ProgramDir() + "\\" + exe + "\" " + args, &out, 300000);
    }
    static bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
};

}  // namespace

TEST_F(VltScanTest, PrintsTheSixteenCountsAndWritesTheProgramsFiles)
{
    std::string out;
    ASSERT_EQ(0, Run("vltscan_xp.exe", "", out)) << out;
    EXPECT_TRUE(Contains(out, " Valores de ID de clase(")) << out;
    EXPECT_TRUE(Contains(out, " Valores en Interfaz de registro de m\xe1quina local(")) << out;
    EXPECT_TRUE(Contains(out, "      Faltan fuentes del sistema(2)\r\n")) << out;
    EXPECT_TRUE(Contains(out, "      Faltan archivos de ayuda(1)\r\n")) << out;
    EXPECT_TRUE(Contains(out, "      Falta a\xf1""adir o quitar programas (2)\r\n")) << out;
    EXPECT_TRUE(Contains(out, "      Error en programa de inicio(4)\r\n")) << out;
    EXPECT_TRUE(Contains(out, "      Extensi\xf3n de archivo desconocida(5)\r\n")) << out;
    EXPECT_TRUE(Contains(out, "      Faltan accesos directos en el escritorio(2)\r\n")) << out;
    EXPECT_TRUE(Contains(out, "      Faltan programas en el men\xfa de inicio(1)\r\n")) << out;
    // What the program shows in a message box is printed.
    EXPECT_TRUE(Contains(out, "HKEY_CURRENT_USER Structure Error!\r\n")) << out;
    EXPECT_EQ(Printable(Expected("Scan Result.txt")), Printable(RegLogFile("Scan Result.txt")));
    EXPECT_TRUE(FileExists(ProgramDir() + "\\RegLog\\RegLog_LMCLSID.txt"));
    EXPECT_EQ("Scanning Registry Root is done ...\r\nScanning Local Machine is done ...\r\n"
              "Start scanning Registry Rest ...\r\nScanning Registry Rest Done ...\r\n",
              ReadFileBytes(ProgramDir() + "\\Log\\AutoTuning.dat"));
    // A scan alone deletes nothing.
    EXPECT_TRUE(ReadRaw(HKEY_CURRENT_USER, CString(kRunBase) + "Run", "VeltraBad").found);
}

TEST_F(VltScanTest, FixBacksUpThenDeletesAndSaysWhere)
{
    std::string out;
    ASSERT_EQ(0, Run("vltscan_xp.exe", "--fix", out)) << out;
    EXPECT_TRUE(Contains(out, "Eliminado: [HKEY_CURRENT_USER\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run] "
                              "\"VeltraBad\"\r\n"))
        << out;
    EXPECT_TRUE(Contains(out, "Elementos eliminados: 15\r\n")) << out;
    size_t at = out.find("Copia de seguridad: ");
    ASSERT_NE(std::string::npos, at) << out;
    std::string path = out.substr(at + 20, out.find("\r\n", at) - at - 20);
    EXPECT_TRUE(FileExists(path.c_str())) << path;
    EXPECT_EQ(0u, path.find((ProgramDir() + "\\BackUp\\RegFix_").str())) << path;
    EXPECT_FALSE(ReadRaw(HKEY_CURRENT_USER, CString(kRunBase) + "Run", "VeltraBad").found);
    EXPECT_TRUE(ReadRaw(HKEY_CURRENT_USER, CString(kRunBase) + "RunOnce", "VeltraShared").found);
}

TEST_F(VltScanTest, CountsAndDeletesOnlyTheStartUpEntriesWhoseProgramIsMissing)
{
    std::string out;
    ASSERT_EQ(0, Run("vltscan_xp.exe", "--fix", out)) << out;
    // Four commands name no existing program: a missing one with arguments, two missing ones
    // without, and rundll32 with a missing DLL.
    EXPECT_TRUE(Contains(out, "      Error en programa de inicio(4)\r\n")) << out;
    const CString run = CString(kRunBase) + "Run";
    for (const char* gone : {"VeltraBad", "VeltraRundllGone", "VeltraShared"}) {
        const HKEY root = std::string(gone) == "VeltraBad" ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
        EXPECT_FALSE(ReadRaw(root, run, gone).found) << gone;
        EXPECT_TRUE(Contains(out, std::string("Eliminado: [") + (root == HKEY_CURRENT_USER ? "HKEY_CURRENT_USER" : "HKEY_LOCAL_MACHINE") +
                                      "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run] \"" + gone + "\"\r\n"))
            << out;
    }
    EXPECT_FALSE(ReadRaw(HKEY_LOCAL_MACHINE, CString(kRunBase) + "Run_Disabled", "VeltraDisabled").found);
    // The working commands with arguments, variables, bare names and rundll32 entry points stay.
    for (const char* kept : {"VeltraGood", "VeltraArguments", "VeltraEnvironment", "VeltraBareName", "VeltraLong"}) {
        EXPECT_TRUE(ReadRaw(HKEY_CURRENT_USER, run, kept).found) << kept;
        EXPECT_FALSE(Contains(out, std::string("\"") + kept + "\"")) << kept;
    }
    EXPECT_TRUE(ReadRaw(HKEY_LOCAL_MACHINE, run, "VeltraRundll").found);
}

TEST_F(VltScanTest, AFixThatCannotWriteItsBackupFailsAndDeletesNothing)
{
    WriteFileBytes(ProgramDir() + "\\BackUp", "not a folder");
    std::string out;
    EXPECT_EQ(1, Run("vltscan_xp.exe", "--fix", out)) << out;
    EXPECT_TRUE(Contains(out, "No se puede escribir la copia de seguridad del registro. No se ha borrado nada.")) << out;
    EXPECT_FALSE(Contains(out, "Eliminado: ")) << out;
    EXPECT_TRUE(ReadRaw(HKEY_CURRENT_USER, CString(kRunBase) + "Run", "VeltraBad").found);
    EXPECT_TRUE(FileExists(CScanSystem().ShellFolder(CSIDL_DESKTOP) + "vltbroken.lnk"));
}

TEST_F(VltScanTest, AWrongArgumentIsRefusedWithTheUsage)
{
    std::string out;
    EXPECT_EQ(2, Run("vltscan.exe", "--frobnicate", out));
    EXPECT_EQ(0, Run("vltscan.exe", "--help", out));
    EXPECT_TRUE(Contains(out, "Uso: vltscan [--fix]")) << out;
}

TEST_F(VltScanTest, OnTheVistaFamilyTheScanRunsTheRootStageOnlyAndTheFixStillFixes)
{
    std::string out;
    ASSERT_EQ(0, Run("vltscan.exe", "--fix", out)) << out;
    EXPECT_TRUE(Contains(out, " Valores de ID de clase(")) << out;
    EXPECT_TRUE(Contains(out, "      Faltan fuentes del sistema\r\n")) << out;
    // The fix runs every stage on this family too, instead of only looking as if it had.
    EXPECT_TRUE(Contains(out, "Elementos eliminados: 15\r\n")) << out;
    EXPECT_FALSE(ReadRaw(HKEY_CURRENT_USER, CString(kRunBase) + "Run", "VeltraBad").found);
}
