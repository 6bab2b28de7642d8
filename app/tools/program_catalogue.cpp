/*
 * Holds the uninstaller's rules that need no registry: install-date formatting, removal of the
 * braces and dashes from a product code, merging of same-named records, and building a command
 * line of bounded length. All of them work on strings and CProgramRecord values alone.
 */
#include "program_catalogue.h"

#include <cctype>

namespace uninst {

CString ProgramDateText(const CString& raw)
{
    CString date = raw;
    date.Trim();
    if (date.GetLength() != 8) return date;
    for (int i = 0; i < 8; ++i)
        if (!isdigit(static_cast<unsigned char>(date[i]))) return date;
    return date.Left(4) + "-" + date.Mid(4, 2) + "-" + date.Mid(6, 2);
}

CString PackedProductKey(const CString& keyName)
{
    // Only names starting with "{" count as product codes, and nothing but braces and dashes is
    // removed, so "{AB-CD}" gives "ABCD".
    if (keyName.IsEmpty() || keyName[0] != '{') return CString();
    CString packed = keyName;
    packed.Remove('{');
    packed.Remove('}');
    packed.Remove('-');
    return packed;
}

namespace {

void Fill(CString& kept, const CString& other)
{
    if (kept.IsEmpty()) kept = other;
}

}  // namespace

void MergePrograms(std::vector<CProgramRecord>& records)
{
    std::vector<CProgramRecord> merged;
    merged.reserve(records.size());
    for (const CProgramRecord& r : records) {
        if (r.name.IsEmpty()) continue;
        CProgramRecord* kept = nullptr;
        for (CProgramRecord& m : merged)
            if (m.name.Compare(r.name) == 0) {
                kept = &m;
                break;
            }
        if (!kept) {
            merged.push_back(r);
            continue;
        }
        Fill(kept->publisher, r.publisher);
        // A date of "--" counts as missing and is replaced, even by an empty date.
        if (kept->installDate.IsEmpty() || kept->installDate.Compare("--") == 0) kept->installDate = r.installDate;
        // A later key name starting with "{" replaces one already set, so the last product-code
        // name of a group wins.
        if (kept->keyName.IsEmpty() || (!r.keyName.IsEmpty() && r.keyName[0] == '{')) kept->keyName = r.keyName;
        Fill(kept->uninstallCmd, r.uninstallCmd);
        Fill(kept->modifyCmd, r.modifyCmd);
        Fill(kept->localPackage, r.localPackage);
    }
    records.swap(merged);
}

CommandProblem BuildProgramCommand(const CString& command, CString& line)
{
    line.Empty();
    CString text = command;
    text.Trim();
    if (text.IsEmpty()) return kCommandEmpty;
    if (text[0] != '"' && text.Find(' ') > 0) {
        // An unquoted path with blanks: quote it up to the ".exe" that ends it.
        CString lower = text;
        lower.MakeLower();
        // The search runs on a lowered copy, so ".EXE" matches too. It takes the first ".exe" that
        // ends the text or is followed by a blank: C:\Tools\Set up.exe becomes "C:\Tools\Set
        // up.exe".
        for (int at = lower.Find(".exe"); at >= 0; at = lower.Find(".exe", at + 1)) {
            const int end = at + 4;
            if (end == text.GetLength() || text[end] == ' ') {
                // Only a path that itself holds a blank is quoted. If no such ".exe" is found, the
                // command stays as written.
                if (text.Left(end).Find(' ') > 0) text = "\"" + text.Left(end) + "\"" + text.Mid(end);
                break;
            }
        }
    }
    // The limit is checked after quoting, so the two added quotes count. On refusal the line stays
    // empty.
    if (text.GetLength() > kMaxCommandLength) return kCommandTooLong;
    line = text;
    return kCommandOk;
}

CommandProblem BuildUninstallCommand(const CProgramRecord& record, CString& line)
{
    CString uninstall = record.uninstallCmd;
    uninstall.Trim();
    if (!uninstall.IsEmpty()) return BuildProgramCommand(uninstall, line);
    CString package = record.localPackage;
    package.Trim();
    line.Empty();
    if (package.IsEmpty()) return kCommandEmpty;
    CString text = "msiexec.exe /x \"" + package + "\"";
    if (text.GetLength() > kMaxCommandLength) return kCommandTooLong;
    line = text;
    return kCommandOk;
}

int CompareColumnText(const CString& a, const CString& b) { return a.CompareNoCase(b); }

}  // namespace uninst
