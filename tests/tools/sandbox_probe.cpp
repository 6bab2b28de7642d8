// Reports, for the sandbox test, where the prefix's user folders and drives lead on the host:
// each line is "what<TAB>unix path". With "--trash FILE" it first sends FILE to the recycle bin; with
// "--crash" it writes through a null pointer, to show how a crashing program ends in the prefix.
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>
#include <cstdio>
#include <cstring>

typedef char*(CDECL* UnixNameProc)(LPCWSTR);

static void Report(const char* what, const char* dosPath)
{
    static UnixNameProc toUnix =
        reinterpret_cast<UnixNameProc>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name"));
    wchar_t wide[MAX_PATH];
    MultiByteToWideChar(CP_ACP, 0, dosPath, -1, wide, MAX_PATH);
    char* unixPath = toUnix ? toUnix(wide) : nullptr;
    std::printf("%s\t%s\n", what, unixPath ? unixPath : "?");
    if (unixPath) HeapFree(GetProcessHeap(), 0, unixPath);
}

int main(int argc, char** argv)
{
    if (argc == 2 && !std::strcmp(argv[1], "--crash")) {
        volatile int* nowhere = nullptr;
        *nowhere = 1;
        return 0;
    }
    if (argc == 3 && !std::strcmp(argv[1], "--trash")) {
        char from[MAX_PATH + 2] = {};
        std::strncpy(from, argv[2], MAX_PATH);
        SHFILEOPSTRUCTA op{};
        op.wFunc = FO_DELETE;
        op.pFrom = from;
        op.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
        int rc = SHFileOperationA(&op);
        std::printf("trash\t%d\n", rc);
        return rc;
    }
    const struct { const char* what; int csidl; } folders[] = {
        {"desktop", CSIDL_DESKTOPDIRECTORY}, {"documents", CSIDL_PERSONAL}, {"music", CSIDL_MYMUSIC},
        {"pictures", CSIDL_MYPICTURES}, {"videos", CSIDL_MYVIDEO}, {"profile", CSIDL_PROFILE},
        {"appdata", CSIDL_APPDATA}, {"common_desktop", CSIDL_COMMON_DESKTOPDIRECTORY}, {"templates", CSIDL_TEMPLATES},
    };
    for (const auto& f : folders) {
        char path[MAX_PATH] = {};
        if (SHGetSpecialFolderPathA(nullptr, path, f.csidl, FALSE)) Report(f.what, path);
        else std::printf("%s\t-\n", f.what);
    }
    char drives[512] = {};
    GetLogicalDriveStringsA(sizeof drives, drives);
    for (const char* d = drives; *d; d += std::strlen(d) + 1) {
        char what[32];
        std::snprintf(what, sizeof what, "drive %c", d[0]);
        Report(what, d);
    }
    return 0;
}
