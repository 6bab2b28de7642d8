// Which file a start-up command really starts, read the way the system starts it. The reading is
// plain text work: the disk is asked through ICommandLookup, so the same code runs against the real
// system (startup_lookup.h) and against a table of files in tests. Text is bytes; nothing here
// includes the Windows headers.
//
// A command is read as follows:
//   1. Environment variables are expanded (the text stays as written when they cannot be).
//   2. A command that begins with a double quote names its program inside the quotes (up to the
//      end of the text when the closing quote is missing).
//   3. Otherwise every blank-separated beginning of the command is a reading of its program, the
//      shortest first, as the system tries them: "C:\Program Files\App\app.exe /cfg=C:\x\app.ini"
//      is read as "C:\Program", then "C:\Program Files\App\app.exe", ...
//   4. Each reading is looked up as written and with ".exe" appended: a name with a folder at that
//      path, a bare name in the system folders and along PATH. The first reading that names an
//      existing file is the program.
//   5. When that program is rundll32, the file that must exist is the DLL before the comma of its
//      arguments (looked up the same way, with ".dll" appended as the loader does).
// A command is missing only when no reading of it names an existing file. A reading that cannot be
// looked up because of its permissions makes the command "not judged", never missing. Readings
// longer than the 259 characters a Windows path holds name no file.
#pragma once

#include <cstddef>
#include <string>

#if defined(_WIN32) && defined(VLT6_LIB_CORE_BUILD)
#define VLT_STARTUP_API __declspec(dllexport)
#elif defined(_WIN32)
#define VLT_STARTUP_API __declspec(dllimport)
#else
#define VLT_STARTUP_API
#endif

namespace startup {

// The longest path a reading may have (MAX_PATH less the terminating zero).
const std::size_t kMaxPathChars = 259;

enum class FileState { kMissing, kFound, kDenied };

// What the resolver asks of the system.
class ICommandLookup {
public:
    virtual ~ICommandLookup() = default;
    // The text with its environment variables expanded; false when it cannot be expanded.
    virtual bool Expand(const std::string& text, std::string& expanded) = 0;
    // A path with a folder ("C:\x\app.exe", "..\app.exe"): whether it names an existing file (a
    // folder is not one); kDenied when its permissions do not let it be seen.
    virtual FileState FileAt(const std::string& path) = 0;
    // A bare name ("notepad.exe"): whether the system folders or a folder of PATH hold it.
    virtual FileState FindBareName(const std::string& name) = 0;
};

enum class Verdict {
    kFound,      // the command starts an existing program (and, for rundll32, an existing DLL)
    kMissing,    // no reading of the command names an existing file
    kNotJudged,  // a reading could not be looked up because of its permissions
};

struct Resolution {
    Verdict verdict = Verdict::kMissing;
    std::string program;   // the reading taken as the program, as looked up ("" when none)
    std::string file;      // the file that decided: the program, or rundll32's DLL ("" when none)
};

// Reads a command (length bytes of text; the text ends at a zero byte if one comes first).
VLT_STARTUP_API Resolution ResolveStartupCommand(const char* text, std::size_t length, ICommandLookup& lookup);
VLT_STARTUP_API Resolution ResolveStartupCommand(const std::string& text, ICommandLookup& lookup);

// Whether a program reading names rundll32 ("rundll32", "RUNDLL32.EXE", "C:\...\rundll32.exe").
VLT_STARTUP_API bool IsRundll32(const std::string& program);

}  // namespace startup
