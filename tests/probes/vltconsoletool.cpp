// Stands in for the system's disk tools, which Wine lacks: prints a recorded console output file
// the way the tool does, one write per line or progress update (a line ends at "\n", a progress
// update at a lone "\r").
// Usage: vltconsoletool FILE
#include <windows.h>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2) return 2;
    HANDLE f = CreateFileA(argv[1], GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return 3;
    std::string text;
    char buf[4096];
    DWORD got = 0;
    while (ReadFile(f, buf, sizeof buf, &got, nullptr) && got > 0) text.append(buf, got);
    CloseHandle(f);
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        bool end = text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'));
        if (!end && i + 1 < text.size()) continue;
        DWORD written = 0;
        WriteFile(out, text.data() + start, static_cast<DWORD>(i + 1 - start), &written, nullptr);
        start = i + 1;
    }
    return 0;
}
