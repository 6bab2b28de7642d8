#include "snapshot_line.h"

#include <cerrno>
#include <cstdlib>

namespace {

bool IsWholeNumber(const CString& text)
{
    if (text.IsEmpty()) return false;
    int i = (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (i == text.GetLength()) return false;
    for (; i < text.GetLength(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    errno = 0;
    long v = std::strtol(text, nullptr, 10);
    (void)v;
    return errno != ERANGE;
}

}  // namespace

int ParseSnapshotLine(const CString& line, CSnapshotLine& out, SnapshotLineError* error)
{
    SnapshotLineError reason = kLineOk;
    CSnapshotLine parsed;
    const int first = line.Find(',');
    const int second = first < 0 ? -1 : line.Find(',', first + 1);
    if (second < 0) {
        reason = kLineMissingParts;
    } else {
        parsed.name = line.Left(first);
        parsed.name.Trim();
        CString type = line.Mid(first + 1, second - first - 1);
        type.Trim();
        parsed.value = line.Mid(second + 1);
        parsed.value.Trim();
        if (type == "BOOL") parsed.type = kSnapshotBool;
        else if (type == "LONG") parsed.type = kSnapshotLong;
        else if (type == "STRING") parsed.type = kSnapshotString;

        if (parsed.name.IsEmpty()) reason = kLineEmptyName;
        else if (parsed.type == kSnapshotNone) reason = kLineUnknownType;
        else if (parsed.type != kSnapshotString && !IsWholeNumber(parsed.value)) reason = kLineBadNumber;
    }
    if (error) *error = reason;
    if (reason != kLineOk) return 0;
    out = parsed;
    return 1;
}
