/*
 * Writes the scan's result files into the RegLog folder: four RegLog files per COM stage, one
 * tab-joined record per broken registration, and "Scan Result.txt", with one section per category.
 * Both writers open their files through one helper that retries once, after making the folder or
 * clearing a read-only flag. Each list's count text is set whether or not its file could be
 * written. Failures go into the caller's problem list, never to the user.
 */
#include "scan_files.h"

#include "fw/app.h"
#include "fw/file.h"
#include "registry_strings.h"
#include "scan_rules.h"
#include "work_folders.h"

namespace {

// The root's four files come first, then the local machine's, in the order WriteComRegLogs indexes
// them: first + 0 to first + 3.
const char* const kRegLogFiles[8] = {"RegLog_RootCLSID.txt", "RegLog_RootProgID.txt", "RegLog_RootTypeLib.txt",
                                     "RegLog_RootInterface.txt", "RegLog_LMCLSID.txt", "RegLog_LMProgID.txt",
                                     "RegLog_LMTypeLib.txt", "RegLog_LMInterface.txt"};

// Opens a result file in the RegLog folder; a file that does not open is tried again once the
// folder exists and a read-only attribute is off. False, with the problem added, when it still fails.
bool OpenResultFile(CStdioFile& file, const char* name, std::vector<CString>& problems)
{
    const CString path = RegLogFolder() + "\\" + name;
    const UINT flags = CFile::modeCreate | CFile::modeWrite | CFile::typeText;
    // modeCreate without modeNoTruncate empties an existing file, so each scan replaces the last
    // one's records.
    if (file.Open(path, flags)) return true;
    CStdioFile probe;
    // If the file opens for reading, it exists but could not be written, so its read-only bit is
    // cleared; if it does not, the folder is created before the second try.
    if (probe.Open(path, CFile::modeRead | CFile::typeText)) {
        probe.Close();
        DWORD attributes = GetFileAttributesA(path);
        if (attributes != INVALID_FILE_ATTRIBUTES) SetFileAttributesA(path, attributes & ~FILE_ATTRIBUTE_READONLY);
    } else {
        EnsureFolder(RegLogFolder());
    }
    if (file.Open(path, flags)) return true;
    problems.push_back(LoadStringText(IDS_REGLOG_CANNOT_CREATE) + " " + path);
    return false;
}

template <class ARRAY>
void WriteRegLog(const char* fileName, const ARRAY& list, CString& countText, std::vector<CString>& problems)
{
    // The count text is set before the open, so a list whose file fails still reports its size:
    // three entries give "(3)".
    countText = scanrules::CountText(list.GetSize());
    CStdioFile file;
    if (!OpenResultFile(file, fileName, problems)) return;
    for (int i = 0; i < list.GetSize(); ++i) file.WriteString(scanrules::RegLogLine(RegLogFields(list[i])));
    file.Close();
}

}  // namespace

void WriteComRegLogs(bool lm, const CComScanLists& l, CString (&counts)[4], std::vector<CString>& problems)
{
    // lm selects indexes 4 to 7; counts[0] to counts[3] follow the same CLSID, ProgID, TypeLib,
    // Interface order.
    const int first = lm ? 4 : 0;
    WriteRegLog(kRegLogFiles[first], l.invalidClsid, counts[0], problems);
    WriteRegLog(kRegLogFiles[first + 1], l.invalidProgId, counts[1], problems);
    WriteRegLog(kRegLogFiles[first + 2], l.invalidTypeLib, counts[2], problems);
    WriteRegLog(kRegLogFiles[first + 3], l.invalidInterface, counts[3], problems);
}

void WriteScanResultFile(const CScanFindingArray (&findings)[SCANCAT_COUNT], CString (&counts)[SCANCAT_COUNT],
                         std::vector<CString>& problems)
{
    CStdioFile file;
    const bool open = OpenResultFile(file, "Scan Result.txt", problems);
    // When the file did not open, every write is skipped, but the loop still runs so that each
    // category's count text is set.
    for (int c = 0; c < SCANCAT_COUNT; ++c) {
        if (open) file.WriteString(scanrules::ResultSectionHeader(scanfindings::CategoryName(c)));
        // Fonts and start-up entries write their text and data separated by a tab; every other
        // category writes the text alone.
        const bool pairs = scanfindings::IsPairCategory(c);
        for (const CScanFinding& f : findings[c])
            if (open) file.WriteString(pairs ? scanrules::ResultPairLine(f.text, f.data) : scanrules::ResultLine(f.text));
        if (open) file.WriteString(scanrules::ResultSectionTrailer());
        counts[c] = scanrules::CountText(findings[c].GetSize());
    }
    if (open) file.Close();
}
