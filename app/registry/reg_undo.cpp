/*
 * Finds the newest registry-fix backup in a folder and puts its registry keys and copied files
 * back. The backup's .reg file is read and parsed first, then the file list in the folder with the
 * same name minus ".reg"; a read or parse failure of either returns before the registry is
 * touched. A missing list only sets listMissing, and then no files are restored. Each file goes
 * back only where nothing stands now, and every outcome is sorted into CRegUndoReport, whose
 * Complete gives the 1 or 0 returned.
 */
#include "reg_undo.h"

#include "fw/file.h"

#include <cstdlib>

namespace regundo {

namespace {

// Gives false when the string is too short to hold count characters from at.
bool Digits(const std::string& s, size_t at, size_t count)
{
    if (s.size() < at + count) return false;
    for (size_t i = at; i < at + count; ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

// "RegFix_YYYYMMDD_HHMMSS[ (N)].reg" → the time stamp and N (1 without a number).
bool FixBackupName(const std::string& name, std::string& stamp, long& number)
{
    const std::string head = "RegFix_";
    // The shortest name is "RegFix_", 8 digits, '_', 6 digits and ".reg", 26 characters; the
    // prefix and the extension are compared ignoring case.
    if (name.size() < head.size() + 15 + 4 || CString(name.substr(0, head.size()).c_str()).CompareNoCase(head.c_str()) != 0)
        return false;
    if (!Digits(name, 7, 8) || name[15] != '_' || !Digits(name, 16, 6)) return false;
    if (CString(name.substr(name.size() - 4).c_str()).CompareNoCase(".reg") != 0) return false;
    // The stamp is fixed-width digits around '_', so comparing the strings orders the stamps by
    // their digits.
    stamp = name.substr(7, 15);
    const std::string rest = name.substr(22, name.size() - 22 - 4);
    number = 1;
    if (rest.empty()) return true;
    // rest must be " (" digits ")"; the limit of 12 characters allows at most 9 digits, so the
    // value fits in a long. " (3)" gives 3, and " ()" is refused.
    if (rest.size() < 4 || rest.compare(0, 2, " (") != 0 || rest.back() != ')' || !Digits(rest, 2, rest.size() - 3) ||
        rest.size() > 12)
        return false;
    number = std::strtol(rest.c_str() + 2, nullptr, 10);
    return true;
}

}  // namespace

std::string NewestFixBackup(const std::vector<std::string>& names)
{
    std::string best, bestStamp;
    long bestNumber = 0;
    for (const std::string& name : names) {
        std::string stamp;
        long number = 0;
        if (!FixBackupName(name, stamp, number)) continue;
        // A name without a number counts as 1, so with equal stamps "... (2).reg" wins over the
        // plain name. Names that do not match are skipped, and none at all gives "".
        if (best.empty() || stamp > bestStamp || (stamp == bestStamp && number > bestNumber)) {
            best = name;
            bestStamp = stamp;
            bestNumber = number;
        }
    }
    return best;
}

}  // namespace regundo

namespace {

// Anything at the path, file or folder, counts as existing.
bool Exists(const CString& path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

// Reads the file whole; on failure the system's error goes to error.
bool ReadWhole(const CString& path, std::string& bytes, long& error)
{
    const DWORD rc = ReadWholeFile(path, bytes);
    if (rc != ERROR_SUCCESS) error = static_cast<long>(rc);
    return rc == ERROR_SUCCESS;
}

bool SameBytes(const CString& a, const CString& b)
{
    std::string x, y;
    // Either file failing to read gives false, so an original that cannot be read is reported as
    // in the way.
    return ReadWholeFile(a, x) == ERROR_SUCCESS && ReadWholeFile(b, y) == ERROR_SUCCESS && x == y;
}

bool MakeFolders(const CString& folder)
{
    if (folder.IsEmpty()) return false;
    DWORD attributes = GetFileAttributesA(folder);
    if (attributes != INVALID_FILE_ATTRIBUTES) return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    int slash = folder.ReverseFind('\\');
    // Parents are made first, from the top down; slash > 2 stops before a drive root: "C:\a\b"
    // recurses to "C:\a", which is created without going further.
    if (slash > 2 && !MakeFolders(folder.Left(slash))) return false;
    // ERROR_ALREADY_EXISTS is accepted for a folder that appeared between the check and the
    // create.
    return CreateDirectoryA(folder, nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

}  // namespace

CString LastRegistryFixBackup(const CString& folder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA(folder + "\\RegFix_*.reg", &found);
    if (h == INVALID_HANDLE_VALUE) return CString();
    do {
        // The wildcard match is loose; NewestFixBackup applies the exact name form.
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
    } while (FindNextFileA(h, &found));
    FindClose(h);
    std::string newest = regundo::NewestFixBackup(names);
    return newest.empty() ? CString() : folder + "\\" + newest.c_str();
}

int UndoRegistryFix(const CString& backupRegPath, CRegUndoReport& report)
{
    report = CRegUndoReport();
    report.backupPath = backupRegPath;

    // Everything is read before anything is written.
    std::string text;
    if (!ReadWhole(backupRegPath, text, report.registry.readError)) return 0;
    std::vector<regimport::RegKey> keys;
    if (!regimport::ParseRegFile(text, keys, report.registry.parse)) return 0;

    std::vector<regimport::FileCopy> files;
    CString copies;
    if (backupRegPath.GetLength() > 4 && backupRegPath.Right(4).CompareNoCase(".reg") == 0)
        copies = backupRegPath.Left(backupRegPath.GetLength() - 4);
    // When there is no such folder, files stays empty and only the registry is restored.
    const DWORD attributes = copies.IsEmpty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesA(copies);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        const CString list = copies + "\\" REGFIX_FILE_LIST;
        std::string listText;
        if (!Exists(list)) {
            report.listMissing = true;
        } else if (!ReadWhole(list, listText, report.listReadError)) {
            return 0;
        } else if (!regimport::ParseFileList(listText, files, report.listBadLine)) {
            return 0;
        }
    }

    // Its result is not used here; its counts and failures stay in report.registry.
    CRegImporter::Apply(keys, report.registry);

    for (const regimport::FileCopy& f : files) {
        CRegUndoFile entry;
        entry.original = f.original.c_str();
        entry.copy = copies + "\\" + f.copy.c_str();
        // An existing original is never overwritten: same bytes count as already there, other
        // bytes as in the way.
        if (Exists(entry.original)) {
            if (SameBytes(entry.original, entry.copy)) report.alreadyThere.push_back(entry);
            else report.inTheWay.push_back(entry);
            continue;
        }
        // A path without a backslash, or one that starts with it, skips making folders.
        const int slash = entry.original.ReverseFind('\\');
        if (slash > 0 && !MakeFolders(entry.original.Left(slash))) {
            entry.error = static_cast<long>(GetLastError());
            report.failed.push_back(entry);
            continue;
        }
        // A file that appeared in between is not overwritten either.
        if (!CopyFileA(entry.copy, entry.original, TRUE)) {
            entry.error = static_cast<long>(GetLastError());
            // CopyFileA is told to fail when the target exists; that error counts as in the way,
            // any other error as a failure.
            if (entry.error == ERROR_FILE_EXISTS) report.inTheWay.push_back(entry);
            else report.failed.push_back(entry);
            continue;
        }
        report.restored.push_back(entry);
    }
    return report.Complete() ? 1 : 0;
}
