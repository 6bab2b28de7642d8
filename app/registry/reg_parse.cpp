// Reading REGEDIT4 text: plain functions of the file's bytes, no registry.
#include "reg_import.h"
#include "scan_rules.h"

#include <cstring>

namespace regimport {

namespace {

// One line of the text without its line end, with its 1-based number, so that each problem can
// name the line it was found on.
struct Line {
    std::string text;  // without its line end
    int number;
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Gives 0 to 15 for a hexadecimal digit in either case and -1 for anything else; the callers use
// -1 both to stop reading digits and to refuse a byte.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

size_t SkipBlanks(const std::string& s, size_t at)
{
    while (at < s.size() && IsBlank(s[at])) ++at;
    return at;
}

bool OnlyBlanksFrom(const std::string& s, size_t at) { return SkipBlanks(s, at) == s.size(); }

std::string TrimRight(const std::string& s)
{
    size_t end = s.size();
    while (end > 0 && IsBlank(s[end - 1])) --end;
    return s.substr(0, end);
}

// Only the text side is lowered, so word must be written in lower case, as every caller's literal
// is; "DWORD:" then matches "dword:".
bool StartsNoCase(const std::string& s, size_t at, const char* word)
{
    size_t n = std::strlen(word);
    if (s.size() - at < n) return false;
    for (size_t i = 0; i < n; ++i) {
        char a = s[at + i], b = word[i];
        if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
        if (a != b) return false;
    }
    return true;
}

// Both sides are folded to upper case, ASCII letters only, so "hkey_users" equals "HKEY_USERS".
bool EqualNoCase(const std::string& a, const char* b)
{
    if (a.size() != std::strlen(b)) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
        if (x != y) return false;
    }
    return true;
}

// Splits the text at LF; a CR before the LF belongs to the line end.
std::vector<Line> SplitLines(const std::string& text)
{
    std::vector<Line> lines;
    size_t start = 0;
    int number = 1;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(Line{line, number++});
        start = end + 1;
    }
    return lines;
}

// Walks the lines once, appending each section to m_keys and each value to the last section. m_at
// is the index of the current line; ByteList moves it past continuation lines, so the loop in Run
// goes on after them. The first problem is recorded in m_error and ends the walk.
class CParser {
public:
    CParser(const std::vector<Line>& lines, std::vector<RegKey>& keys, RegParseError& error)
        : m_lines(lines), m_keys(keys), m_error(error)
    {
    }

    bool Run()
    {
        if (m_lines.empty() || TrimRight(m_lines[0].text) != "REGEDIT4") return Fail(1, kNoHeader);
        for (m_at = 1; m_at < m_lines.size(); ++m_at) {
            const Line& line = m_lines[m_at];
            size_t start = SkipBlanks(line.text, 0);
            // Blank lines and ';' comments are skipped even when indented; a ';' after other text
            // is not a comment.
            if (start == line.text.size() || line.text[start] == ';') continue;
            if (line.text[start] == '[') {
                if (!KeyLine(line, start)) return false;
                continue;
            }
            if (m_keys.empty()) return Fail(line.number, kValueOutsideKey);
            if (m_keys.back().remove) return Fail(line.number, kValueInDeletedKey);
            RegValue value;
            value.line = line.number;
            if (!ValueLine(line.text, start, value)) return false;
            m_keys.back().values.push_back(value);
        }
        return true;
    }

private:
    // Always returns false, so that each check can end with return Fail(...).
    bool Fail(int line, RegParseProblem problem)
    {
        m_error.line = line;
        m_error.problem = problem;
        return false;
    }

    bool KeyLine(const Line& line, size_t start)
    {
        std::string text = TrimRight(line.text);
        // The '[' and a closing ']' after trailing blanks are both required; "[]" passes here but
        // then fails in SplitKeyPath, whose empty root name matches no root.
        if (text.size() - start < 2 || text.back() != ']') return Fail(line.number, kBadKeyLine);
        // For "[-HKEY_USERS\a]" inner becomes "-HKEY_USERS\a", and then "HKEY_USERS\a" with remove
        // set.
        std::string inner = text.substr(start + 1, text.size() - start - 2);
        RegKey key;
        key.line = line.number;
        if (!inner.empty() && inner[0] == '-') {
            key.remove = true;
            inner.erase(0, 1);
        }
        // A root cannot be deleted.
        if (!SplitKeyPath(inner, key.root, key.subKey) || (key.remove && key.subKey.empty()))
            return Fail(line.number, kBadKeyPath);
        m_keys.push_back(key);
        return true;
    }

    bool ValueLine(const std::string& text, size_t at, RegValue& value)
    {
        const int number = m_lines[m_at].number;
        if (text[at] == '@') {
            ++at;
        } else if (text[at] == '"') {
            if (!ReadQuoted(text, at, value.name)) return Fail(number, kBadName);
        } else {
            return Fail(number, kBadName);
        }
        at = SkipBlanks(text, at);
        // A name with no '=' after it, blanks aside, counts as a bad name, not as unknown data.
        if (at >= text.size() || text[at] != '=') return Fail(number, kBadName);
        at = SkipBlanks(text, at + 1);
        if (at < text.size() && text[at] == '-') {
            if (!OnlyBlanksFrom(text, at + 1)) return Fail(number, kTrailingText);
            value.remove = true;
            return true;
        }
        if (at < text.size() && text[at] == '"') {
            if (!ReadQuoted(text, at, value.data)) return Fail(number, kBadString);
            if (!OnlyBlanksFrom(text, at)) return Fail(number, kTrailingText);
            value.type = 1;  // REG_SZ
            // The terminating zero is part of the data: "ab" is stored as 61 62 00, matching what
            // the backup writer accepts as a plain string.
            value.data += '\0';
            return true;
        }
        if (StartsNoCase(text, at, "dword:")) {
            at += 6;
            unsigned long d = 0;
            size_t digits = 0;
            for (; at < text.size() && HexDigit(text[at]) >= 0; ++at, ++digits)
                d = (d << 4) | static_cast<unsigned long>(HexDigit(text[at]));
            // One to eight digits are taken, so "dword:1f" gives 0x1f and a ninth digit refuses
            // the line.
            if (digits == 0 || digits > 8) return Fail(number, kBadDword);
            if (!OnlyBlanksFrom(text, at)) return Fail(number, kTrailingText);
            value.type = 4;  // REG_DWORD, little-endian
            // Lowest byte first: 0x12345678 becomes 78 56 34 12.
            for (int i = 0; i < 4; ++i) value.data += static_cast<char>((d >> (8 * i)) & 0xff);
            return true;
        }
        if (StartsNoCase(text, at, "hex:")) {
            value.type = 3;  // REG_BINARY
            return ByteList(text, at + 4, value.data);
        }
        if (StartsNoCase(text, at, "hex(")) {
            at += 4;
            unsigned long type = 0;
            size_t digits = 0;
            for (; at < text.size() && HexDigit(text[at]) >= 0; ++at, ++digits)
                type = (type << 4) | static_cast<unsigned long>(HexDigit(text[at]));
            // The type's digits must be followed directly by "):", with no blanks: "hex(2):41,00"
            // gives type 2 and the bytes 41 00.
            if (digits == 0 || digits > 8 || text.compare(at, 2, "):") != 0) return Fail(number, kBadHex);
            value.type = type;
            return ByteList(text, at + 2, value.data);
        }
        return Fail(number, kUnknownData);
    }

    // "xx,xx,...": bytes of one or two hexadecimal digits, blanks allowed around them. A backslash
    // after a comma, at the end of the line, continues the list on the next line.
    bool ByteList(const std::string& first, size_t at, std::string& out)
    {
        // text points at the line being read; after a continuation it points into m_lines, and the
        // error line follows m_at. "hex:01,02,\" followed by "  03" gives 01 02 03, and m_at is
        // left on the second line. An empty list ("hex:") is accepted and gives no bytes.
        const std::string* text = &first;
        bool afterComma = false;
        bool any = false;
        for (;;) {
            const int number = m_lines[m_at].number;
            at = SkipBlanks(*text, at);
            if (at == text->size()) {
                if (afterComma) return Fail(number, kBadHex);
                return true;
            }
            char c = (*text)[at];
            if (c == '\\') {
                // The backslash must follow a comma and end the line; the next line must exist and
                // must not be blank.
                if (!afterComma || !OnlyBlanksFrom(*text, at + 1)) return Fail(number, kBadHex);
                if (m_at + 1 >= m_lines.size()) return Fail(number, kUnfinishedLine);
                ++m_at;
                text = &m_lines[m_at].text;
                if (OnlyBlanksFrom(*text, 0)) return Fail(m_lines[m_at].number, kUnfinishedLine);
                at = 0;
                continue;
            }
            if (c == ',') {
                // A comma is refused before the first byte and straight after another comma, and a
                // list that ends just after a comma is refused too.
                if (!any || afterComma) return Fail(number, kBadHex);
                afterComma = true;
                ++at;
                continue;
            }
            // Two bytes with no comma between them, such as "01 02", are refused.
            if (any && !afterComma) return Fail(number, kBadHex);
            int hi = HexDigit(c);
            if (hi < 0) return Fail(number, kBadHex);
            ++at;
            int byte = hi;
            // A single digit is a whole byte ("1" gives 01); "abc" reads ab, and then c is refused
            // because no comma comes first.
            if (at < text->size() && HexDigit((*text)[at]) >= 0) {
                byte = byte * 16 + HexDigit((*text)[at]);
                ++at;
            }
            out += static_cast<char>(byte);
            any = true;
            afterComma = false;
        }
    }

    // Borrowed from ParseRegFile, which keeps the lines alive for the whole run; m_keys and
    // m_error are the caller's outputs, written in place.
    const std::vector<Line>& m_lines;
    std::vector<RegKey>& m_keys;
    RegParseError& m_error;
    size_t m_at = 0;
};

}  // namespace

std::string RegKey::Path() const
{
    // The root's name comes from scanrules::RootName; with an empty subKey the path is the root's
    // name alone.
    std::string path = scanrules::RootName(root);
    if (!subKey.empty()) path += "\\" + subKey;
    return path;
}

// out is cleared only once the opening quote is found, and at moves only on success. "a\"b" in
// quotes gives a"b, with at just past the closing quote; an unknown escape or a missing closing
// quote gives false.
bool ReadQuoted(const std::string& text, size_t& at, std::string& out)
{
    if (at >= text.size() || text[at] != '"') return false;
    out.clear();
    for (size_t i = at + 1; i < text.size(); ++i) {
        char c = text[i];
        if (c == '"') {
            at = i + 1;
            return true;
        }
        if (c == '\\') {
            if (++i >= text.size()) return false;
            c = text[i];
            if (c != '\\' && c != '"') return false;
        }
        out += c;
    }
    return false;
}

bool SplitKeyPath(const std::string& path, HKEY& root, std::string& subKey)
{
    static const HKEY kRoots[] = {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER, HKEY_CLASSES_ROOT, HKEY_USERS,
                                  HKEY_CURRENT_CONFIG};
    size_t slash = path.find('\\');
    std::string rootName = path.substr(0, slash);
    HKEY found = nullptr;
    for (HKEY r : kRoots) {
        const char* name = scanrules::RootName(r);
        // Every root is compared by name, ignoring case; the first part is the whole path when it
        // has no backslash.
        if (EqualNoCase(rootName, name)) found = r;
    }
    if (!found) return false;
    std::string rest = slash == std::string::npos ? std::string() : path.substr(slash + 1);
    if (slash != std::string::npos) {
        // Every name along the path has at least one character.
        size_t start = 0;
        for (;;) {
            size_t next = rest.find('\\', start);
            // next == start means an empty name between two backslashes; start == rest.size()
            // means a trailing backslash. So "HKEY_USERS\" and "HKEY_USERS\a\\b" are refused,
            // while "HKEY_USERS" alone gives an empty subKey.
            if (next == start || start == rest.size()) return false;
            if (next == std::string::npos) break;
            start = next + 1;
        }
    }
    root = found;
    subKey = rest;
    return true;
}

bool ParseRegFile(const std::string& text, std::vector<RegKey>& keys, RegParseError& error)
{
    keys.clear();
    error = RegParseError();
    std::vector<Line> lines = SplitLines(text);
    // A zero byte would end a name or text early wherever it stands.
    for (const Line& line : lines) {
        if (line.text.find('\0') != std::string::npos) {
            error.line = line.number;
            error.problem = kZeroByte;
            return false;
        }
    }
    CParser parser(lines, keys, error);
    if (!parser.Run()) {
        // A failed run has appended some sections already; clearing them means the caller gets all
        // of the file or none of it.
        keys.clear();
        return false;
    }
    return true;
}

// Backslashes and quotes are escaped exactly as ReadQuoted undoes them, one CR LF line per file:
// the copy a\b.dll is written as "a\\b.dll".
std::string FormatFileList(const std::vector<FileCopy>& files)
{
    std::string out;
    for (const FileCopy& f : files) {
        std::string copy = "\"", original = "\"";
        for (char c : f.copy) {
            if (c == '\\' || c == '"') copy += '\\';
            copy += c;
        }
        for (char c : f.original) {
            if (c == '\\' || c == '"') original += '\\';
            original += c;
        }
        out += copy + "\"=" + original + "\"\r\n";
    }
    return out;
}

bool ParseFileList(const std::string& text, std::vector<FileCopy>& files, int& badLine)
{
    files.clear();
    badLine = 0;
    for (const Line& line : SplitLines(text)) {
        if (OnlyBlanksFrom(line.text, 0)) continue;
        FileCopy f;
        size_t at = 0;
        // No blanks are allowed before the first quote or around '='; blanks are allowed only
        // after the original's closing quote.
        bool ok = ReadQuoted(line.text, at, f.copy) && at < line.text.size() && line.text[at] == '=';
        if (ok) {
            ++at;
            ok = ReadQuoted(line.text, at, f.original) && OnlyBlanksFrom(line.text, at) && !f.original.empty();
        }
        // The copy stays inside the backup's folder.
        if (ok) ok = !f.copy.empty() && f.copy[0] != '\\' && f.copy.find(':') == std::string::npos;
        if (ok) {
            // Wrapping the copy in backslashes lets one search find "." and ".." parts at its
            // start, middle or end: "..\x" becomes "\..\x\". An empty part, including a trailing
            // backslash, shows up as two backslashes.
            const std::string parts = "\\" + f.copy + "\\";
            ok = parts.find("\\..\\") == std::string::npos && parts.find("\\.\\") == std::string::npos &&
                 parts.find("\\\\") == std::string::npos && f.copy.find('/') == std::string::npos;
        }
        // The first bad line clears what was read and stops, so the list is taken whole or not at
        // all.
        if (!ok || line.text.find('\0') != std::string::npos) {
            files.clear();
            badLine = line.number;
            return false;
        }
        files.push_back(f);
    }
    return true;
}

}  // namespace regimport
