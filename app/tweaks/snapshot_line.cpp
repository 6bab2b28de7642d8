/*
 * Parses and builds the entry lines of the settings snapshot. ParseSnapshotLine splits a line into
 * name, type and value and checks numbers with IsWholeNumber. ParseSnapshotEntryLine adds the
 * format 2 rules on top of it, turning ABSENT and a bare -1 text into flags and unquoting texts
 * through UnquoteSnapshotText. QuoteSnapshotText is the writing side, and UnquoteSnapshotText
 * reverses its escapes.
 */
#include "snapshot_line.h"

#include <cerrno>
#include <cstdlib>

namespace {

// Accepts an optional sign and at least one digit and nothing else, not even blanks, and the
// number must fit a long, which strtol reports through ERANGE. For example, "+7" and "-12" pass,
// while "-" and "3.5" fail.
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
    // A line with one comma or none is refused before any part is taken.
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

        // The checks run in this order, so a line with both an empty name and an unknown type
        // reports kLineEmptyName.
        if (parsed.name.IsEmpty()) reason = kLineEmptyName;
        else if (parsed.type == kSnapshotNone) reason = kLineUnknownType;
        else if (parsed.type != kSnapshotString && !IsWholeNumber(parsed.value)) reason = kLineBadNumber;
    }
    if (error) *error = reason;
    if (reason != kLineOk) return 0;
    // out is written only on success; after a refusal it keeps what it held.
    out = parsed;
    return 1;
}

const char* const kSnapshotAbsent = "ABSENT";
const char* const kSnapshotUnknownText = "-1";

CString QuoteSnapshotText(const CString& text)
{
    static const char kHex[] = "0123456789ABCDEF";
    CString out = "\"";
    for (int i = 0; i < text.GetLength(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\\' || c == '"') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
    return out;
}

namespace {

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

int UnquoteSnapshotText(const CString& quoted, CString& out)
{
    const int n = quoted.GetLength();
    if (n < 2 || quoted[0] != '"' || quoted[n - 1] != '"') return 0;
    CString text;
    for (int i = 1; i < n - 1; ++i) {
        const char c = quoted[i];
        if (c == '"') return 0;  // a quote inside stands escaped
        if (c != '\\') {
            text += c;
            continue;
        }
        // A backslash right before the closing quote leaves nothing to escape, so the text is
        // refused.
        if (++i >= n - 1) return 0;
        switch (quoted[i]) {
        case '\\': text += '\\'; break;
        case '"': text += '"'; break;
        case 'r': text += '\r'; break;
        case 'n': text += '\n'; break;
        case 't': text += '\t'; break;
        case 'x': {
            // Both hex digits must lie before the closing quote. Lower-case digits are refused
            // because HexDigit knows only upper case.
            if (i + 2 > n - 2) return 0;
            const int hi = HexDigit(quoted[i + 1]), lo = HexDigit(quoted[i + 2]);
            if (hi < 0 || lo < 0) return 0;
            const char byte = static_cast<char>(hi * 16 + lo);
            if (byte == '\0') return 0;  // a registry text ends at its first zero
            text += byte;
            i += 2;
            break;
        }
        default: return 0;
        }
    }
    out = text;
    return 1;
}

int ParseSnapshotEntryLine(const CString& text, int format, CSnapshotEntryLine& out, SnapshotLineError* error)
{
    SnapshotLineError reason = kLineOk;
    CSnapshotEntryLine parsed;
    if (format < 2) {
        if (!ParseSnapshotLine(text, parsed.line, &reason)) {
            if (error) *error = reason;
            return 0;
        }
        if (error) *error = kLineOk;
        out = parsed;
        return 1;
    }
    // The value part decides: the bare word ABSENT stands for any type.
    const int first = text.Find(',');
    const int second = first < 0 ? -1 : text.Find(',', first + 1);
    CString value = second < 0 ? CString() : text.Mid(second + 1);
    value.Trim();
    if (second >= 0 && value == kSnapshotAbsent) {
        // ABSENT is replaced by " 0" so that ParseSnapshotLine can check the name and the type
        // under its number rule, whatever the type; the value is emptied afterwards.
        if (!ParseSnapshotLine(text.Left(second + 1) + " 0", parsed.line, &reason)) {
            if (error) *error = reason;
            return 0;
        }
        parsed.line.value.Empty();
        parsed.absent = true;
    } else {
        if (!ParseSnapshotLine(text, parsed.line, &reason)) {
            if (error) *error = reason;
            return 0;
        }
        // The bare -1 is tested before unquoting because it carries no quotes.
        if (parsed.line.type == kSnapshotString && parsed.line.value == kSnapshotUnknownText) {
            parsed.line.value.Empty();
            parsed.unknown = true;
        } else if (parsed.line.type == kSnapshotString) {
            CString plain;
            if (!UnquoteSnapshotText(parsed.line.value, plain)) {
                if (error) *error = kLineBadText;
                return 0;
            }
            parsed.line.value = plain;
        }
    }
    if (error) *error = kLineOk;
    out = parsed;
    return 1;
}
