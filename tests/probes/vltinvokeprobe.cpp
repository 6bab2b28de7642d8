// Stands in for the program a URL protocol starts: adds its command line as a line to
// vltinvoked.txt beside itself.
#include <windows.h>

#include <cstdio>
#include <cstring>

int main()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    char* slash = std::strrchr(path, '\\');
    if (!slash) return 1;
    std::strcpy(slash + 1, "vltinvoked.txt");
    FILE* f = std::fopen(path, "ab");
    if (!f) return 1;
    std::fputs(GetCommandLineA(), f);
    std::fputs("\r\n", f);
    std::fclose(f);
    return 0;
}
