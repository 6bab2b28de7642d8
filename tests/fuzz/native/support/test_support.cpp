/*
 * Reads test files whole, builds their paths under the folder the build names, and writes bytes as
 * escaped ASCII for test messages.
 */
#include "test_support.h"

#include <cstdio>

#ifndef VELTRA_TEST_DATA
#error "VELTRA_TEST_DATA names the folder of the test data"
#endif

namespace vlttest {

std::string ReadFileBytes(const char* path)
{
    std::string out;
    FILE* fp = std::fopen(path, "rb");
    // A file that cannot be opened gives an empty string, as an empty file does.
    if (!fp) return out;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, fp)) > 0) out.append(buf, n);
    std::fclose(fp);
    return out;
}

CString TestDataPath(const char* name)
{
    // VELTRA_TEST_DATA must be a string literal, joined to "/" at compile time.
    CString path = CString(VELTRA_TEST_DATA "/") + name;
    path.Replace('\\', '/');
    return path;
}

std::string Printable(const std::string& bytes)
{
    std::string out;
    for (unsigned char c : bytes) {
        if (c == '\r') out += "\\r";
        else if (c == '\n') out += "\\n";
        else if (c < 0x20 || c >= 0x7F) {
            // Room for four characters such as \x7F and the terminating zero.
            char b[8];
            std::snprintf(b, sizeof b, "\\x%02X", c);
            out += b;
        } else out += static_cast<char>(c);
    }
    return out;
}

}  // namespace vlttest
