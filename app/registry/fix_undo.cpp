/*
 * Turns the report of UndoRegistryFix into the text the registry page shows, and finds the newest
 * fix backup for an undo after a restart. A missing backup path, an unreadable or malformed
 * backup, or an unreadable or malformed file list each give a single line and 0. Otherwise the
 * text lists the outcome, the backup used, and every registry entry or file that could not be put
 * back.
 */
#include "fix_undo.h"

#include "fw/app.h"
#include "reg_undo.h"
#include "registry_strings.h"
#include "work_folders.h"

namespace {

// Joins lines with CR LF, so the first line gets no leading break.
void AddLine(CString& text, const CString& line)
{
    if (!text.IsEmpty()) text += "\r\n";
    text += line;
}

// An error of 0 gives just label and subject; error 5 adds " (error 5)".
CString WithError(UINT label, const CString& what, long error)
{
    CString line;
    if (error) line.Format("%s%s (error %ld)", LoadStringText(label).GetString(), what.GetString(), error);
    else line = LoadStringText(label) + what;
    return line;
}

}  // namespace

int UndoRegistryFixForPage(const CString& backupRegPath, CString& text)
{
    text.Empty();
    if (backupRegPath.IsEmpty()) {
        text = LoadStringText(IDS_REGUNDO_NO_BACKUP);
        return 0;
    }
    CRegUndoReport report;
    const int ok = UndoRegistryFix(backupRegPath, report);
    const CRegImportReport& reg = report.registry;
    // Each of these checks returns 0 with only its own line, before any outcome is written.
    if (reg.readError) {
        text = WithError(IDS_REGUNDO_UNREADABLE, backupRegPath, reg.readError);
        return 0;
    }
    if (reg.parse.problem != regimport::kParseOk) {
        CString line;
        line.Format("%s%d: %s", LoadStringText(IDS_REGUNDO_MALFORMED).GetString(), reg.parse.line,
                    CRegImporter::ProblemText(reg.parse.problem).GetString());
        text = line;
        return 0;
    }
    // Drops the four-character ".reg" ending to reach the folder of the same name: "X\Fix.reg"
    // gives "X\Fix\" plus the list's name.
    const CString list = backupRegPath.Left(backupRegPath.GetLength() - 4) + "\\" REGFIX_FILE_LIST;
    if (report.listReadError) {
        text = WithError(IDS_REGUNDO_UNREADABLE, list, report.listReadError);
        return 0;
    }
    if (report.listBadLine) {
        CString line;
        line.Format("%s%d: %s", LoadStringText(IDS_REGUNDO_LIST_MALFORMED).GetString(), report.listBadLine,
                    list.GetString());
        text = line;
        return 0;
    }
    // The outcome first, then where it came from and what could not be put back.
    AddLine(text, LoadStringText(ok ? IDS_REGUNDO_COMPLETE : IDS_REGUNDO_INCOMPLETE));
    AddLine(text, LoadStringText(IDS_REGUNDO_FROM) + backupRegPath);
    for (const CRegImportFailure& f : reg.failures) {
        // A link is reported without an error code.
        if (f.link) AddLine(text, LoadStringText(IDS_REGUNDO_LINK) + f.what);
        else AddLine(text, WithError(IDS_REGUNDO_NOT_WRITTEN, f.what, f.error));
    }
    for (const CRegUndoFile& f : report.inTheWay) AddLine(text, WithError(IDS_REGUNDO_FILE_IN_THE_WAY, f.original, f.error));
    for (const CRegUndoFile& f : report.failed) AddLine(text, WithError(IDS_REGUNDO_FILE_FAILED, f.original, f.error));
    if (report.listMissing) AddLine(text, LoadStringText(IDS_REGUNDO_LIST_MISSING));
    return ok;
}

CString NewestRegistryFixBackup() { return LastRegistryFixBackup(BackUpFolder()); }
