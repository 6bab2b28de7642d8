// What the registry scan found in its eight categories, one record per finding (what, where, why
// and how the fix removes it), and the fix's plan made from those records. Plain data and plain
// functions: no registry, no files. The scanner fills the records; the pages, AutoTune and the fix
// read them.
#pragma once

#include "fw/carray.h"
#include "fw/cstring.h"

#include <vector>

// The eight categories, in the order of "Scan Result.txt".
enum {
    SCANCAT_FONTS, SCANCAT_HELP, SCANCAT_SHARED_DLLS, SCANCAT_ADD_REMOVE,
    SCANCAT_START_UP, SCANCAT_FILE_EXT, SCANCAT_DESKTOP, SCANCAT_START_MENU,
    SCANCAT_COUNT
};

// Why an entry is broken.
enum class ScanReason {
    kFileMissing,         // the file the entry names is not there (font, help file, shared DLL)
    kEntryUnreadable,     // the uninstall entry's key does not open
    kNoUninstallCommand,  // none of the uninstall entry's marker values holds data
    kProgramMissing,      // the start-up command's verdict is "missing": no reading of it names an
                          // existing program (or, for rundll32, an existing DLL)
    kNoOpenWithList,      // the extension has neither an OpenWithProgids list nor a user's choice
    kUnnamedProgId,       // the extension's OpenWithProgids list has an unnamed value: it names no ProgID
    kOpenCommandMissing,  // an open command of the extension's ProgIDs starts no existing program
    kTargetMissing,       // the shortcut's target is gone
    kLinkUnresolved,      // the shortcut could not be resolved
};

// How the fix removes a finding.
enum class ScanFix {
    kNone,         // nothing: the finding names nothing that can be deleted
    kDeleteValue,  // the value `value` of root\key
    kDeleteKey,    // the key root\key with all its subkeys
    kDeleteFile,   // the file `file`
};

struct CScanFinding {
    // What was found, as "Scan Result.txt" shows it: the entry's text (for fonts and start-up
    // entries the value's name) and, for fonts and start-up entries, the value's data (the font
    // file, the command).
    CString text;
    CString data;
    // Where it stands: the registry place, or the file (shortcuts).
    HKEY root = nullptr;
    CString key;
    CString value;
    CString file;
    // Why it is broken, and the file or command whose test failed ("" when none was tested).
    ScanReason reason = ScanReason::kFileMissing;
    CString target;
    // How the fix removes it.
    ScanFix fix = ScanFix::kNone;
};
typedef CArray<CScanFinding, const CScanFinding&> CScanFindingArray;

namespace scanfindings {

// Whether the category's lines in "Scan Result.txt" are pairs (text, a tab, data).
bool IsPairCategory(int category);
// The name of the category's section in "Scan Result.txt" ("System Font", ...).
const char* CategoryName(int category);

// One step of the fix: a value, a key or a file to back up and then delete.
struct CFixStep {
    enum Kind { kValue, kKey, kFile };
    Kind kind = kValue;
    HKEY root = nullptr;
    CString key;
    CString value;      // the value's name, or the file's path
    CString subFolder;  // where a file's copy goes in the backup ("Desktop", "Start Menu")
    CString relative;   // the file's path below the folder it was found in
    bool keep = false;  // could not be backed up exactly: left in place
    // As the fix reports it: "[HKEY_...\key] "value"", "[HKEY_...\key]" or the file's path.
    CString Describe() const;
};

// What the fix deletes, in category order and each category's order, every place once (findings
// that name the same value, key or file, in any case, make one step). desktop and startMenu are
// the folders the shortcuts were found in.
std::vector<CFixStep> PlanFix(const CScanFindingArray (&findings)[SCANCAT_COUNT], const CString& desktop,
                              const CString& startMenu);

// A path relative to a folder; a path outside it keeps only its file name.
CString RelativeTo(const CString& folder, const CString& path);

}  // namespace scanfindings
