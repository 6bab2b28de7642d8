// The one REGEDIT4 importer: the undo of the registry fix, the tweak pages and the uninstaller all
// read registry files through it.
//
// Reading (regimport::ParseRegFile, no registry, no Win32 calls) takes what our backup writer
// writes and what regedit writes in REGEDIT4:
//   - the first line "REGEDIT4"; lines end in CR LF (a lone LF is taken too);
//   - "[root\path]" sections, and "[-root\path]" to delete a key with everything below it; the
//     roots are HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER, HKEY_CLASSES_ROOT, HKEY_USERS and
//     HKEY_CURRENT_CONFIG, in any case;
//   - value lines: "name" (with \\ and \" for a backslash and a quote) or @ for the default value,
//     "=", then "text" (REG_SZ, stored with its terminating zero), dword:12345678, hex:bytes
//     (REG_BINARY), hex(N):bytes (type N, hexadecimal) or - (delete the value). Byte lists are
//     comma separated; a list continues on the next line after ",\" and that line's blanks;
//   - blank lines, and comment lines starting with ';'.
// Bytes pass through unchanged: Windows-1252 letters in names and texts are written as they stand.
// Anything else refuses the whole file with the number of the first malformed line.
//
// Writing (CRegImporter) reads the whole file first and writes nothing when any line is
// malformed. Then, section by section in the file's order, it creates keys and writes values with
// their exact types and bytes. It never writes through a registry link: a section whose key is,
// or lies below, a link is not written. What could not be written is reported per key and value,
// with the system's error, and the import goes on with the next one.
#pragma once

#include "fw/cstring.h"

#include <string>
#include <vector>

namespace regimport {

// Why a file was refused.
enum RegParseProblem {
    kParseOk = 0,
    kNoHeader,            // the first line is not "REGEDIT4"
    kBadKeyLine,          // a line starting with '[' that does not end with ']'
    kBadKeyPath,          // an unknown root, an empty key name, or the deletion of a root
    kValueOutsideKey,     // a value line before any section
    kValueInDeletedKey,   // a value line in a "[-...]" section
    kBadName,             // a value name that is neither @ nor a closed quoted text
    kBadString,           // a quoted text that is not closed, or an unknown escape in it
    kBadDword,            // dword: without 1 to 8 hexadecimal digits
    kBadHex,              // a byte list that is not "xx,xx,...", or hex(N) with a bad N
    kUnfinishedLine,      // a byte list continued past the end of the file or onto a blank line
    kUnknownData,         // what follows '=' is none of the forms above
    kTrailingText,        // something after the value on its line
    kZeroByte,            // a zero byte in the file
    kParseProblemCount
};

struct RegValue {
    std::string name;       // "" for the default value
    bool remove = false;    // "name"=-
    unsigned long type = 0;
    std::string data;       // the bytes to store
    int line = 0;           // where the value's line starts in the file
};

struct RegKey {
    HKEY root = nullptr;
    std::string subKey;     // below the root, "" for the root itself
    bool remove = false;    // a "[-...]" section
    int line = 0;
    std::vector<RegValue> values;
    // "HKEY_CURRENT_USER\Software\..." with the root's own name.
    std::string Path() const;
};

struct RegParseError {
    int line = 0;
    RegParseProblem problem = kParseOk;
};

// Reads a whole REGEDIT4 text. Returns true and the sections in the file's order, or false, no
// sections, and the first malformed line.
bool ParseRegFile(const std::string& text, std::vector<RegKey>& keys, RegParseError& error);

// Splits "HKEY_...\a\b" into the root and "a\b": false for an unknown root or an empty name
// anywhere in the path ("a\\b", a trailing backslash).
bool SplitKeyPath(const std::string& path, HKEY& root, std::string& subKey);

// Reads a quoted text at text[at] with the escapes \\ and \"; at ends after the closing quote.
bool ReadQuoted(const std::string& text, size_t& at, std::string& out);

// The list of files a backup copied, beside the copies: one line per file,
// "copy"="original path", the copy relative to the backup's folder, both quoted as above.
struct FileCopy {
    std::string copy;
    std::string original;
};
std::string FormatFileList(const std::vector<FileCopy>& files);
// false (and the line) when a line is not of that form or a copy's path leaves the folder
// (empty, absolute, or with a ".." part).
bool ParseFileList(const std::string& text, std::vector<FileCopy>& files, int& badLine);

}  // namespace regimport

// One thing that could not be written.
struct CRegImportFailure {
    CString what;           // "[HKEY_...\key]", or "[HKEY_...\key] "name"" / "... @" for a value
    long error = 0;         // the system's error (0 when link is set)
    bool link = false;      // not written because the key is, or lies below, a registry link
};

struct CRegImportReport {
    // A file that could not be read: the system's error. A malformed file: where and why.
    long readError = 0;
    regimport::RegParseError parse;
    int keysWritten = 0;    // sections whose key was opened or created
    int valuesWritten = 0;
    int keysDeleted = 0;
    int valuesDeleted = 0;
    std::vector<CRegImportFailure> failures;
    bool Complete() const { return readError == 0 && parse.problem == regimport::kParseOk && failures.empty(); }
};

class CRegImporter {
public:
    // Reads and writes a REGEDIT4 file. Returns 1 when all of it was written, 0 otherwise
    // (nothing at all when it cannot be read or is malformed). report is cleared first.
    static int ImportFile(const CString& path, CRegImportReport& report);
    static int ImportText(const std::string& text, CRegImportReport& report);
    // Writes sections already read.
    static int Apply(const std::vector<regimport::RegKey>& keys, CRegImportReport& report);
    // The string-table text of a parse problem.
    static CString ProblemText(regimport::RegParseProblem problem);
};
