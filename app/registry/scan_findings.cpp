/*
 * Names the eight result categories and turns the category findings into the fix's ordered list of
 * steps, with no duplicates. PlanFix maps each finding's ScanFix to a value, key or file step.
 * AddStep drops any step whose place an earlier step already names. Describe gives a step's text
 * for the fix's report.
 */
#include "scan_findings.h"

#include "reg_backup.h"
#include "scan_rules.h"

namespace scanfindings {

namespace {

const char* const kCategoryNames[SCANCAT_COUNT] = {"System Font",      "System Help",    "Shared Dlls",
                                                   "Add Remove Program", "Start Up Program", "File Extension",
                                                   "Desktop Shortcut", "Start Menu Program"};

// File steps have a null root and an empty key, so two of them compare only by the path in value,
// ignoring case.
bool SamePlace(const CFixStep& a, const CFixStep& b)
{
    return a.kind == b.kind && a.root == b.root && a.key.CompareNoCase(b.key) == 0 &&
           a.value.CompareNoCase(b.value) == 0;
}

void AddStep(std::vector<CFixStep>& steps, const CFixStep& step)
{
    // A linear search over the steps so far: the first finding that names a place keeps its step,
    // including its subFolder and relative.
    for (const CFixStep& s : steps)
        if (SamePlace(s, step)) return;
    steps.push_back(step);
}

}  // namespace

bool IsPairCategory(int category) { return category == SCANCAT_FONTS || category == SCANCAT_START_UP; }

const char* CategoryName(int category)
{
    return category >= 0 && category < SCANCAT_COUNT ? kCategoryNames[category] : "";
}

CString CFixStep::Describe() const
{
    if (kind == kFile) return value;
    // For example, HKEY_CURRENT_USER and "Software\X" give "[HKEY_CURRENT_USER\Software\X]".
    CString place = "[" + CString(scanrules::RootName(root)) + "\\" + key + "]";
    if (kind == kKey) return place;
    // The unnamed value is written as regedit writes it.
    return place + " " + (value.IsEmpty() ? CString("@") : CString(regexport::Quoted(value).c_str()));
}

CString RelativeTo(const CString& folder, const CString& path)
{
    CString base = folder;
    // The added backslash keeps folder "C:\Desk" from matching paths under "C:\Desktop2".
    if (!base.IsEmpty() && base[base.GetLength() - 1] != '\\') base += '\\';
    // The strict length test excludes the folder itself. Folder "C:\D" and path "C:\D\sub\a.lnk"
    // give "sub\a.lnk", while "E:\b.lnk" falls through and gives "b.lnk".
    if (path.GetLength() > base.GetLength() && path.Left(base.GetLength()).CompareNoCase(base) == 0)
        return path.Mid(base.GetLength());
    int slash = path.ReverseFind('\\');
    return slash >= 0 ? path.Mid(slash + 1) : path;
}

std::vector<CFixStep> PlanFix(const CScanFindingArray (&findings)[SCANCAT_COUNT], const CString& desktop,
                              const CString& startMenu)
{
    std::vector<CFixStep> steps;
    for (int c = 0; c < SCANCAT_COUNT; ++c) {
        for (const CScanFinding& f : findings[c]) {
            CFixStep step;
            step.root = f.root;
            step.key = f.key;
            if (f.fix == ScanFix::kDeleteValue) {
                step.kind = CFixStep::kValue;
                step.value = f.value;
            } else if (f.fix == ScanFix::kDeleteKey) {
                step.kind = CFixStep::kKey;
            } else if (f.fix == ScanFix::kDeleteFile) {
                step.kind = CFixStep::kFile;
                // Clearing root and key makes SamePlace compare file steps by path alone.
                step.root = nullptr;
                step.key.Empty();
                step.value = f.file;
                // Start-menu findings go under "Start Menu" relative to startMenu; every other
                // file finding goes under "Desktop" relative to desktop.
                step.subFolder = c == SCANCAT_START_MENU ? "Start Menu" : "Desktop";
                step.relative = RelativeTo(c == SCANCAT_START_MENU ? startMenu : desktop, f.file);
            } else {
                // kNone findings name nothing that can be deleted, so they add no step.
                continue;
            }
            AddStep(steps, step);
        }
    }
    return steps;
}

}  // namespace scanfindings
