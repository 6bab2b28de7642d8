// A stand-in uninstaller for the tests.
//
// Without a mode it writes the command line it received to "args.txt" beside itself and exits with
// code 7, removing nothing (as an uninstaller the user cancelled would).
//
// "/handoff <tag> <key>" behaves like the uninstallers that copy themselves to a temporary folder,
// start the copy and end at once: it copies itself to "<tag>.tmp\Au_.exe" beside itself, starts the
// copy with "/second <folder> <tag> <key>", writes the copy's process id to "<tag>.pid" and exits
// with code 5. The copy waits for the event "Local\vltuninst.<tag>.go"; then, when key is not "-",
// it deletes that key under HKEY_CURRENT_USER ("HKLM\..." under HKEY_LOCAL_MACHINE), sets "Local\vltuninst.<tag>.removed" and waits for
// "Local\vltuninst.<tag>.quit" (as a program left running at the end would); last it writes
// "<tag>.done" into the folder and exits. Every wait gives up after 30 seconds.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

const DWORD kGiveUpMs = 30000;

std::string Folder(const char* path)
{
    std::string s(path);
    const size_t slash = s.rfind('\\');
    return slash == std::string::npos ? std::string(".") : s.substr(0, slash);
}

void WriteText(const std::string& path, const std::string& text)
{
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(h);
}

HANDLE Event(const std::string& tag, const char* what)
{
    return CreateEventA(nullptr, TRUE, FALSE, ("Local\\vltuninst." + tag + "." + what).c_str());
}

int Handoff(const char* tag, const char* key)
{
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    const std::string folder = Folder(self);
    const std::string temp = folder + "\\" + tag + ".tmp";
    CreateDirectoryA(temp.c_str(), nullptr);
    const std::string copy = temp + "\\Au_.exe";
    if (!CopyFileA(self, copy.c_str(), FALSE)) return 90;
    std::string line = "\"" + copy + "\" /second \"" + folder + "\" " + tag + " \"" + key + "\"";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return 91;
    char pid[16];
    snprintf(pid, sizeof pid, "%lu", static_cast<unsigned long>(pi.dwProcessId));
    WriteText(folder + "\\" + tag + ".pid", pid);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return 5;
}

int Second(const char* folder, const char* tag, const char* key)
{
    HANDLE go = Event(tag, "go");
    WaitForSingleObject(go, kGiveUpMs);
    if (strcmp(key, "-") != 0) {
        if (strncmp(key, "HKLM\\", 5) == 0) RegDeleteKeyA(HKEY_LOCAL_MACHINE, key + 5);
        else RegDeleteKeyA(HKEY_CURRENT_USER, key);
        HANDLE removed = Event(tag, "removed");
        SetEvent(removed);
        HANDLE quit = Event(tag, "quit");
        WaitForSingleObject(quit, kGiveUpMs);
        CloseHandle(quit);
        CloseHandle(removed);
    }
    CloseHandle(go);
    WriteText(std::string(folder) + "\\" + tag + ".done", "done");
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && strcmp(argv[1], "/handoff") == 0) return Handoff(argv[2], argv[3]);
    if (argc == 5 && strcmp(argv[1], "/second") == 0) return Second(argv[2], argv[3], argv[4]);
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    char* slash = strrchr(path, '\\');
    if (slash) strcpy(slash + 1, "args.txt");
    WriteText(path, GetCommandLineA());
    return 7;
}
