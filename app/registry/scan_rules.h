// The registry optimizer's decisions and file formats, as plain functions: no registry, no files.
// The scanner feeds them what it reads; tests feed them tables of synthetic inputs.
#pragma once

#include "fw/carray.h"
#include "fw/cstring.h"

#include <string>

namespace scanrules {

// "(" + count + ")".
CString CountText(int count);

// A record's strings joined by tabs and followed by two line breaks: one RegLog record.
CString RegLogLine(const CStringArray& fields);

// "Scan Result.txt": the header of one category section, one element line and the trailer.
CString ResultSectionHeader(const char* categoryName);
CString ResultPairLine(const CString& first, const CString& second);
CString ResultLine(const CString& text);
CString ResultSectionTrailer();

// Fonts: the path to test for a font value's data. Data with a drive ("C:\...") is tested as it is;
// anything else is a file of the Windows "Fonts" folder. windowsFolder ends with a backslash.
bool FontDataIsAbsolute(const CString& data);
CString FontFilePath(const CString& data, const CString& windowsFolder);
// Whether a font value whose file test failed is recorded.
bool RecordFont(const CString& name, const CString& data);

// The Windows folder from the system folder: the system folder less its last 8 characters
// ("system32"), so it keeps its trailing backslash.
CString WindowsFolderFromSystem(const CString& systemFolder);

// Help files: the folder (data) with a backslash appended unless it has one, then the file name.
CString HelpFilePath(const CString& folder, const CString& fileName);

// Uninstall entries: the values of which one with data makes an entry valid.
extern const char* const kUninstallMarkers[7];

// Start-up entries: the five subkeys of "SOFTWARE\Microsoft\Windows\CurrentVersion\".
extern const char* const kStartUpSubkeys[5];

// File extensions: whether an open command's failure belongs in the extension's detail text.
bool CommandGoesInDetail(const CString& command, bool fileFound);

// Shortcuts: only names whose last four characters are exactly ".lnk" are examined, ".url" ones
// are opened and never recorded.
bool IsShellLinkName(const CString& name);
bool IsUrlLinkName(const CString& name);

// What reading a shortcut gave, and whether it makes the shortcut a finding.
struct CLinkReading {
    bool loaded = false;    // the file was read as a shell link
    int resolve = -1;       // CShellLink::Resolve: -1 failed, 1 no path (not a file), 2 resolved
    CString path;           // the target path read from the link
};
// targetIsDirectory and targetFound are asked only when the link resolved.
bool ShortcutIsBroken(const CLinkReading& reading, bool targetIsDirectory, bool targetFound);

// A help finding deletes the value named by the text after the last backslash; "" when the path
// has none (then nothing is deleted).
CString HelpValueFromPath(const CString& path);

// A file-extension finding names the extension's whole key when it is the extension alone or
// the extension and a tab; an entry that carries command details names no key.
bool ExtensionEntryNamesKey(const CString& entry, CString& extension);

// Bytes of a registry value as text: up to the first zero byte (the data need not end with one).
CString TextOfData(const unsigned char* data, unsigned long size);
// Whether a value of this type holds text that can name a file.
bool IsTextType(unsigned long type);

// The name of a registry root as regedit writes it ("HKEY_LOCAL_MACHINE"); "" for others.
const char* RootName(HKEY root);

// Backup file name from the local time: "RegFix_YYYYMMDD_HHMMSS".
CString BackupBaseName(const SYSTEMTIME& now);

}  // namespace scanrules
