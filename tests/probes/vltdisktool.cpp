// Stands in for chkdsk.exe and defrag.exe, which Wine lacks: a test copies it into the system
// folder under those names, so the disk page runs it through its real command line. It replays a
// recorded console output, one write per line or progress update (or per VLT_DISKTOOL_PIECE bytes).
//   VLT_DISKTOOL_OUTPUT   the recording to replay
//   VLT_DISKTOOL_PIECE    write in pieces of this many bytes instead
//   VLT_DISKTOOL_ARGS     a file that receives the command line the tool was given
//   VLT_DISKTOOL_LINGER   "1": after the output, start a copy of itself and keep running, both until
//                         they are ended from outside
//   VLT_DISKTOOL_EXIT     the exit code (default 0)
// "--linger" is the lingering copy itself.
#include <windows.h>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
std::string Env(const char* name)
{
    char buf[MAX_PATH * 2] = {};
    DWORD n = GetEnvironmentVariableA(name, buf, sizeof buf);
    return n > 0 && n < sizeof buf ? std::string(buf) : std::string();
}

void Write(HANDLE out, const char* p, size_t n)
{
    DWORD written = 0;
    WriteFile(out, p, static_cast<DWORD>(n), &written, nullptr);
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && !std::strcmp(argv[1], "--linger")) {
        for (;;) Sleep(INFINITE);
    }
    std::string argsFile = Env("VLT_DISKTOOL_ARGS");
    if (!argsFile.empty()) {
        HANDLE f = CreateFileA(argsFile.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (f != INVALID_HANDLE_VALUE) {
            const char* line = GetCommandLineA();
            Write(f, line, std::strlen(line));
            CloseHandle(f);
        }
    }
    std::string text;
    HANDLE f = CreateFileA(Env("VLT_DISKTOOL_OUTPUT").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           0, nullptr);
    if (f != INVALID_HANDLE_VALUE) {
        char buf[4096];
        DWORD got = 0;
        while (ReadFile(f, buf, sizeof buf, &got, nullptr) && got > 0) text.append(buf, got);
        CloseHandle(f);
    }
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    const size_t piece = static_cast<size_t>(std::atoi(Env("VLT_DISKTOOL_PIECE").c_str()));
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        bool end = piece ? (i + 1 - start == piece)
                         : (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')));
        if (!end && i + 1 < text.size()) continue;
        Write(out, text.data() + start, i + 1 - start);
        start = i + 1;
    }
    if (Env("VLT_DISKTOOL_LINGER") == "1") {
        char self[MAX_PATH] = {};
        GetModuleFileNameA(nullptr, self, MAX_PATH);
        std::string line = "\"" + std::string(self) + "\" --linger";
        STARTUPINFOA si{};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi{};
        if (CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
            CloseHandle(pi.hThread);
            CloseHandle(pi.hProcess);
        }
        for (;;) Sleep(INFINITE);
    }
    return std::atoi(Env("VLT_DISKTOOL_EXIT").c_str());
}
