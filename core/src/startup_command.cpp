// The text part of reading a start-up command; the disk is asked through ICommandLookup. Plain
// standard C++ on bytes: it builds for Windows and natively alike.
#include "startup_command.h"

#include <cstring>

namespace startup {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EndsWithNoCase(const std::string& text, const char* tail)
{
    const std::size_t n = std::strlen(tail);
    if (text.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (Lower(text[text.size() - n + i]) != tail[i]) return false;
    return true;
}

// A name without a folder: the system looks it up in its folders and along PATH.
bool IsBareName(const std::string& name) { return name.find_first_of("\\/:") == std::string::npos; }

std::string TrimBlanks(const std::string& text)
{
    std::size_t b = 0, e = text.size();
    while (b < e && IsBlank(text[b])) ++b;
    while (e > b && IsBlank(text[e - 1])) --e;
    return text.substr(b, e - b);
}

// Looks one reading up as written and with the extension the system adds (".exe" for a program,
// ".dll" for a library). The state of the first form found; else kDenied when a form could not be
// seen; else kMissing. found receives the form that exists.
FileState LookUp(const std::string& reading, const char* extension, ICommandLookup& lookup, std::string& found)
{
    if (reading.empty()) return FileState::kMissing;
    bool denied = false;
    std::string forms[2] = {reading, std::string()};
    if (!EndsWithNoCase(reading, extension)) forms[1] = reading + extension;
    for (const std::string& form : forms) {
        if (form.empty() || form.size() > kMaxPathChars) continue;
        const FileState state = IsBareName(form) ? lookup.FindBareName(form) : lookup.FileAt(form);
        if (state == FileState::kFound) {
            found = form;
            return FileState::kFound;
        }
        if (state == FileState::kDenied) denied = true;
    }
    return denied ? FileState::kDenied : FileState::kMissing;
}

// Tries the blank-separated beginnings of text, the shortest first, then the whole text. end is
// where the reading of the text stops (the text itself has no blanks at either end). Returns the
// first state found; "used" receives the length of the reading that named a file.
FileState LookUpPrefixes(const std::string& text, const char* extension, ICommandLookup& lookup,
                         std::string& found, std::size_t& used)
{
    bool denied = false;
    for (std::size_t i = 1; i <= text.size(); ++i) {
        // Past the longest path no reading can name a file.
        if (i > kMaxPathChars) break;
        const bool atBlank = i < text.size() && IsBlank(text[i]) && !IsBlank(text[i - 1]);
        if (!atBlank && i != text.size()) continue;
        const FileState state = LookUp(text.substr(0, i), extension, lookup, found);
        if (state == FileState::kFound) {
            used = i;
            return state;
        }
        if (state == FileState::kDenied) denied = true;
    }
    return denied ? FileState::kDenied : FileState::kMissing;
}

Verdict FromState(FileState state)
{
    if (state == FileState::kFound) return Verdict::kFound;
    if (state == FileState::kDenied) return Verdict::kNotJudged;
    return Verdict::kMissing;
}

// rundll32's arguments: the DLL is quoted, or it is what comes before the first comma; a blank
// also ends it for the loader, so each blank-separated beginning of that part is a reading.
Verdict JudgeRundllArguments(const std::string& arguments, ICommandLookup& lookup, std::string& file)
{
    const std::string args = TrimBlanks(arguments);
    if (args.empty()) return Verdict::kMissing;
    if (args[0] == '"') {
        const std::size_t close = args.find('"', 1);
        const std::string dll = close == std::string::npos ? args.substr(1) : args.substr(1, close - 1);
        return FromState(LookUp(dll, ".dll", lookup, file));
    }
    const std::size_t comma = args.find(',');
    const std::string part = TrimBlanks(comma == std::string::npos ? args : args.substr(0, comma));
    std::size_t used = 0;
    return FromState(LookUpPrefixes(part, ".dll", lookup, file, used));
}

}  // namespace

bool IsRundll32(const std::string& program)
{
    const std::size_t cut = program.find_last_of("\\/:");
    const std::string name = cut == std::string::npos ? program : program.substr(cut + 1);
    if (name.size() != 8 && name.size() != 12) return false;
    std::string lower;
    for (char c : name) lower += Lower(c);
    return lower == "rundll32" || lower == "rundll32.exe";
}

Resolution ResolveStartupCommand(const char* text, std::size_t length, ICommandLookup& lookup)
{
    Resolution result;
    if (!text) return result;
    // Registry text ends at its first zero byte.
    const void* zero = std::memchr(text, 0, length);
    const std::size_t n = zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - text) : length;
    std::string command(text, n);
    std::string expanded;
    if (command.find('%') != std::string::npos && lookup.Expand(command, expanded)) command = expanded;
    // An expansion may bring a zero byte of its own.
    const std::size_t z = command.find('\0');
    if (z != std::string::npos) command.resize(z);
    command = TrimBlanks(command);
    if (command.empty()) return result;

    std::string arguments;
    FileState state;
    if (command[0] == '"') {
        const std::size_t close = command.find('"', 1);
        const std::string program = close == std::string::npos ? command.substr(1) : command.substr(1, close - 1);
        arguments = close == std::string::npos ? std::string() : command.substr(close + 1);
        state = LookUp(program, ".exe", lookup, result.program);
    } else {
        std::size_t used = 0;
        state = LookUpPrefixes(command, ".exe", lookup, result.program, used);
        if (state == FileState::kFound) arguments = command.substr(used);
    }
    if (state != FileState::kFound) {
        result.program.clear();
        result.verdict = FromState(state);
        return result;
    }
    if (IsRundll32(result.program)) {
        result.verdict = JudgeRundllArguments(arguments, lookup, result.file);
        return result;
    }
    result.file = result.program;
    result.verdict = Verdict::kFound;
    return result;
}

Resolution ResolveStartupCommand(const std::string& text, ICommandLookup& lookup)
{
    return ResolveStartupCommand(text.data(), text.size(), lookup);
}

}  // namespace startup
