/*
 * Implements the optimizer's plain decisions and text formats: count texts, RegLog and "Scan
 * Result.txt" lines, the path tests for fonts and help files, shortcut verdicts, the names a
 * finding deletes, registry text and root names, and the backup's file name. Nothing here reads
 * the registry or a file; each result depends only on the arguments.
 */
#include "scan_rules.h"

#include <cstdio>

namespace scanrules {

const char* const kUninstallMarkers[7] = {"SystemComponent", "NoModify", "NoRepair", "UninstallString",
                                          "QuietUninstallString", "WindowsInstaller", "FinishedFlag"};

const char* const kStartUpSubkeys[5] = {"Run", "Run_Disabled", "RunOnce", "RunOnceEx", "RunServicesOnce"};

CString CountText(int count)
{
    CString s;
    // For example, 12 gives "(12)".
    s.Format("(%d)", count);
    return s;
}

CString RegLogLine(const CStringArray& fields)
{
    CString line;
    for (int i = 0; i < fields.GetSize(); ++i) {
        // Tabs go only between fields: fields a, b, c give "a\tb\tc\n\n", and an empty array gives
        // "\n\n".
        if (i) line += '\t';
        line += fields[i];
    }
    line += "\n\n";
    return line;
}

CString ResultSectionHeader(const char* categoryName)
{
    CString s("------------------------------");
    s += categoryName;
    // The category name sits between two runs of dashes and is followed by two CR LF pairs.
    s += "------------------------------\r\n\r\n";
    return s;
}

CString ResultPairLine(const CString& first, const CString& second) { return first + "\t" + second + "\n\n"; }

CString ResultLine(const CString& text) { return text + "\n\n"; }

CString ResultSectionTrailer() { return "\r\n\r\n"; }

// Characters 1 and 2 must be ":\": "C:\Fonts\a.ttf" counts as absolute, "arial.ttf" does not.
bool FontDataIsAbsolute(const CString& data) { return data.GetAt(1) == ':' && data.GetAt(2) == '\\'; }

CString FontFilePath(const CString& data, const CString& windowsFolder)
{
    if (FontDataIsAbsolute(data)) return data;
    // With windowsFolder "C:\WINDOWS\", "arial.ttf" gives "C:\WINDOWS\Fonts\arial.ttf".
    return windowsFolder + "Fonts\\" + data;
}

// For example, an empty name with "C:\x.ttf" is not recorded, while an empty name with "x.ttf" is.
bool RecordFont(const CString& name, const CString& data)
{
    // An absolute path is recorded only under a name; a bare file name is recorded in any case.
    return !FontDataIsAbsolute(data) || !name.IsEmpty();
}

CString WindowsFolderFromSystem(const CString& systemFolder)
{
    const int kSystem32 = 8;
    // A folder of eight characters or fewer gives "", so Left never gets a negative length.
    if (systemFolder.GetLength() <= kSystem32) return CString();
    return systemFolder.Left(systemFolder.GetLength() - kSystem32);
}

CString HelpFilePath(const CString& folder, const CString& fileName)
{
    CString path = folder;
    // An empty folder also gets the backslash, so "" and "a.hlp" give "\a.hlp".
    if (path.IsEmpty() || path[path.GetLength() - 1] != '\\') path += '\\';
    return path + fileName;
}

bool CommandGoesInDetail(const CString& command, bool fileFound)
{
    // Only a failed, non-empty command with no ".exe" or ".dll" anywhere, in any case, qualifies;
    // "foo.bat %1" does, "app.EXE /x" does not.
    if (fileFound || command.IsEmpty()) return false;
    CString lower = command;
    lower.MakeLower();
    return lower.Find(".exe") < 0 && lower.Find(".dll") < 0;
}

bool IsShellLinkName(const CString& name) { return name.Right(4) == ".lnk" && name.GetLength() >= 4; }

bool IsUrlLinkName(const CString& name) { return name.Right(4) == ".url" && name.GetLength() >= 4; }

bool ShortcutIsBroken(const CLinkReading& reading, bool targetIsDirectory, bool targetFound)
{
    // A file that cannot be read as a link is not judged: it may be a link of a kind this system
    // does not read, and nothing about it says that its target is gone.
    if (!reading.loaded) return false;
    // Resolve value 1 means the link has no file path, so it is not a finding. Any value other
    // than 1 or 2 means resolving failed, so the link is broken. Only a resolved link is judged by
    // its target.
    if (reading.resolve == 1) return false;
    if (reading.resolve != 2) return true;
    return !targetIsDirectory && !targetFound;
}

CString HelpValueFromPath(const CString& path)
{
    int slash = path.ReverseFind('\\');
    // "C:\Help\a.hlp" gives "a.hlp"; "a.hlp", with no backslash, gives "".
    return slash < 0 ? CString() : path.Mid(slash + 1);
}

bool ExtensionEntryNamesKey(const CString& entry, CString& extension)
{
    int tab = entry.Find('\t');
    if (tab < 0) {
        extension = entry;
        return !entry.IsEmpty();
    }
    // A tab anywhere but last means command details follow, so no key is named: ".txt\t" names
    // ".txt", while ".txt\tnotepad" names none.
    if (tab != entry.GetLength() - 1) return false;
    extension = entry.Left(tab);
    return !extension.IsEmpty();
}

CString TextOfData(const unsigned char* data, unsigned long size)
{
    unsigned long n = 0;
    while (n < size && data[n]) ++n;
    return CString(reinterpret_cast<const char*>(data), static_cast<int>(n));
}

bool IsTextType(unsigned long type) { return type == REG_SZ || type == REG_EXPAND_SZ; }

const char* RootName(HKEY root)
{
    if (root == HKEY_CLASSES_ROOT) return "HKEY_CLASSES_ROOT";
    if (root == HKEY_CURRENT_USER) return "HKEY_CURRENT_USER";
    if (root == HKEY_LOCAL_MACHINE) return "HKEY_LOCAL_MACHINE";
    if (root == HKEY_USERS) return "HKEY_USERS";
    if (root == HKEY_CURRENT_CONFIG) return "HKEY_CURRENT_CONFIG";
    // Any other handle, such as an opened subkey, gives "".
    return "";
}

CString BackupBaseName(const SYSTEMTIME& now)
{
    CString s;
    // Every field is zero-padded to a fixed width, so all names have the same length and sort in
    // time order.
    s.Format("RegFix_%04u%02u%02u_%02u%02u%02u", now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond);
    return s;
}

}  // namespace scanrules
