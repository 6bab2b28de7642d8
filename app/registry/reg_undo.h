// Undoing a registry fix: its REGEDIT4 backup is imported, and the files it copied beside the
// backup (the deleted shortcuts) go back where they were.
//
// A backup "<BackUp>\RegFix_YYYYMMDD_HHMMSS.reg" may have a folder of the same name beside it
// holding the copies, with "Files.txt" listing each copy and its original path. Both the registry
// file and that list are read completely before anything is written; when either is malformed,
// nothing is written. A file is never copied over one that exists again at its place: one with the
// same bytes counts as already restored, any other is left alone and reported.
#pragma once

#include "reg_import.h"

#include <string>
#include <vector>

// The name of the list of copied files inside a backup's folder.
#define REGFIX_FILE_LIST "Files.txt"

struct CRegUndoFile {
    CString original;       // where the file goes back to
    CString copy;           // the copy in the backup's folder
    long error = 0;         // for a failed copy: the system's error
};

struct CRegUndoReport {
    CString backupPath;
    CRegImportReport registry;
    long listReadError = 0;          // the list of copied files could not be read
    int listBadLine = 0;             // or is malformed at this line
    bool listMissing = false;        // copies are there but no list: they cannot be put back
    std::vector<CRegUndoFile> restored;
    std::vector<CRegUndoFile> alreadyThere;   // the same bytes stand at the original place
    std::vector<CRegUndoFile> inTheWay;       // another file stands there: left alone
    std::vector<CRegUndoFile> failed;         // could not be copied back
    bool Complete() const
    {
        return registry.Complete() && listReadError == 0 && listBadLine == 0 && !listMissing && inTheWay.empty() &&
               failed.empty();
    }
};

// Imports the backup and copies its files back. Returns 1 when everything is back, 0 otherwise
// (the report says what is not). report is cleared first.
int UndoRegistryFix(const CString& backupRegPath, CRegUndoReport& report);

// The newest fix backup in a folder: its full path, or "" when there is none.
CString LastRegistryFixBackup(const CString& folder);

namespace regundo {

// Of these file names, the newest fix backup ("RegFix_YYYYMMDD_HHMMSS.reg", or with " (N)" before
// ".reg" when several were written in one second); "" when none is one.
std::string NewestFixBackup(const std::vector<std::string>& names);

}  // namespace regundo
