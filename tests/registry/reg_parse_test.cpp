// Reading REGEDIT4 text: what our backup writer and regedit write, and where malformed files are
// refused. Plain functions, fed with literal files.
#include "reg_backup.h"
#include "reg_import.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace regimport;

namespace {

// The bytes of a literal, zero bytes included (not its terminating zero).
template <size_t N>
std::string Bytes(const char (&s)[N])
{
    // N counts the terminating zero the compiler appends, so N - 1 keeps every written byte,
    // embedded zeros included. For example, Bytes("ab\0") has N = 4 and yields the three bytes
    // 'a', 'b', 0, which a const char* constructor would cut to two.
    return std::string(s, N - 1);
}

// The sections read, one line each: "[path]" or "[-path]", then per value " name=type:bytes" (the
// bytes in hexadecimal) or " name=-"; the default value shows as "(default)".
std::string Describe(const std::vector<RegKey>& keys)
{
    // The output is built section by section, so it checks the order of sections and of values as
    // well as their contents.
    std::string out;
    for (const RegKey& k : keys) {
        // The remove flag alone picks the "[-" prefix; the path text comes from Path(), which
        // joins the root and the subkey.
        out += std::string(k.remove ? "[-" : "[") + k.Path() + "]";
        for (const RegValue& v : k.values) {
            out += " " + (v.name.empty() ? std::string("(default)") : v.name) + "=";
            // A deleted value has no type or bytes to show, so it skips the formatting below.
            if (v.remove) {
                out += "-";
                continue;
            }
            char buf[16];
            // The type is printed in hexadecimal, matching how hex(n) is read: hex(12345) in the
            // table comes out as "12345:".
            std::snprintf(buf, sizeof buf, "%lx:", v.type);
            out += buf;
            // Going through unsigned char keeps bytes above 0x7f from sign-extending, so 0xf3
            // prints as "f3".
            for (unsigned char c : v.data) {
                std::snprintf(buf, sizeof buf, "%02x", c);
                out += buf;
            }
        }
        // Every section ends its own line, so an empty key still gives a line such as
        // "[HKEY_CURRENT_USER\\A]\n".
        out += "\n";
    }
    return out;
}

// One accepted file: label names the row in failure messages, text is the whole file, and expected
// is Describe's rendering of what must be read.
struct ReadRow {
    const char* label;
    std::string text;
    const char* expected;
};

// Parameterised over ReadRow, so each entry of kReadRows runs and reports as its own test.
class ReadTable : public ::testing::TestWithParam<ReadRow> {};

const std::string H = "REGEDIT4\r\n\r\n";

// Expected forms in these rows: quoted text gains a trailing 00 byte, so "ab" becomes 616200. A
// dword is stored little-endian and padded to four bytes, so fF becomes ff000000. A byte list
// keeps its bytes as written.
const ReadRow kReadRows[] = {
    {"header only", "REGEDIT4\r\n", ""},
    {"header without a line end", "REGEDIT4", ""},
    {"empty key", H + "[HKEY_CURRENT_USER\\Software\\A]\r\n", "[HKEY_CURRENT_USER\\Software\\A]\n"},
    {"text value with its terminating zero", H + "[HKEY_CURRENT_USER\\A]\r\n\"Name\"=\"ab\"\r\n",
     "[HKEY_CURRENT_USER\\A] Name=1:616200\n"},
    {"escapes in name and text", H + "[HKEY_CURRENT_USER\\A]\r\n\"q\\\"n\\\\\"=\"\\\"C:\\\\p.exe\\\" -x\"\r\n",
     "[HKEY_CURRENT_USER\\A] q\"n\\=1:22433a5c702e65786522202d7800\n"},
    {"default value and empty text", H + "[HKEY_CURRENT_USER\\A]\r\n@=\"\"\r\n", "[HKEY_CURRENT_USER\\A] (default)=1:00\n"},
    {"an empty quoted name is the default value", H + "[HKEY_CURRENT_USER\\A]\r\n\"\"=\"v\"\r\n",
     "[HKEY_CURRENT_USER\\A] (default)=1:7600\n"},
    {"dword, little-endian", H + "[HKEY_CURRENT_USER\\A]\r\n\"d\"=dword:12345678\r\n",
     "[HKEY_CURRENT_USER\\A] d=4:78563412\n"},
    {"dword with fewer digits, upper case", H + "[HKEY_CURRENT_USER\\A]\r\n\"d\"=DWORD:fF\r\n",
     "[HKEY_CURRENT_USER\\A] d=4:ff000000\n"},
    {"binary", H + "[HKEY_CURRENT_USER\\A]\r\n\"b\"=hex:00,ff,1\r\n", "[HKEY_CURRENT_USER\\A] b=3:00ff01\n"},
    {"empty binary", H + "[HKEY_CURRENT_USER\\A]\r\n\"b\"=hex:\r\n", "[HKEY_CURRENT_USER\\A] b=3:\n"},
    {"typed bytes", H + "[HKEY_CURRENT_USER\\A]\r\n\"e\"=hex(2):25,61,25,00\r\n\"m\"=hex(7):61,00,00\r\n"
                        "\"n\"=hex(0):\r\n\"o\"=hex(12345):05\r\n",
     "[HKEY_CURRENT_USER\\A] e=2:25612500 m=7:610000 n=0: o=12345:05\n"},
    {"continued byte list", H + "[HKEY_CURRENT_USER\\A]\r\n\"b\"=hex:01,02,\\\r\n  03,04,\\\r\n\t 05\r\n\"c\"=dword:1\r\n",
     "[HKEY_CURRENT_USER\\A] b=3:0102030405 c=4:01000000\n"},
    {"blanks around the parts", H + "[HKEY_CURRENT_USER\\A]  \r\n  \"b\" = hex: 01 , 02 \r\n",
     "[HKEY_CURRENT_USER\\A] b=3:0102\n"},
    {"deletions", H + "[-HKEY_LOCAL_MACHINE\\Software\\Gone]\r\n\r\n[HKEY_CURRENT_USER\\A]\r\n\"v\"=-\r\n@=-\r\n",
     "[-HKEY_LOCAL_MACHINE\\Software\\Gone]\n[HKEY_CURRENT_USER\\A] v=- (default)=-\n"},
    {"comments and blank lines", "REGEDIT4\r\n; a comment\r\n\r\n[HKEY_CURRENT_USER\\A]\r\n  ; another\r\n\r\n\"v\"=\"x\"\r\n",
     "[HKEY_CURRENT_USER\\A] v=1:7800\n"},
    {"line feeds alone", "REGEDIT4\n\n[HKEY_CURRENT_USER\\A]\n\"b\"=hex:01,\\\n  02\n",
     "[HKEY_CURRENT_USER\\A] b=3:0102\n"},
    {"Windows-1252 bytes pass through", H + "[HKEY_CURRENT_USER\\Espa\xf1ol]\r\n\"Canci\xf3n\"=\"\xe9\x80\x81\"\r\n",
     "[HKEY_CURRENT_USER\\Espa\xf1ol] Canci\xf3n=1:e9808100\n"},
    {"every root, in any case",
     H + "[hkey_local_machine\\A]\r\n[HKEY_CURRENT_USER\\A]\r\n[Hkey_Classes_Root\\A]\r\n[HKEY_USERS\\A]\r\n"
         "[HKEY_CURRENT_CONFIG\\A]\r\n",
     "[HKEY_LOCAL_MACHINE\\A]\n[HKEY_CURRENT_USER\\A]\n[HKEY_CLASSES_ROOT\\A]\n[HKEY_USERS\\A]\n[HKEY_CURRENT_CONFIG\\A]\n"},
    {"a root's own values", H + "[HKEY_CURRENT_USER]\r\n\"v\"=dword:0\r\n", "[HKEY_CURRENT_USER] v=4:00000000\n"},
    {"brackets and blanks inside a key name", H + "[HKEY_CURRENT_USER\\a]b [c] ]\r\n",
     "[HKEY_CURRENT_USER\\a]b [c] ]\n"},
    {"the same key twice stays two sections", H + "[HKEY_CURRENT_USER\\A]\r\n\"x\"=\"1\"\r\n[HKEY_CURRENT_USER\\A]\r\n",
     "[HKEY_CURRENT_USER\\A] x=1:3100\n[HKEY_CURRENT_USER\\A]\n"},
    {"a name that looks like other syntax", H + "[HKEY_CURRENT_USER\\A]\r\n\"@\"=\"=\"\r\n\"[x]\"=\"-\"\r\n",
     "[HKEY_CURRENT_USER\\A] @=1:3d00 [x]=1:2d00\n"},
};

}  // namespace

TEST_P(ReadTable, ReadsEachForm)
{
    const ReadRow& r = GetParam();
    std::vector<RegKey> keys;
    RegParseError error;
    // ASSERT stops a refused row before comparing, and the message gives the line and problem
    // where reading stopped.
    ASSERT_TRUE(ParseRegFile(r.text, keys, error)) << r.label << ": line " << error.line << " problem " << error.problem;
    EXPECT_EQ(std::string(r.expected), Describe(keys)) << r.label;
}

// Expands to one ReadTable case per entry of kReadRows.
INSTANTIATE_TEST_SUITE_P(Rows, ReadTable, ::testing::ValuesIn(kReadRows));

namespace {

struct RefuseRow {
    const char* label;
    std::string text;
    int line;
    RegParseProblem problem;
};

class RefuseTable : public ::testing::TestWithParam<RefuseRow> {};

const std::string K = H + "[HKEY_CURRENT_USER\\A]\r\n";  // the value lines below start at line 4

const RefuseRow kRefuseRows[] = {
    {"empty file", "", 1, kNoHeader},
    {"the Unicode format", "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\A]\r\n", 1, kNoHeader},
    {"header after a blank line", "\r\nREGEDIT4\r\n", 1, kNoHeader},
    {"value before any key", "REGEDIT4\r\n\"a\"=\"b\"\r\n", 2, kValueOutsideKey},
    {"unclosed key line", H + "[HKEY_CURRENT_USER\\A\r\n", 3, kBadKeyLine},
    {"text after a key line", H + "[HKEY_CURRENT_USER\\A] x\r\n", 3, kBadKeyLine},
    {"unknown root", H + "[HKEY_ELSEWHERE\\A]\r\n", 3, kBadKeyPath},
    {"abbreviated root", H + "[HKCU\\A]\r\n", 3, kBadKeyPath},
    {"empty key name inside", H + "[HKEY_CURRENT_USER\\A\\\\B]\r\n", 3, kBadKeyPath},
    {"trailing backslash", H + "[HKEY_CURRENT_USER\\A\\]\r\n", 3, kBadKeyPath},
    {"deleting a root", H + "[-HKEY_LOCAL_MACHINE]\r\n", 3, kBadKeyPath},
    {"empty brackets", H + "[]\r\n", 3, kBadKeyPath},
    {"value in a deleted key", H + "[-HKEY_CURRENT_USER\\A]\r\n\"v\"=\"x\"\r\n", 4, kValueInDeletedKey},
    {"unquoted name", K + "name=\"x\"\r\n", 4, kBadName},
    {"unclosed name", K + "\"name=\"x\"\r\n", 4, kBadName},
    {"no equals sign", K + "\"name\" \"x\"\r\n", 4, kBadName},
    {"unclosed text", K + "\"v\"=\"abc\r\n", 4, kBadString},
    {"unknown escape", K + "\"v\"=\"a\\qb\"\r\n", 4, kBadString},
    {"escape at the end", K + "\"v\"=\"a\\\r\n", 4, kBadString},
    {"text after the text", K + "\"v\"=\"a\" b\r\n", 4, kTrailingText},
    {"text after a deletion", K + "\"v\"=- x\r\n", 4, kTrailingText},
    {"dword without digits", K + "\"d\"=dword:\r\n", 4, kBadDword},
    {"dword of nine digits", K + "\"d\"=dword:123456789\r\n", 4, kBadDword},
    {"dword with a bad digit", K + "\"d\"=dword:12g4\r\n", 4, kTrailingText},
    {"bad byte", K + "\"b\"=hex:0g\r\n", 4, kBadHex},
    {"three-digit byte", K + "\"b\"=hex:001\r\n", 4, kBadHex},
    {"two commas", K + "\"b\"=hex:00,,01\r\n", 4, kBadHex},
    {"comma at the end", K + "\"b\"=hex:00,\r\n", 4, kBadHex},
    {"leading comma", K + "\"b\"=hex:,00\r\n", 4, kBadHex},
    {"bytes without a comma", K + "\"b\"=hex:00 01\r\n", 4, kBadHex},
    {"continuation without a comma", K + "\"b\"=hex:00\\\r\n  01\r\n", 4, kBadHex},
    {"text after the continuation mark", K + "\"b\"=hex:00,\\ x\r\n  01\r\n", 4, kBadHex},
    {"type without digits", K + "\"b\"=hex():00\r\n", 4, kBadHex},
    {"type of nine digits", K + "\"b\"=hex(123456789):00\r\n", 4, kBadHex},
    {"type not closed", K + "\"b\"=hex(2:00\r\n", 4, kBadHex},
    {"continued past the end", K + "\"b\"=hex:00,\\\r\n", 4, kUnfinishedLine},
    {"continued onto a blank line", K + "\"b\"=hex:00,\\\r\n\r\n\"c\"=dword:1\r\n", 5, kUnfinishedLine},
    {"bad byte on the third line of a value", K + "\"b\"=hex:00,\\\r\n  01,\\\r\n  0x\r\n", 6, kBadHex},
    {"line after a continued value", K + "\"b\"=hex:00,\\\r\n  01\r\nbad\r\n", 6, kBadName},
    {"unknown data form", K + "\"v\"=str:abc\r\n", 4, kUnknownData},
    {"nothing after equals", K + "\"v\"=\r\n", 4, kUnknownData},
    {"zero byte", K + "\"v\"=\"a\"\r\n\"w\"=\"b" + std::string(1, '\0') + "c\"\r\n", 5, kZeroByte},
    {"malformed line after good sections", K + "\"v\"=\"a\"\r\n[HKEY_CURRENT_USER\\B]\r\n\"w\"=dword:1\r\n?\r\n", 7,
     kBadName},
};

}  // namespace

TEST_P(RefuseTable, RefusesTheWholeFileWithTheLineNumber)
{
    const RefuseRow& r = GetParam();
    std::vector<RegKey> keys;
    // The output starts with a stray entry, so the test proves a refusal empties it rather than
    // leaving old or partly read keys.
    keys.push_back(RegKey());
    RegParseError error;
    EXPECT_FALSE(ParseRegFile(r.text, keys, error)) << r.label;
    EXPECT_EQ(r.line, error.line) << r.label;
    EXPECT_EQ(r.problem, error.problem) << r.label;
    // Nothing reaches the caller on refusal, not even sections that parsed before the bad line, as
    // the last row shows.
    EXPECT_TRUE(keys.empty()) << r.label;
}

INSTANTIATE_TEST_SUITE_P(Rows, RefuseTable, ::testing::ValuesIn(kRefuseRows));

// What the backup writer writes reads back as the same keys, values, types and bytes.
TEST(RegParse, ReadsBackWhatTheWriterWrites)
{
    // Builds one backup value from a name, a type and raw bytes.
    auto value = [](const char* name, unsigned long type, const std::string& data) {
        CRegBackupValue v;
        v.name = name;
        v.type = type;
        v.data = data;
        return v;
    };
    std::string big;
    // This gives 3000 bytes whose values vary as i * 7 wraps through char, a long byte list for
    // the round trip.
    for (int i = 0; i < 3000; ++i) big += static_cast<char>(i * 7);
    // The values cover escaped quotes and backslashes, non-ASCII bytes, text without a terminating
    // zero, a two-byte dword, type 11, type 0x7fffffff, and a value named "@" that must stay apart
    // from the default value.
    const std::vector<CRegBackupKey> keys = {
        {"HKEY_CURRENT_USER\\Software\\Veltra Test\\A b", {
             value("", REG_SZ, Bytes("default\0")),
             value("Path \"quoted\" \\ back\\slash", REG_SZ, Bytes("\"C:\\Program Files\\x.exe\" /a \\\\b\0")),
             value("Espa\xf1ol", REG_SZ, Bytes("Canci\xf3n \xe9\x80\0")),
             value("Empty text", REG_SZ, Bytes("\0")),
             value("No terminator", REG_SZ, "ab"),
             value("Line", REG_SZ, Bytes("a\r\nb\0")),
             value("Expand", REG_EXPAND_SZ, Bytes("%SystemRoot%\\x.dll\0")),
             value("Multi", REG_MULTI_SZ, Bytes("one\0two\0\0")),
             value("Count", REG_DWORD, "\xef\xbe\xad\xde"),
             value("Short dword", REG_DWORD, "\x01\x02"),
             value("Bytes", REG_BINARY, Bytes("\x00\x01\x02\xff")),
             value("Empty", REG_BINARY, ""),
             value("Big", REG_BINARY, big),
             value("None", REG_NONE, ""),
             value("Qword", 11, Bytes("\x01\0\0\0\0\0\0\x80")),
             value("@", 0x7fffffff, "x"),
         }},
        {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Empty key", {}},
        {"HKEY_CLASSES_ROOT\\.vlt", {value("", REG_SZ, Bytes("vltfile\0"))}},
    };
    // The writer's output is fed straight to the parser; any mismatch below means the two disagree
    // on some form.
    const std::string text = regexport::FormatRegFile(keys);
    std::vector<RegKey> back;
    RegParseError error;
    ASSERT_TRUE(ParseRegFile(text, back, error)) << "line " << error.line << " problem " << error.problem;
    // Each written key must come back as one section in the same order, the key with no values
    // included.
    ASSERT_EQ(keys.size(), back.size());
    for (size_t k = 0; k < keys.size(); ++k) {
        EXPECT_EQ(keys[k].path.str(), back[k].Path());
        EXPECT_FALSE(back[k].remove);
        ASSERT_EQ(keys[k].values.size(), back[k].values.size()) << keys[k].path;
        for (size_t v = 0; v < keys[k].values.size(); ++v) {
            const CRegBackupValue& want = keys[k].values[v];
            const RegValue& got = back[k].values[v];
            // The default value is written and read back with an empty name.
            EXPECT_EQ(want.name.str(), got.name);
            EXPECT_EQ(want.type, got.type) << want.name;
            // Bytes are compared exactly, so the unterminated "ab" and the two-byte dword must
            // come back unchanged, not padded.
            EXPECT_EQ(want.data, got.data) << want.name;
            EXPECT_FALSE(got.remove);
        }
    }
}

TEST(RegParse, SplitKeyPath)
{
    // The root name is matched regardless of case and mapped to its HKEY; sub receives the rest
    // after the first backslash.
    HKEY root = nullptr;
    std::string sub;
    ASSERT_TRUE(SplitKeyPath("HKEY_USERS\\.DEFAULT\\Software", root, sub));
    EXPECT_EQ(HKEY_USERS, root);
    EXPECT_EQ(".DEFAULT\\Software", sub);
    // A bare root is accepted and gives an empty subkey.
    ASSERT_TRUE(SplitKeyPath("hkey_current_config", root, sub));
    EXPECT_EQ(HKEY_CURRENT_CONFIG, root);
    EXPECT_EQ("", sub);
    // The root is preset to a known value so the last check can see that the refused calls below
    // left it untouched.
    root = HKEY_USERS;
    // The refused forms are a near-miss root name, a leading backslash and a trailing backslash.
    EXPECT_FALSE(SplitKeyPath("HKEY_CURRENT_USERS\\A", root, sub));
    EXPECT_FALSE(SplitKeyPath("\\HKEY_CURRENT_USER\\A", root, sub));
    EXPECT_FALSE(SplitKeyPath("HKEY_CURRENT_USER\\", root, sub));
    EXPECT_EQ(HKEY_USERS, root) << "a refused path leaves the root as it was";
}

TEST(RegParse, FileListRoundTripAndRefusals)
{
    // Each entry pairs a copy path relative to the backup with the original's absolute path; the
    // second holds non-ASCII bytes and quotes.
    const std::vector<FileCopy> files = {{"Desktop\\vltbroken.lnk", "C:\\users\\root\\Desktop\\vltbroken.lnk"},
                                         {"Start Menu\\Programs\\Espa\xf1ol\\a \"b\".lnk", "C:\\Men\xfa\\a \"b\".lnk"}};
    const std::string text = FormatFileList(files);
    // Each entry becomes one "copy"="original" line ending in CRLF, with backslashes doubled and
    // quotes escaped.
    EXPECT_EQ("\"Desktop\\\\vltbroken.lnk\"=\"C:\\\\users\\\\root\\\\Desktop\\\\vltbroken.lnk\"\r\n"
              "\"Start Menu\\\\Programs\\\\Espa\xf1ol\\\\a \\\"b\\\".lnk\"=\"C:\\\\Men\xfa\\\\a \\\"b\\\".lnk\"\r\n",
              text);
    std::vector<FileCopy> back;
    // bad starts at -1, so the check below proves that success sets it to 0.
    int bad = -1;
    ASSERT_TRUE(ParseFileList(text, back, bad));
    EXPECT_EQ(0, bad);
    ASSERT_EQ(2u, back.size());
    EXPECT_EQ(files[1].copy, back[1].copy);
    EXPECT_EQ(files[1].original, back[1].original);

    // Each row is a list to refuse with the 1-based line bad must name. The refused forms are a
    // missing value, trailing text, a copy path that climbs with "..", a drive path, a leading
    // backslash, an empty copy and an empty original.
    struct Row {
        const char* text;
        int line;
    } rows[] = {
        {"\"a\"=\"C:\\\\x\"\r\n\"b\"\r\n", 2},
        {"\"a\"=\"C:\\\\x\" extra\r\n", 1},
        {"\"..\\\\..\\\\evil.lnk\"=\"C:\\\\x\"\r\n", 1},
        {"\"Desktop\\\\..\\\\x\"=\"C:\\\\x\"\r\n", 1},
        {"\"C:\\\\abs.lnk\"=\"C:\\\\x\"\r\n", 1},
        {"\"\\\\root.lnk\"=\"C:\\\\x\"\r\n", 1},
        {"\"\"=\"C:\\\\x\"\r\n", 1},
        {"\"a\"=\"\"\r\n", 1},
    };
    for (const Row& r : rows) {
        // A stray entry is added before each call so every refusal is seen to empty the list.
        back.push_back(FileCopy());
        EXPECT_FALSE(ParseFileList(r.text, back, bad)) << r.text;
        EXPECT_EQ(r.line, bad) << r.text;
        EXPECT_TRUE(back.empty()) << r.text;
    }
}
