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
#include "device_report.h"
#include "process_report.h"
#include "system_report.h"
#include "resource.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The reports that write into the framework's strings.
template <bool (*Report)(CString&, CString&)>
bool Produce(std::string& text, std::string& reason)
{
    CString t, r;
    bool ok = Report(t, r);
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
    {"system", Produce<SystemReportText>},
    {"processes", Produce<ProcessReportText>},
    {"devices", Produce<DeviceReportText>},
};
const int kReportCount = sizeof kReports / sizeof kReports[0];
const ReportEntry* Find(const char* name)
{
    for (const ReportEntry& r : kReports) {
        if (std::strcmp(r.name, name) == 0) return &r;
    }
    return nullptr;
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
        if (!r) {
            std::fprintf(stderr, "vltinfo: %s\n%s\n", arg, LoadStringText(IDS_VLTINFO_USAGE).GetString());
            return 2;
        }
        if (count < 64) wanted[count++] = r;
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
