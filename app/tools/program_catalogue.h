// The program uninstaller's rules, without the registry: the record of one installed program, the
// install-date rule, the product code of an Uninstall subkey, the merging of the two sources, and
// the command line that runs an uninstaller or a modify entry.
#pragma once

#include "fw/cstring.h"

#include <vector>

struct CProgramRecord {
    CString name;          // DisplayName
    CString publisher;     // Publisher
    CString installDate;   // InstallDate, as shown (see ProgramDateText)
    CString keyName;       // the subkey the record came from ("{product code}" for Windows Installer products)
    CString uninstallCmd;  // UninstallString
    CString modifyCmd;     // ModifyPath
    CString localPackage;  // LocalPackage: the cached installer package
};

namespace uninst {

// The longest command line that is run: the command buffer holds 260 characters with its end.
const int kMaxCommandLength = 259;

// InstallDate as shown: trimmed; eight digits YYYYMMDD become YYYY-MM-DD; anything else (a date
// with "/", an empty one, a text of another length) stays as it is.
CString ProgramDateText(const CString& raw);

// The packed product code of an Uninstall subkey name ("{12345678-ABCD-...}" → "12345678ABCD..."),
// as Windows Installer names the product below UserData\<user>\Products; "" when the name is no
// product code (it does not start with "{").
CString PackedProductKey(const CString& keyName);

// Drops records without a name, then merges each record with every later one of exactly the same
// name (case counts): the kept record's empty fields are filled from the other (the key name also
// when the other's is a product code), and the other is removed. Order is kept.
void MergePrograms(std::vector<CProgramRecord>& records);

// What running an entry does.
enum CommandProblem {
    kCommandOk = 0,
    kCommandEmpty,     // nothing to run
    kCommandTooLong,   // longer than kMaxCommandLength: refused, never cut
};

// The command line for a registered command: kept as written when its program path is quoted or
// has no blank; an unquoted program path with blanks (C:\Program Files\App\unins.exe /S) gets its
// path, up to the ".exe" that is followed by a blank or the end, in double quotes; the arguments
// follow unchanged.
CommandProblem BuildProgramCommand(const CString& command, CString& line);
// The uninstall command line of a record: its uninstall command, or else the removal of its cached
// package through msiexec ("msiexec.exe /x "package"").
CommandProblem BuildUninstallCommand(const CProgramRecord& record, CString& line);

// The case-insensitive comparison of the list's columns.
int CompareColumnText(const CString& a, const CString& b);

}  // namespace uninst
