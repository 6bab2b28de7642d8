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
};

// "name, TYPE, value": the name and type end at the first and second comma, the value is the rest
// of the line (so a text may hold commas); each part is trimmed of blanks. Returns 1, or 0 with the
// reason in *error.
int ParseSnapshotLine(const CString& line, CSnapshotLine& out, SnapshotLineError* error = nullptr);
