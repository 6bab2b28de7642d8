// libFuzzer entry for the start-up command reader: the bytes are a command line, looked up against
// a fixed, made-up disk. It checks what must hold for any input: the reader ends, the program it
// names is one of the files it was shown (or nothing), and a command it calls found names a file.
#include "startup_command.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string LowerText(const std::string& s)
{
    std::string out(s);
    for (char& c : out) c = Lower(c);
    return out;
}

// A small disk: a few programs and libraries, one file whose permissions hide it.
class CFakeDisk : public startup::ICommandLookup {
public:
    bool Expand(const std::string& text, std::string& expanded) override
    {
        // %SystemRoot% and %ProgramFiles% expand; a text with "%FAIL%" cannot be expanded.
        if (text.find("%FAIL%") != std::string::npos) return false;
        expanded.clear();
        for (std::size_t i = 0; i < text.size();) {
            if (text.compare(i, 12, "%SystemRoot%") == 0) {
                expanded += "C:\\WINDOWS";
                i += 12;
            } else if (text.compare(i, 14, "%ProgramFiles%") == 0) {
                expanded += "C:\\Program Files";
                i += 14;
            } else {
                expanded += text[i++];
            }
        }
        return true;
    }
    startup::FileState FileAt(const std::string& path) override
    {
        Check(path);
        return State(LowerText(path));
    }
    startup::FileState FindBareName(const std::string& name) override
    {
        Check(name);
        return State("c:\\windows\\system32\\" + LowerText(name));
    }

private:
    static void Check(const std::string& path)
    {
        // The reader never asks about a path longer than a Windows path, nor an empty one.
        if (path.empty() || path.size() > startup::kMaxPathChars) std::abort();
    }
    static startup::FileState State(const std::string& lower)
    {
        static const char* const kFiles[] = {
            "c:\\windows\\system32\\rundll32.exe", "c:\\windows\\system32\\nvcpl.dll",
            "c:\\windows\\system32\\dumprep.exe",  "c:\\program files\\app\\app.exe",
            "c:\\windows\\system32\\shell32.dll",  "c:\\x y\\z.exe",
        };
        for (const char* f : kFiles)
            if (lower == f) return startup::FileState::kFound;
        if (lower == "c:\\locked\\secret.exe") return startup::FileState::kDenied;
        return startup::FileState::kMissing;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CFakeDisk disk;
    const startup::Resolution r =
        startup::ResolveStartupCommand(reinterpret_cast<const char*>(data), size, disk);
    if (r.verdict == startup::Verdict::kFound && (r.program.empty() || r.file.empty())) std::abort();
    if (r.verdict != startup::Verdict::kFound && !r.file.empty() && !startup::IsRundll32(r.program)) std::abort();
    return 0;
}
