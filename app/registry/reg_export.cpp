// The REGEDIT4 text of a backup: plain functions of the recorded keys and values, no registry.
#include "reg_backup.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace regexport {

std::string Quoted(const CString& text)
{
    std::string out = "\"";
    for (char c : text.str()) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

bool CanCarry(const CString& text)
{
    for (char c : text.str())
        if (c == '\r' || c == '\n' || c == '\0') return false;
    return true;
}

namespace {

// A REG_SZ that regedit stores exactly from "text": the text and one terminating zero, nothing that
// a quoted string cannot carry.
bool PlainString(const CRegBackupValue& v)
{
    const std::string& d = v.data;
    if (v.type != REG_SZ || d.empty() || d.back() != '\0') return false;
    for (size_t i = 0; i + 1 < d.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(d[i]);
        if (c < 0x20 && c != '\t') return false;
    }
    return true;
}

std::string HexData(const std::string& head, const std::string& data)
{
    // regedit's own layout: lines of at most 80 characters, continued with ",\" and two blanks.
    std::string out = head;
    size_t lineStart = 0;
    char buf[4];
    for (size_t i = 0; i < data.size(); ++i) {
        std::snprintf(buf, sizeof buf, "%02x", static_cast<unsigned char>(data[i]));
        out += buf;
        if (i + 1 < data.size()) {
            out += ',';
            if (out.size() - lineStart > 75) {
                out += "\\\r\n  ";
                lineStart = out.size() - 2;
            }
        }
    }
    return out;
}

}  // namespace

std::string FormatValue(const CRegBackupValue& v)
{
    std::string head = v.name.IsEmpty() ? std::string("@") : Quoted(v.name);
    head += '=';
    if (PlainString(v)) return head + Quoted(CString(v.data.c_str()));
    if (v.type == REG_DWORD && v.data.size() == 4) {
        DWORD d = 0;
        memcpy(&d, v.data.data(), 4);
        char buf[16];
        std::snprintf(buf, sizeof buf, "dword:%08lx", static_cast<unsigned long>(d));
        return head + buf;
    }
    if (v.type == REG_BINARY) return HexData(head + "hex:", v.data);
    char kind[24];
    std::snprintf(kind, sizeof kind, "hex(%lx):", v.type);
    return HexData(head + kind, v.data);
}

std::string FormatRegFile(const std::vector<CRegBackupKey>& keys)
{
    std::string out = "REGEDIT4\r\n";
    for (const CRegBackupKey& k : keys) {
        out += "\r\n[" + k.path.str() + "]\r\n";
        for (const CRegBackupValue& v : k.values) out += FormatValue(v) + "\r\n";
    }
    out += "\r\n";
    return out;
}

}  // namespace regexport
