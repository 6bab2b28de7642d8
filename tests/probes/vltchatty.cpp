// Writes numbered lines to its standard output in one go and ends at once, so the reader of the
// pipe finds most of the output only after the process has gone.
// Usage: vltchatty LINES
#include <windows.h>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    int lines = argc > 1 ? std::atoi(argv[1]) : 100;
    std::string out;
    char line[96];
    for (int i = 0; i < lines; ++i) {
        std::snprintf(line, sizeof line, "line %04d: the quick brown fox jumps over the lazy dog\r\n", i);
        out += line;
    }
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), out.data(), static_cast<DWORD>(out.size()), &written, nullptr);
    return 0;
}
