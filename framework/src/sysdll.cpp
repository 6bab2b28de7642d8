#include "fw/sysdll.h"

#include <cstring>

HMODULE LoadSystemLibrary(const char* name)
{
    if (!name || !*name || std::strchr(name, '\\') || std::strchr(name, '/')) return nullptr;
    char path[MAX_PATH];
    UINT n = GetSystemDirectoryA(path, MAX_PATH);
    if (n == 0 || n + 1 + std::strlen(name) >= MAX_PATH) return nullptr;
    std::strcat(path, "\\");
    std::strcat(path, name);
    return LoadLibraryA(path);
}
