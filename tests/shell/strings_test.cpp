// The string table reaches the program byte for byte in Windows-1252.
#include "fw/cstring.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <map>

using namespace vlttest;

namespace {

// Loaded once as a data file through the function-local static, so resources are read without
// running the program and every call returns the same module.
HMODULE ProgramModule()
{
    static HMODULE module = LoadLibraryExA(ProgramDir() + "\\Veltra6.exe", nullptr, LOAD_LIBRARY_AS_DATAFILE);
    return module;
}

std::string LoadFrom(HMODULE module, UINT id)
{
    char buf[8192];
    // LoadStringA returns the count of characters copied and 0 for an unknown id, so a missing
    // entry compares as an empty string.
    int n = LoadStringA(module, id, buf, sizeof buf);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

std::string Utf8To1252(const std::string& utf8)
{
    // Strict check: invalid UTF-8 makes wn 0, and the 1252 conversion of nothing then yields an
    // empty string.
    int wn = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.c_str(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring w(static_cast<size_t>(wn), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), static_cast<int>(utf8.size()), &w[0], wn);
    int n = WideCharToMultiByte(1252, 0, w.c_str(), wn, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(1252, 0, w.c_str(), wn, &out[0], n, nullptr, nullptr);
    return out;
}

// The entries of the resource script, as the resource compiler reads them.
std::map<UINT, std::string> ParseStringTable(const std::string& script)
{
    std::map<UINT, std::string> table;
    size_t pos = 0;
    while (pos < script.size()) {
        size_t end = script.find('\n', pos);
        if (end == std::string::npos) end = script.size();
        std::string line = script.substr(pos, end - pos);
        pos = end + 1;
        size_t i = line.find_first_not_of(" \t");
        // Only lines whose first non-blank character is a digit are entries; atoi stops at the
        // first non-digit, so "147 \"x\"" gives id 147.
        if (i == std::string::npos || !isdigit(static_cast<unsigned char>(line[i]))) continue;
        UINT id = static_cast<UINT>(atoi(line.c_str() + i));
        size_t q = line.find('"', i);
        if (q == std::string::npos) continue;
        std::string text;
        for (size_t k = q + 1; k < line.size(); ++k) {
            char c = line[k];
            if (c == '"') {
                // A doubled quote yields one quote and a single quote ends the text; after a
                // backslash, n, t and r become control characters and any other character stands
                // for itself.
                if (k + 1 < line.size() && line[k + 1] == '"') { text += '"'; ++k; continue; }
                break;
            }
            if (c == '\\' && k + 1 < line.size()) {
                char e = line[++k];
                text += e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e;
                continue;
            }
            text += c;
        }
        // A repeated id keeps the last text read.
        table[id] = Utf8To1252(text);
    }
    return table;
}

}  // namespace

TEST(StringTable, AccentedTextsLoadByteForByte)
{
    ASSERT_NE(nullptr, ProgramModule());
    struct Row { UINT id; const char* bytes; } rows[] = {
        {219, "No se puede crear un archivo de registro."},
        {170, "No se puede crear un archivo de reg. de copia de seguridad."},
        {147, "Predeterminado: Esta opci\xF3n est\xE1 marcada."},
        {403, "Si modifica los ajustes, tiene que reiniciar el sistema para que surtan efectos los cambios.\n"
              "Pulse S\xED para reiniciar ahora, o \npulse No para reiniciarlo manualmente m\xE1s tarde."},
    };
    for (const Row& r : rows) {
        // Checks both the raw resource and the program's own LoadStringText path.
        EXPECT_EQ(Printable(r.bytes), Printable(LoadFrom(ProgramModule(), r.id))) << r.id;
        EXPECT_EQ(Printable(r.bytes), Printable(LoadStringText(r.id).str())) << r.id;
    }
}

TEST(StringTable, EveryEntryOfTheScriptLoadsExactly)
{
    std::string script = ReadFileBytes(TestDataPath("strings.rc"));
    ASSERT_FALSE(script.empty());
    std::map<UINT, std::string> table = ParseStringTable(script);
    // Guards against a parser that silently reads almost nothing.
    ASSERT_GT(table.size(), 300u);
    for (const auto& entry : table)
        EXPECT_EQ(Printable(entry.second), Printable(LoadFrom(ProgramModule(), entry.first))) << entry.first;
}
