// vltscan: the registry optimizer for administrators and scripts, with no window. It runs the same
// scan as the program, writes the same files in the same folders, and prints the same reports the
// program's pages show: what the scan met besides its findings, and the fix's report.
//
//   vltscan          scan and print the sixteen counts
//   vltscan --fix    scan, back up what the fix deletes, delete the category findings and print
//                    what went and where the backup is
//   vltscan --undo [BACKUP]
//                    put back what a fix deleted, from the given backup or else the newest one in
//                    the BackUp folder: its registry file is imported and its shortcut copies go
//                    back where they were (never over a file that is there again)
//
// Exit code 0 on full success; 1 when the fix could not write its backup (nothing was deleted), the
// system refused a deletion, an entry was kept for want of an exact backup, or the undo could not
// put back everything; 2 for a wrong command line.
#include "fw/app.h"
#include "fw/cstring.h"
#include "registry_scanner.h"
#include "reg_undo.h"
#include "registry_strings.h"
#include "work_folders.h"

#include <cstdio>
#include <cstring>

namespace {

CString OneLine(CString text)
{
    text.Replace('\n', ' ');
    return text;
}

void PrintFile(UINT label, const CRegUndoFile& f)
{
    if (f.error) std::printf("%s%s (error %ld)\n", LoadStringText(label).GetString(), f.original.GetString(), f.error);
    else std::printf("%s%s\n", LoadStringText(label).GetString(), f.original.GetString());
}

int Undo(CString backup)
{
    if (backup.IsEmpty()) backup = LastRegistryFixBackup(BackUpFolder());
    if (backup.IsEmpty()) {
        std::printf("%s\n", LoadStringText(IDS_REGUNDO_NO_BACKUP).GetString());
        return 1;
    }
    CRegUndoReport report;
    const int ok = UndoRegistryFix(backup, report);
    const CRegImportReport& reg = report.registry;
    if (reg.readError) {
        std::printf("%s%s (error %ld)\n", LoadStringText(IDS_REGUNDO_UNREADABLE).GetString(), backup.GetString(),
                    reg.readError);
        return 1;
    }
    if (reg.parse.problem != regimport::kParseOk) {
        std::printf("%s%d: %s\n", LoadStringText(IDS_REGUNDO_MALFORMED).GetString(), reg.parse.line,
                    CRegImporter::ProblemText(reg.parse.problem).GetString());
        return 1;
    }
    const CString list = backup.Left(backup.GetLength() - 4) + "\\" REGFIX_FILE_LIST;
    if (report.listReadError) {
        std::printf("%s%s (error %ld)\n", LoadStringText(IDS_REGUNDO_UNREADABLE).GetString(), list.GetString(),
                    report.listReadError);
        return 1;
    }
    if (report.listBadLine) {
        std::printf("%s%d: %s\n", LoadStringText(IDS_REGUNDO_LIST_MALFORMED).GetString(), report.listBadLine,
                    list.GetString());
        return 1;
    }
    std::printf("%s%s\n", LoadStringText(IDS_REGUNDO_FROM).GetString(), backup.GetString());
    for (const CRegImportFailure& f : reg.failures) {
        if (f.link) std::printf("%s%s\n", LoadStringText(IDS_REGUNDO_LINK).GetString(), f.what.GetString());
        else std::printf("%s%s (error %ld)\n", LoadStringText(IDS_REGUNDO_NOT_WRITTEN).GetString(), f.what.GetString(), f.error);
    }
    for (const CRegUndoFile& f : report.restored) PrintFile(IDS_REGUNDO_FILE_RESTORED, f);
    for (const CRegUndoFile& f : report.alreadyThere) PrintFile(IDS_REGUNDO_FILE_THERE, f);
    for (const CRegUndoFile& f : report.inTheWay) PrintFile(IDS_REGUNDO_FILE_IN_THE_WAY, f);
    for (const CRegUndoFile& f : report.failed) PrintFile(IDS_REGUNDO_FILE_FAILED, f);
    if (report.listMissing) std::printf("%s\n", LoadStringText(IDS_REGUNDO_LIST_MISSING).GetString());
    std::printf("%s\n", LoadStringText(ok ? IDS_REGUNDO_COMPLETE : IDS_REGUNDO_INCOMPLETE).GetString());
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    bool fix = false, undo = false;
    CString backup;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--fix") == 0 && !undo) {
            fix = true;
        } else if (std::strcmp(argv[i], "--undo") == 0 && !fix && !undo) {
            undo = true;
            if (i + 1 < argc && std::strncmp(argv[i + 1], "--", 2) != 0) backup = argv[++i];
        } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "/?") == 0) {
            std::printf("%s\n", LoadStringText(IDS_VLTSCAN_USAGE).GetString());
            return 0;
        } else {
            std::fprintf(stderr, "vltscan: %s\n%s\n", argv[i], LoadStringText(IDS_VLTSCAN_USAGE).GetString());
            return 2;
        }
    }
    if (undo) return Undo(backup);

    CRegistryScanner scanner;
    const CRegScanResult scan = scanner.ScanRegistry(nullptr);
    // What the scan met besides its findings (the registry's structure), before the counts.
    for (const CString& problem : scan.problems) std::printf("%s\n", problem.GetString());
    for (int i = 0; i < REGCOUNT_TOTAL; ++i) {
        CString line = OneLine(LoadStringText(RegCountLabelId(i)));
        std::printf("%s%s\n", line.GetString(), scan.countText[i].GetString());
    }
    if (!fix) return 0;

    const CRegFixReport report = scanner.FixRegistry(nullptr);
    for (const CString& line : RegFixReportLines(report, true)) std::printf("%s\n", line.GetString());
    std::fflush(stdout);
    if (report.outcome == CRegFixReport::kBackupFailed) {
        std::fprintf(stderr, "%s\n", LoadStringText(IDS_REGFIX_BACKUP_FAILED).GetString());
        return 1;
    }
    return report.Ran() && report.refused.empty() && report.kept.empty() ? 0 : 1;
}
