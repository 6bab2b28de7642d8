// One entry line of the settings snapshot ("name, TYPE, value") as a plain function of its text.
// The snapshot file is outside input: whatever a line holds, it is taken apart here or refused.
#pragma once

#include "fw/cstring.h"

// The type of an entry line of the settings snapshot.
enum SnapshotType {
    kSnapshotNone = 0,
    kSnapshotBool,             // "%s, BOOL, %d" with the number
    kSnapshotLong,             // "%s, LONG, %d" with the number
    kSnapshotString,           // "%s, STRING, %s" with text[slot]
};

// One entry line, split into its three parts.
struct CSnapshotLine {
    CString name;
    SnapshotType type = kSnapshotNone;
    CString value;
};

enum SnapshotLineError {
    kLineOk = 0,
    kLineMissingParts,     // fewer than two commas
    kLineEmptyName,
    kLineUnknownType,      // not BOOL, LONG or STRING
    kLineBadNumber,        // a BOOL or LONG value that is not a whole number
    kLineBadText,          // format 2: a STRING value that is not a whole quoted text
};

// "name, TYPE, value": the name and type end at the first and second comma, the value is the rest
// of the line (so a text may hold commas); each part is trimmed of blanks. Returns 1, or 0 with the
// reason in *error.
int ParseSnapshotLine(const CString& line, CSnapshotLine& out, SnapshotLineError* error = nullptr);

// Files of format 2 (a "Format: 2" line follows the time stamp) store every text in double
// quotes, with a backslash before a backslash or a double quote and "\r", "\n", "\t" or "\xHH"
// (two upper-case hexadecimal digits) for the other control characters, so that line breaks,
// leading and trailing blanks and empty texts come back as they were. A value that was absent is
// the bare word ABSENT, for any type; a text that was there but could not be read is a bare -1
// (as a number that could not be read), and the restore leaves it alone. Files without the line
// are format 1: texts stand unquoted.
const int kSnapshotFormat = 2;
extern const char* const kSnapshotAbsent;       // "ABSENT"
extern const char* const kSnapshotUnknownText;  // "-1"

// The text quoted and escaped as format 2 stores it.
CString QuoteSnapshotText(const CString& text);
// The reverse: 1 with the text when `quoted` is a whole quoted text, else 0 and `out` untouched.
int UnquoteSnapshotText(const CString& quoted, CString& out);

// One entry line of a file of the given format: as ParseSnapshotLine, and in format 2 the bare
// word ABSENT for any type (absent = true, value empty), a bare -1 for a text (unknown = true,
// value empty) and texts in quotes, handed back unquoted. A format 2 text without its quotes is
// refused (kLineBadText).
struct CSnapshotEntryLine {
    CSnapshotLine line;
    bool absent = false;
    bool unknown = false;
};
int ParseSnapshotEntryLine(const CString& text, int format, CSnapshotEntryLine& out, SnapshotLineError* error = nullptr);
