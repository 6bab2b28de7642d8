// vltscan: the registry optimizer for administrators and scripts, with no window. It runs the same
// scan as the program, writes the same files in the same folders, and prints what the program would
// show in message boxes.
//
//   vltscan          scan and print the sixteen counts
//   vltscan --fix    scan, back up what the fix deletes, delete the category findings and print
//                    what went and where the backup is
//
// Exit code 0 on success; 1 when the fix could not write its backup (nothing was deleted); 2 for
// a wrong command line.
#include "fw/app.h"
#include "fw/cstring.h"
#include "registry_scanner.h"
#include "registry_strings.h"

#include <cstdio>
#include <cstring>

namespace {

int PrintMessageBox(const char* text, UINT)
{
    std::printf("%s\n", text);
    std::fflush(stdout);
    return IDOK;
}

CString OneLine(CString text)
{
    text.Replace('\n', ' ');
    return text;
}

}  // namespace

int main(int argc, char** argv)
{
    bool fix = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--fix") == 0) {
            fix = true;
        } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "/?") == 0) {
            std::printf("%s\n", LoadStringText(IDS_VLTSCAN_USAGE).GetString());
            return 0;
        } else {
            std::fprintf(stderr, "vltscan: %s\n%s\n", argv[i], LoadStringText(IDS_VLTSCAN_USAGE).GetString());
            return 2;
        }
    }
    // A command-line tool never waits for a window.
    AfxSetMessageBoxHook(&PrintMessageBox);

    CRegistryScanner scanner;
    scanner.ScanRegistry(nullptr);
    for (int i = 0; i < REGCOUNT_TOTAL; ++i) {
        CString line = OneLine(LoadStringText(CRegistryScanner::CountLabelId(i)));
        std::printf("%s%s\n", line.GetString(), scanner.GetCountText(i).GetString());
    }
    if (!fix) return 0;

    std::fflush(stdout);
    if (!scanner.FixRegistry(nullptr)) {
        std::fflush(stdout);
        std::fprintf(stderr, "%s\n", LoadStringText(IDS_REGFIX_BACKUP_FAILED).GetString());
        return 1;
    }
    const CStringArray& deleted = scanner.GetDeleted();
    const CStringArray& kept = scanner.GetKept();
    for (int i = 0; i < deleted.GetSize(); ++i)
        std::printf("%s%s\n", LoadStringText(IDS_REGFIX_DELETED).GetString(), deleted[i].GetString());
    for (int i = 0; i < kept.GetSize(); ++i)
        std::printf("%s%s\n", LoadStringText(IDS_REGFIX_KEPT).GetString(), kept[i].GetString());
    std::printf("%s%d\n", LoadStringText(IDS_REGFIX_DELETED_COUNT).GetString(), deleted.GetSize());
    if (scanner.GetBackupPath().IsEmpty())
        std::printf("%s\n", LoadStringText(IDS_REGFIX_NOTHING).GetString());
    else
        std::printf("%s%s\n", LoadStringText(IDS_REGFIX_BACKUP_PATH).GetString(), scanner.GetBackupPath().GetString());
    return 0;
}
