// vltscan.exe run as a child process in this test's prefix: its output, exit codes and effects.
#include "reg_backup.h"
#include "reg_undo.h"
#include "scan_fixture.h"

#include <gtest/gtest.h>
#include <shlobj.h>

#include <map>

using namespace vlttest;
using namespace scanfixture;

namespace {

// Each test starts from empty RegLog, Log and BackUp folders in the program folder and from
// freshly seeded registry categories. It runs the scanner as a separate process, so its exit code
// and console text can be checked.
class VltScanTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Reset comes first so logs or backups left by an earlier test cannot satisfy this test's
        // file checks or hand --undo an older backup.
        Reset();
        // Clearing before seeding leaves the seeded entries as the only ones the scanner finds,
        // which the exact counts in the tests depend on.
        ClearCategories();
        SeedCategories();
        // The XP family runs every stage; the copy's file name carries the Windows version.
        ASSERT_TRUE(CopyFileA(ProgramDir() + "\\vltscan.exe", ProgramDir() + "\\vltscan_xp.exe", FALSE));
        // The setting is keyed by the copy's file name, so runs of plain vltscan.exe keep the
        // default family, which the root-stage-only test relies on.
        SetWineVersionFor("vltscan_xp.exe", "winxp");
    }
    void TearDown() override
    {
        // Teardown undoes SetUp in reverse order: first the seeded entries, then the work folders,
        // then the version setting is cleared before its copy is deleted.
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
        // The failing-backup test leaves BackUp as a plain file rather than a folder; deleting it
        // as a file too lets the next test's --fix create the folder.
        DeleteFileA(ProgramDir() + "\\BackUp");
    }
    static int Run(const char* exe, const char* args, std::string& out)
    {
        // The program path is quoted so a program folder with spaces stays one argument; args are
        // appended as given, so callers quote any path they pass.
        return RunProcess("\"" + ProgramDir() + "\\" + exe + "\" " + args, &out, 300000);
    }
    static bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
};

// The keys the fix deletes from, exported as the fix's own backup writer writes them.
std::string ExportCategories()
{
    // Each AddKeyTree call is expected to return 1. With four fixed keys, two roots times five
    // start-up keys, and the file extensions key, fifteen trees make up the export.
    CRegBackup all;
    EXPECT_EQ(1, all.AddKeyTree(HKEY_LOCAL_MACHINE, kFontsKey));
    EXPECT_EQ(1, all.AddKeyTree(HKEY_LOCAL_MACHINE, kHelpKey));
    EXPECT_EQ(1, all.AddKeyTree(HKEY_LOCAL_MACHINE, kSharedDllsKey));
    EXPECT_EQ(1, all.AddKeyTree(HKEY_LOCAL_MACHINE, kUninstallKey));
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE})
        for (const char* run : {"Run", "Run_Disabled", "RunOnce", "RunOnceEx", "RunServicesOnce"})
            EXPECT_EQ(1, all.AddKeyTree(root, CString(kRunBase) + run));
    EXPECT_EQ(1, all.AddKeyTree(HKEY_CURRENT_USER, kFileExtsKey));
    // The text is compared as a whole before and after the runs, so any difference inside these
    // trees shows up.
    return all.Text();
}

// Every file below a folder, by its path, with its bytes.
void ListFiles(const CString& folder, std::map<std::string, std::string>& files)
{
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA(folder + "\\*", &fd);
    // A missing or unreadable folder adds nothing rather than failing.
    if (h == INVALID_HANDLE_VALUE) return;
    do {
        const CString path = folder + "\\" + fd.cFileName;
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // The . and .. entries are skipped, or the walk would recurse into the folder itself
            // and its parent without end.
            if (strcmp(fd.cFileName, ".") != 0 && strcmp(fd.cFileName, "..") != 0) ListFiles(path, files);
        } else {
            // Keys are full paths, so the same file found before and after a run lines up in the
            // map, and its bytes are compared, not just its presence.
            files[path.str()] = ReadFileBytes(path);
        }
    } while (FindNextFileA(h, &fd));
    FindClose(h);
}

std::map<std::string, std::string> ShortcutFiles()
{
    std::map<std::string, std::string> files;
    CScanSystem system;
    for (int csidl : {CSIDL_DESKTOP, CSIDL_STARTMENU}) {
        CString folder = system.ShellFolder(csidl);
        // The folder path can end in a backslash, which would be doubled when ListFiles appends
        // "\\*" and the names; trimming keeps every path in one form.
        if (folder.Right(1) == "\\") folder = folder.Left(folder.GetLength() - 1);
        ListFiles(folder, files);
    }
    return files;
}

}  // namespace

TEST_F(VltScanTest, PrintsTheSixteenCountsAndWritesTheProgramsFiles)
{
    std::string out;
    ASSERT_EQ(0, Run("vltscan_xp.exe", "", out)) << out;
    // Only the prefix is matched for these two lines, so their counts are not pinned.
    EXPECT_TRUE(Contains(out, " Valores de ID de clase(")) << out;
    EXPECT_TRUE(Contains(out, " Valores en Interfaz de registro de m\xe1quina local(")) << out;
    EXPECT_TRUE(Contains(out, "      Faltan fuentes del sistema(2)\r\n")) << out;
    EXPECT_TRUE(Contains(out, "      Faltan archivos de ayuda(1)\r\n")) << out;
    // The literal is split after \xf1 because the hex escape would otherwise swallow the following
    // a as another hex digit.
    EXPECT_TRUE(Contains(out, "      Falta a\xf1""adir o quitar programas (2)\r\n")) << out;
    EXPECT_TRUE(Contains(out, "      Error en programa de inicio(4)\r\n")) << out;
    EXPECT_TRUE(Contains(out, "      Extensi\xf3n de archivo desconocida(5)\r\n")) << out;
    EXPECT_TRUE(Contains(out, "      Faltan accesos directos en el escritorio(2)\r\n")) << out;
    EXPECT_TRUE(Contains(out, "      Faltan programas en el men\xfa de inicio(1)\r\n")) << out;
    // What the program shows in a message box is printed.
    EXPECT_TRUE(Contains(out, "HKEY_CURRENT_USER Structure Error!\r\n")) << out;
    // The whole report is compared with the expected file through Printable, so any changed count
    // or line fails here.
    EXPECT_EQ(Printable(Expected("Scan Result.txt")), Printable(RegLogFile("Scan Result.txt")));
    EXPECT_TRUE(FileExists(ProgramDir() + "\\RegLog\\RegLog_LMCLSID.txt"));
    // The four lines, in this order, record that both the root stage and the rest stage ran to
    // their end.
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
    // 20 is the length of "Copia de seguridad: "; the path runs from there to that line's CRLF.
    std::string path = out.substr(at + 20, out.find("\r\n", at) - at - 20);
    EXPECT_TRUE(FileExists(path.c_str())) << path;
    // find returning 0 means the reported path starts with BackUp\RegFix_ under the program
    // folder, rather than merely containing it.
    EXPECT_EQ(0u, path.find((ProgramDir() + "\\BackUp\\RegFix_").str())) << path;
    EXPECT_FALSE(ReadRaw(HKEY_CURRENT_USER, CString(kRunBase) + "Run", "VeltraBad").found);
    // A value of the same name under RunOnce must survive, so deletion goes by key and name
    // together, not by name alone.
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
        // Of the three deleted values, the first lives under HKEY_CURRENT_USER and the other two
        // under HKEY_LOCAL_MACHINE; the expected report line is built to match.
        const HKEY root = std::string(gone) == "VeltraBad" ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
        EXPECT_FALSE(ReadRaw(root, run, gone).found) << gone;
        EXPECT_TRUE(Contains(out, std::string("Eliminado: [") + (root == HKEY_CURRENT_USER ? "HKEY_CURRENT_USER" : "HKEY_LOCAL_MACHINE") +
                                      "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run] \"" + gone + "\"\r\n"))
            << out;
    }
    // The entry under Run_Disabled is removed as well.
    EXPECT_FALSE(ReadRaw(HKEY_LOCAL_MACHINE, CString(kRunBase) + "Run_Disabled", "VeltraDisabled").found);
    // The working commands with arguments, variables, bare names and rundll32 entry points stay.
    for (const char* kept : {"VeltraGood", "VeltraArguments", "VeltraEnvironment", "VeltraBareName", "VeltraLong"}) {
        EXPECT_TRUE(ReadRaw(HKEY_CURRENT_USER, run, kept).found) << kept;
        // A kept value must not appear quoted anywhere in the output, so it was neither deleted
        // nor reported.
        EXPECT_FALSE(Contains(out, std::string("\"") + kept + "\"")) << kept;
    }
    EXPECT_TRUE(ReadRaw(HKEY_LOCAL_MACHINE, run, "VeltraRundll").found);
}

TEST_F(VltScanTest, AFixThatCannotWriteItsBackupFailsAndDeletesNothing)
{
    // A plain file named BackUp stops the backup folder from being created, which must end the run
    // before any deletion.
    WriteFileBytes(ProgramDir() + "\\BackUp", "not a folder");
    std::string out;
    EXPECT_EQ(1, Run("vltscan_xp.exe", "--fix", out)) << out;
    EXPECT_TRUE(Contains(out, "No se puede escribir la copia de seguridad del registro. No se ha borrado nada.")) << out;
    EXPECT_FALSE(Contains(out, "Eliminado: ")) << out;
    EXPECT_TRUE(ReadRaw(HKEY_CURRENT_USER, CString(kRunBase) + "Run", "VeltraBad").found);
    // The broken desktop shortcut also stays, so a failed backup stops file removals as well as
    // registry ones.
    EXPECT_TRUE(FileExists(CScanSystem().ShellFolder(CSIDL_DESKTOP) + "vltbroken.lnk"));
}

TEST_F(VltScanTest, AWrongArgumentIsRefusedWithTheUsage)
{
    std::string out;
    // Usage errors exit with 2 and --help with 0. Passing --fix together with --undo, or --undo
    // with two files, is refused the same way.
    EXPECT_EQ(2, Run("vltscan.exe", "--frobnicate", out));
    EXPECT_EQ(0, Run("vltscan.exe", "--help", out));
    EXPECT_TRUE(Contains(out, "Uso: vltscan [--fix]")) << out;
    EXPECT_TRUE(Contains(out, "vltscan --undo [COPIA.reg]")) << out;
    EXPECT_EQ(2, Run("vltscan.exe", "--fix --undo", out));
    EXPECT_EQ(2, Run("vltscan.exe", "--undo a.reg b.reg", out));
}

TEST_F(VltScanTest, OnTheVistaFamilyTheScanRunsTheRootStageOnlyAndTheFixStillFixes)
{
    std::string out;
    ASSERT_EQ(0, Run("vltscan.exe", "--fix", out)) << out;
    EXPECT_TRUE(Contains(out, " Valores de ID de clase(")) << out;
    // On this family the scan prints the category without a count, since the stage that counts
    // fonts is not run by the scan.
    EXPECT_TRUE(Contains(out, "      Faltan fuentes del sistema\r\n")) << out;
    // The fix runs every stage on this family too, instead of only looking as if it had.
    EXPECT_TRUE(Contains(out, "Elementos eliminados: 15\r\n")) << out;
    EXPECT_FALSE(ReadRaw(HKEY_CURRENT_USER, CString(kRunBase) + "Run", "VeltraBad").found);
}

// The way back: after a fix and its undo, an export of every key the fix deletes from is the same
// file byte for byte, and so is every shortcut file.
TEST_F(VltScanTest, UndoPutsBackExactlyWhatTheFixDeleted)
{
    const std::string exportBefore = ExportCategories();
    const std::map<std::string, std::string> filesBefore = ShortcutFiles();
    // Requiring more than five files keeps the comparison from passing on nearly empty folders.
    ASSERT_GT(filesBefore.size(), 5u);

    std::string out;
    ASSERT_EQ(0, Run("vltscan_xp.exe", "--fix", out)) << out;
    ASSERT_TRUE(Contains(out, "Elementos eliminados: 15\r\n")) << out;
    // The export must differ after --fix, or its equality after --undo would prove nothing.
    ASSERT_NE(Printable(exportBefore), Printable(ExportCategories()));
    // Three shortcuts go: the two on the desktop and the one in the start menu that the scan
    // counts.
    ASSERT_EQ(filesBefore.size() - 3, ShortcutFiles().size());

    ASSERT_EQ(0, Run("vltscan_xp.exe", "--undo", out)) << out;
    // With no file given, --undo takes a backup from BackUp\RegFix_..., as the printed source
    // shows.
    EXPECT_TRUE(Contains(out, "Restaurado desde: " + (ProgramDir() + "\\BackUp\\RegFix_").str())) << out;
    EXPECT_TRUE(Contains(out, "Archivo restaurado: " + (CScanSystem().ShellFolder(CSIDL_DESKTOP) + "vltbroken.lnk").str() +
                                  "\r\n"))
        << out;
    EXPECT_TRUE(Contains(out, "Restauraci\xf3n completa.\r\n")) << out;
    // Byte-for-byte equality of the export covers the names, types and data of every value in the
    // restored keys.
    EXPECT_EQ(Printable(exportBefore), Printable(ExportCategories()));
    const std::map<std::string, std::string> filesAfter = ShortcutFiles();
    EXPECT_EQ(filesBefore.size(), filesAfter.size());
    for (const auto& f : filesBefore) {
        ASSERT_TRUE(filesAfter.count(f.first)) << f.first;
        // Restored shortcut files must match in content too, not only by name.
        EXPECT_EQ(Printable(f.second), Printable(filesAfter.at(f.first))) << f.first;
    }
}

TEST_F(VltScanTest, UndoNamesWhatItCouldNotPutBack)
{
    std::string out;
    // Before any --fix run, BackUp holds no backup, so --undo fails with exit 1.
    EXPECT_EQ(1, Run("vltscan.exe", "--undo", out)) << out;
    EXPECT_TRUE(Contains(out, "No hay ninguna copia de seguridad del registro.\r\n")) << out;

    ASSERT_EQ(0, Run("vltscan_xp.exe", "--fix", out)) << out;
    const CString shortcut = CScanSystem().ShellFolder(CSIDL_DESKTOP) + "vltbroken.lnk";
    // A new file at the deleted shortcut's path makes the restore of that file collide.
    WriteFileBytes(shortcut, "made again by the user");
    const CString backup = LastRegistryFixBackup(ProgramDir() + "\\BackUp");
    // The backup path is quoted because the program folder path may hold spaces.
    ASSERT_EQ(1, Run("vltscan.exe", ("--undo \"" + backup + "\"").GetString(), out)) << out;
    EXPECT_TRUE(Contains(out, "No se ha restaurado (ya existe otro archivo con ese nombre): " + shortcut.str() + "\r\n"))
        << out;
    EXPECT_TRUE(Contains(out, "Restauraci\xf3n incompleta")) << out;
    // The user's file is left as written, not replaced by the backed-up shortcut.
    EXPECT_EQ("made again by the user", ReadFileBytes(shortcut));
    // The registry part of the backup is still restored even though one file was not.
    EXPECT_TRUE(ReadRaw(HKEY_CURRENT_USER, CString(kRunBase) + "Run", "VeltraBad").found);

    // A malformed backup is refused with its line, and nothing is written.
    WriteFileBytes(backup, "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\VeltraUndoProbe]\r\n\"v\"=\"x\"\r\n\"w\"=hex:zz\r\n");
    // The bad line is the fifth: REGEDIT4, the blank line, the key, the v value, then hex:zz.
    EXPECT_EQ(1, Run("vltscan.exe", ("--undo \"" + backup + "\"").GetString(), out)) << out;
    EXPECT_TRUE(Contains(out, "no es un archivo REGEDIT4 v\xe1lido; no se ha cambiado nada. L\xednea 5: datos hexadecimales mal formados\r\n"))
        << out;
    // The well-formed v value before the bad line is not written either, so the whole file is
    // checked before the registry is touched.
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, "Software\\VeltraUndoProbe"));
}
