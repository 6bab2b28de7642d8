// vltinfo: the system-information reports for scripts and support, with no window; the same texts
// as the program's pages.
//
//   vltinfo [REPORT...]   REPORT: computer, partitions, system, processes, devices (all without one)
//
// Exit code 0 when every requested report was produced (a report that marks some sections
// "no disponible" counts as produced); 1 when one could not be produced at all (its reason goes to
// standard error and the others are still printed); 2 for a wrong command line.
#include "computer_report.h"
#include "fw/cstring.h"
#include "partition_report.h"
#include "system_report.h"
#include "resource.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

bool ProduceSystemReport(std::string& text, std::string& reason)
{
    CString t, r;
    bool ok = SystemReportText(t, r);
    text = t.GetString();
    reason = r.GetString();
    return ok;
}

// One report: its name on the command line and the function that writes its text, or answers
// false with the reason it could not be produced. A new report is one line here.
struct ReportEntry {
    const char* name;
    bool (*produce)(std::string& text, std::string& reason);
};

const ReportEntry kReports[] = {
    {"computer", ProduceComputerReport},
    {"partitions", ProducePartitionReport},
    {"system", ProduceSystemReport},
};
const int kReportCount = sizeof kReports / sizeof kReports[0];
// Names reserved for reports still to come: accepted, print nothing yet.
const char* const kReservedNames[] = {"processes", "devices"};

const ReportEntry* Find(const char* name)
{
    for (const ReportEntry& r : kReports) {
        if (std::strcmp(r.name, name) == 0) return &r;
    }
    return nullptr;
}

bool Reserved(const char* name)
{
    for (const char* n : kReservedNames) {
        if (std::strcmp(n, name) == 0) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    const ReportEntry* wanted[64];
    int count = 0;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "/?") == 0) {
            std::printf("%s\n", LoadStringText(IDS_VLTINFO_USAGE).GetString());
            return 0;
        }
        const ReportEntry* r = Find(arg);
        if (!r && !Reserved(arg)) {
            std::fprintf(stderr, "vltinfo: %s\n%s\n", arg, LoadStringText(IDS_VLTINFO_USAGE).GetString());
            return 2;
        }
        if (r && count < 64) wanted[count++] = r;
    }
    if (argc == 1) {
        for (int i = 0; i < kReportCount; ++i) wanted[count++] = &kReports[i];
    }
    // The texts carry their own CR LF pairs.
    _setmode(_fileno(stdout), _O_BINARY);
    int status = 0;
    for (int i = 0; i < count; ++i) {
        std::string text, reason;
        if (wanted[i]->produce(text, reason)) {
            std::fwrite(text.data(), 1, text.size(), stdout);
        } else {
            std::fprintf(stderr, "vltinfo %s: %s\n", wanted[i]->name, reason.c_str());
            status = 1;
        }
        std::fflush(stdout);
    }
    return status;
}
