// A small reader of REGEDIT4 text for the round-trip fuzzing of the backup writer: keys in
// brackets, value lines ("name" or @, then a quoted text, dword: or hex(N): bytes, continued over
// lines ending in a backslash). Like regedit, it takes a lone LF as a line end too. It reads only
// the forms the writer produces; anything else makes it fail.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace regedit4 {

struct Value {
    std::string name;       // "" for @
    unsigned long type = 0;
    std::string data;
};

struct Key {
    std::string path;
    std::vector<Value> values;
};

namespace detail {

inline int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A quoted text from s[at] (which is '"'); at ends after the closing quote.
inline bool Unquote(const std::string& s, size_t& at, std::string& out)
{
    if (at >= s.size() || s[at] != '"') return false;
    out.clear();
    for (++at; at < s.size(); ++at) {
        char c = s[at];
        if (c == '"') {
            ++at;
            return true;
        }
        if (c == '\\') {
            if (++at >= s.size()) return false;
            c = s[at];
            if (c != '\\' && c != '"') return false;
        }
        out += c;
    }
    return false;
}

inline bool HexList(const std::string& s, size_t at, std::string& out)
{
    out.clear();
    if (at == s.size()) return true;
    for (;;) {
        if (at + 2 > s.size()) return false;
        int hi = HexDigit(s[at]), lo = HexDigit(s[at + 1]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi * 16 + lo);
        at += 2;
        if (at == s.size()) return true;
        if (s[at] != ',') return false;
        ++at;
    }
}

inline bool ParseValue(const std::string& line, Value& v)
{
    size_t at = 0;
    if (line.compare(0, 2, "@=") == 0) {
        v.name.clear();
        at = 1;
    } else if (!Unquote(line, at, v.name)) {
        return false;
    }
    if (at >= line.size() || line[at] != '=') return false;
    ++at;
    if (at < line.size() && line[at] == '"') {
        if (!Unquote(line, at, v.data) || at != line.size()) return false;
        v.type = 1;  // REG_SZ, stored with its terminating zero
        v.data += '\0';
        return true;
    }
    if (line.compare(at, 6, "dword:") == 0) {
        at += 6;
        if (line.size() - at != 8) return false;
        uint32_t d = 0;
        for (; at < line.size(); ++at) {
            int h = HexDigit(line[at]);
            if (h < 0) return false;
            d = d * 16 + static_cast<uint32_t>(h);
        }
        v.type = 4;
        v.data.assign(reinterpret_cast<const char*>(&d), 4);
        return true;
    }
    if (line.compare(at, 4, "hex:") == 0) {
        v.type = 3;
        return HexList(line, at + 4, v.data);
    }
    if (line.compare(at, 4, "hex(") == 0) {
        at += 4;
        unsigned long type = 0;
        size_t digits = 0;
        for (; at < line.size() && HexDigit(line[at]) >= 0; ++at, ++digits) type = type * 16 + static_cast<unsigned long>(HexDigit(line[at]));
        if (digits == 0 || digits > 8 || line.compare(at, 2, "):") != 0) return false;
        v.type = type;
        return HexList(line, at + 2, v.data);
    }
    return false;
}

}  // namespace detail

// Reads the whole text; false when it holds anything the writer does not produce.
inline bool Read(const std::string& text, std::vector<Key>& keys)
{
    keys.clear();
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    if (lines.empty() || lines[0] != "REGEDIT4") return false;
    for (size_t i = 1; i < lines.size(); ++i) {
        std::string line = lines[i];
        if (line.empty()) continue;
        if (line[0] == '[') {
            if (line.back() != ']') return false;
            keys.push_back(Key{line.substr(1, line.size() - 2), {}});
            continue;
        }
        // A backslash at the end continues the line on the next one, after its indentation.
        while (!line.empty() && line.back() == '\\' && i + 1 < lines.size()) {
            line.pop_back();
            const std::string& next = lines[++i];
            size_t skip = next.find_first_not_of(' ');
            line += skip == std::string::npos ? std::string() : next.substr(skip);
        }
        Value v;
        if (keys.empty() || !detail::ParseValue(line, v)) return false;
        keys.back().values.push_back(v);
    }
    return true;
}

}  // namespace regedit4
