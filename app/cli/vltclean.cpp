// vltclean: the junk cleaner for administrators and scripts, with no window; the same engine as
// the program's cleaner page.
//
//   vltclean [TARGET...]           print what each target holds (nothing is deleted)
//   vltclean --clean [TARGET...]   clean, then print what went and what stayed, and why
//
// TARGET is a number 1…7 (1 recycle bin, 2 Windows temporary files, 3 recent documents, 4 cookies,
// 5 history, 6 local temporary files, 7 temporary Internet files); all seven when none is given.
// Exit code 0 when every target was measured or cleaned whole; 1 when a target failed or something
// stayed; 2 for a wrong command line.
#include "fw/cstring.h"
#include "junk_cleaner.h"
#include "resource.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    bool clean = false;
    bool ticked[kJunkTargetCount + 1] = {};
    bool any = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--clean") == 0) {
            clean = true;
        } else if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "/?") == 0) {
            std::printf("%s\n", LoadStringText(IDS_VLTCLEAN_USAGE).GetString());
            return 0;
        } else if (arg[0] >= '1' && arg[0] <= '0' + kJunkTargetCount && arg[1] == '\0') {
            ticked[arg[0] - '0'] = true;
            any = true;
        } else {
            std::fprintf(stderr, "vltclean: %s\n%s\n", arg, LoadStringText(IDS_VLTCLEAN_USAGE).GetString());
            return 2;
        }
    }
    if (!any) {
        for (int t = 1; t <= kJunkTargetCount; ++t) ticked[t] = true;
    }

    CJunkCleaner cleaner;
    int status = 0;
    for (int t = 1; t <= kJunkTargetCount; ++t) {
        if (!ticked[t]) continue;
        CJunkTargetReport report;
        int ok = clean ? cleaner.CleanTarget(t, report) : cleaner.MeasureTarget(t, report);
        if (!ok) status = 1;
        std::printf("%s\n", (clean ? JunkCleanLine(report) : JunkPreviewLine(report)).GetString());
        for (const CJunkFailure& f : report.failures) std::printf("%s\n", JunkFailureLine(t, f).GetString());
        std::fflush(stdout);
    }
    return status;
}
