/*
 * Decides questions without touching any window or file: what a backup file is, by an exact match
 * of its first line; which names are listed, by a case-insensitive suffix; how a stored option
 * ticks its box; and the quoted start-up text.
 */
#include "system_log_rules.h"

#include <cctype>

namespace {

// The first line of the bytes, without its line end.
std::string FirstLine(const std::string& head)
{
    size_t end = head.find('\n');
    std::string line = head.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

bool EndsWithNoCase(const std::string& text, const char* tail)
{
    const std::string t(tail);
    // A name no longer than the tail is refused, so ".dat" alone is not listed while "a.DAT" is.
    if (text.size() <= t.size()) return false;
    for (size_t i = 0; i < t.size(); ++i) {
        const unsigned char a = static_cast<unsigned char>(text[text.size() - t.size() + i]);
        if (std::tolower(a) != std::tolower(static_cast<unsigned char>(t[i]))) return false;
    }
    return true;
}

}  // namespace

BackupFileKind ClassifyBackupFile(const std::string& head)
{
    const std::string line = FirstLine(head);
    if (line == "-------------- Environment Settings --------------") return kBackupSnapshot;
    if (line == "REGEDIT4") return kBackupRegedit;
    return kBackupOther;
}

bool IsListedBackupName(const std::string& name)
{
    return EndsWithNoCase(name, ".dat") || EndsWithNoCase(name, ".reg");
}

int OptionBoxState(int stored, bool onByDefault)
{
    if (stored == -1) return onByDefault ? 1 : 0;
    return stored == 1 || stored == 2 ? 1 : 0;
}

std::string RunValueText(const std::string& modulePath) { return "\"" + modulePath + "\""; }
